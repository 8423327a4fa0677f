#!/usr/bin/env python3
"""A DX cluster stand-in on loopback for the cluster tests.

    cluster_stand_in.py PORT_FILE RECEIVED_FILE SCRIPT SESSIONS

Listens on 127.0.0.1 (a free port, written to PORT_FILE), and for each of
SESSIONS connections: offers telnet options, sends a login prompt, reads the
call line, replays SCRIPT ("replay": spot lines in the layouts of DX Spider,
AR-Cluster, CC Cluster and RBN among announcements, WWV and WCY lines, IAC
bytes, a 2 KB line and binary garbage; "garbage": 10,000 lines of binary garbage without telnet commands),
and drops the connection. Everything received is appended to RECEIVED_FILE.
It ends after its last session, or after 60 s whatever happens.
"""
import os
import random
import socket
import sys
import time

IAC, DONT, DO, WONT, WILL, SB, SE = 255, 254, 253, 252, 251, 250, 240
ECHO, SGA, NAWS = 1, 3, 31

# Spot lines in the columns the programs write them.
SPOTS = [
    # DX Spider
    b"DX de W3LPL:     14025.0  JA1BBB       CQ CQ up 2                     1234Z",
    # AR-Cluster, with the spotter's locator after the time
    b"DX de K4ZGB:     21020.0  DL2XX        Very strong signal in GA       1435Z FM03",
    # CC Cluster
    b"DX de VE7CC:      7150.0  DL/W1ABC     portable                       0817Z",
    # RBN skimmer
    b"DX de DK8NE-#:   14020.0  W1ABC/KH6    CW    14 dB  25 WPM  CQ      1235Z",
]
NOISE = [
    b"To ALL de G4ABC: DX de W1AW: 14025.0 FAKE1 looks like a spot 1200Z",
    b"WWV de W0MU <18>:   SFI=150, A=5, K=1, No Storms -> No Storms",
    b"WCY de DK0WCY-1 <17> : K=2 expK=1 A=8 R=89 SFI=168 SA=eru GMF=qui Au=no",
    b"W1AW de G4ABC 1200Z : hello",
    b"DX de BROKEN: notafreq FAKE2 comment 1200Z",
    b"DX de NOTIME:    14025.0  FAKE3        comment without a time",
]


def replay(conn):
    conn.sendall(NOISE[0] + b"\r\n" + SPOTS[0] + b"\r\n")
    conn.sendall(NOISE[1] + b"\r\n" + NOISE[2] + b"\r\n")
    # An option offered in the middle of a line, and an escaped 255.
    half = len(SPOTS[1]) // 2
    conn.sendall(SPOTS[1][:half] + bytes([IAC, WILL, SGA]) + SPOTS[1][half:] + b"\r\n")
    conn.sendall(bytes([IAC, SB, NAWS, 0, 80, 0, 25, IAC, SE]) + NOISE[3] + b"\r\n")
    conn.sendall(b"DX de LONG:" + b"x" * 2048 + b"\r\n")
    conn.sendall(bytes(random.Random(7).randrange(256) for _ in range(3000)) + b"\r\n")
    conn.sendall(NOISE[4] + b"\r\n" + NOISE[5] + b"\r\n")
    conn.sendall(SPOTS[2] + b"\n" + SPOTS[3] + b"\r\n")


def garbage(conn):
    rng = random.Random(11)
    chunk = []
    for n in range(10000):
        line = bytes(rng.randrange(256) for _ in range(rng.randrange(1, 120)))
        # Bytes 255 would start telnet commands: those are the replay's part.
        chunk.append(line.replace(b"\n", b" ").replace(b"\xff", b"?") + b"\n")
        if n % 500 == 499:
            conn.sendall(b"".join(chunk))
            chunk = []
    conn.sendall(b"".join(chunk) + SPOTS[0] + b"\r\n")


def main():
    port_file, received_file, script, sessions = sys.argv[1:5]
    deadline = time.monotonic() + 60
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 0))
    server.listen(4)
    with open(port_file + ".tmp", "w") as f:
        f.write(str(server.getsockname()[1]))
    os.rename(port_file + ".tmp", port_file)
    for _ in range(int(sessions)):
        server.settimeout(max(0.1, deadline - time.monotonic()))
        try:
            conn, _ = server.accept()
        except OSError:
            break
        conn.settimeout(5)
        received = b""
        try:
            conn.sendall(bytes([IAC, DO, NAWS, IAC, WILL, ECHO]) + b"Welcome to the stand-in\r\nlogin: ")
            while b"\n" not in received:
                data = conn.recv(256)
                if not data:
                    break
                received += data
            (replay if script == "replay" else garbage)(conn)
            time.sleep(0.2)  # the client's refusals of the options sent late
            conn.setblocking(False)
            try:
                received += conn.recv(4096)
            except OSError:
                pass
        except OSError:
            pass
        finally:
            with open(received_file, "ab") as f:
                f.write(received + b"\n--\n")
            conn.close()
    server.close()


if __name__ == "__main__":
    main()
