#!/usr/bin/env python3
"""Times KESTO from its start to the first drawn main menu and back out.

Runs the real `kesto` in a pseudo-terminal of 80x25 on a demo log, waits for
the main menu to appear on its output, presses Esc and waits for the exit.
Prints the median over the runs of: start to first screen, Esc to exit, the
whole run, and kesto's own peak resident memory (VmHWM of the kesto process
itself, read from /proc while it runs: wait4's figure would include the
memory of the Python process it was forked from). Measured on a small demo
log and on a large one (10,000,000 contacts by default).

usage: bench_startup.py BIN_DIR [RUNS] [LARGE_CONTACTS]
"""
import fcntl
import os
import pty
import select
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time


def peak_kb(pid, last):
    """kesto's VmHWM in kB (the last reading when the process is gone)."""
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return max(last, int(line.split()[1]))
    except OSError:
        pass
    return last


def run_once(kesto, log_dir):
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(log_dir)
        os.environ["TERM"] = "xterm-256color"
        os.environ["LANG"] = "C.UTF-8"
        os.execv(kesto, [kesto])
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    start = time.perf_counter()
    seen = b""
    first_screen = None
    while first_screen is None:
        ready, _, _ = select.select([fd], [], [], 10)
        if not ready:
            raise RuntimeError("kesto drew no main menu within 10 s")
        chunk = os.read(fd, 65536)
        seen += chunk
        if b"or press <Esc>" in seen:
            first_screen = time.perf_counter()
    peak = peak_kb(pid, 0)
    os.write(fd, b"\x1b")
    esc_at = time.perf_counter()
    while True:
        try:
            ready, _, _ = select.select([fd], [], [], 0.5)
            if ready and not os.read(fd, 65536):
                break
        except OSError:
            break
        peak = peak_kb(pid, peak)
        done, status, usage = os.wait4(pid, os.WNOHANG)
        if done:
            break
    else:
        status, usage = 0, None
    if not done:
        _, status, usage = os.wait4(pid, 0)
    end = time.perf_counter()
    os.close(fd)
    return (first_screen - start, end - esc_at, end - start, peak)


def measure(bin_dir, runs, contacts):
    kesto = os.path.join(bin_dir, "kesto")
    with tempfile.TemporaryDirectory() as log_dir:
        command = [os.path.join(bin_dir, "demolog"), "--call", "W1AW"]
        if contacts:
            command += ["--contacts", str(contacts)]
        subprocess.run(command, cwd=log_dir, check=True, stdout=subprocess.DEVNULL)
        size = os.path.getsize(os.path.join(log_dir, "KESTO.DAT")) // 200 - 1
        samples = [run_once(kesto, log_dir) for _ in range(runs)]
    first = statistics.median(s[0] for s in samples) * 1000
    out = statistics.median(s[1] for s in samples) * 1000
    whole = statistics.median(s[2] for s in samples) * 1000
    spread = (min(s[2] for s in samples) * 1000, max(s[2] for s in samples) * 1000)
    rss = max(s[3] for s in samples) / 1024
    print(f"kesto start-up on a demo log of {size} contacts, {runs} runs (medians)")
    print(f"  start to first drawn screen: {first:7.1f} ms   (goal < 50 ms)")
    print(f"  Esc to exit:                 {out:7.1f} ms")
    print(f"  whole run:                   {whole:7.1f} ms   ({spread[0]:.1f}-{spread[1]:.1f} ms)")
    print(f"  kesto's peak resident memory:{rss:7.1f} MB   (goal < 16 MB)")


def main():
    bin_dir = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    large = int(sys.argv[3]) if len(sys.argv) > 3 else 10000000
    measure(bin_dir, runs, None)
    if large > 0:
        measure(bin_dir, runs, large)


if __name__ == "__main__":
    main()
