#!/usr/bin/env python3
"""A loopback HTTPS stand-in for the HamQTH and QRZ.com XML services.

usage: xml_server.py CERT KEY
Prints the port it listens on (127.0.0.1), then answers until its standard
input closes or 120 seconds pass. /hamqth/... speaks HamQTH's XML, /qrz/...
QRZ.com's. The accounts are "tester" with the password "s3cret-pw!". Calls:
  K1ABC found; NOBODY not found; EXPIRE answers "session expired" to the
  first session once; BROKEN an error; SLOW answers after 3 s; HUGE a 10 MB
  answer. /stats gives the number of log-ins so far.
"""
import http.server
import select
import ssl
import sys
import threading
import time
import urllib.parse

USER, PASSWORD = "tester", "s3cret-pw!"
state = {"logins": 0, "sessions": set(), "expired_once": False}
lock = threading.Lock()


def hamqth(query):
    head = '<?xml version="1.0"?>\n<HamQTH version="2.8" xmlns="https://www.hamqth.com">\n'
    tail = "</HamQTH>\n"
    if "u" in query:
        if query.get("u") != USER or query.get("p") != PASSWORD:
            return head + "<session><error>Wrong user name or password</error></session>\n" + tail
        with lock:
            state["logins"] += 1
            sid = "hq%040d" % state["logins"]
            state["sessions"].add(sid)
        return head + "<session><session_id>%s</session_id></session>\n" % sid + tail
    sid, call = query.get("id", ""), query.get("callsign", "").upper()
    with lock:
        known = sid in state["sessions"]
        if call == "EXPIRE" and sid == "hq%040d" % 1 and not state["expired_once"]:
            state["expired_once"] = True
            state["sessions"].discard(sid)
            known = False
    if not known:
        return head + "<session><error>Session does not exist or expired</error></session>\n" + tail
    if call == "NOBODY":
        return head + "<session><error>Callsign not found</error></session>\n" + tail
    if call == "BROKEN":
        return head + "<session><error>Database temporarily unavailable</error></session>\n" + tail
    return (head + "<search>\n<callsign>%s</callsign>\n<nick>Petr</nick>\n<qth>Neratovice</qth>\n"
            "<adr_name>Petr Hlo&#382;ek</adr_name>\n<adr_street1>17. listopadu 1065</adr_street1>\n"
            "<adr_city>Neratovice</adr_city>\n<adr_zip>27711</adr_zip>\n"
            "<adr_country>Czech Republic</adr_country>\n</search>\n" % call.lower() + tail)


def qrz(query):
    head = '<?xml version="1.0" ?>\n<QRZDatabase version="1.34" xmlns="http://xmldata.qrz.com">\n'
    tail = "</QRZDatabase>\n"
    if "username" in query:
        if query.get("username") != USER or query.get("password") != PASSWORD:
            return head + "<Session>\n<Error>Username/password incorrect</Error>\n</Session>\n" + tail
        with lock:
            state["logins"] += 1
            key = "qz%030d" % state["logins"]
            state["sessions"].add(key)
        return head + "<Session>\n<Key>%s</Key>\n<Count>1</Count>\n</Session>\n" % key + tail
    key, call = query.get("s", ""), query.get("callsign", "").upper()
    with lock:
        known = key in state["sessions"]
        if call == "EXPIRE" and key == "qz%030d" % 1 and not state["expired_once"]:
            state["expired_once"] = True
            state["sessions"].discard(key)
            known = False
    if not known:
        return head + "<Session>\n<Error>Session Timeout</Error>\n</Session>\n" + tail
    session = "<Session>\n<Key>%s</Key>\n</Session>\n" % key
    if call == "NOBODY":
        return (head + "<Session>\n<Error>Not found: %s</Error>\n<Key>%s</Key>\n</Session>\n"
                % (call, key) + tail)
    if call == "BROKEN":
        return (head + "<Session>\n<Error>Service unavailable</Error>\n<Key>%s</Key>\n</Session>\n"
                % key + tail)
    return (head + "<Callsign>\n<call>%s</call>\n<fname>FRED L</fname>\n<name>LLOYD</name>\n"
            "<addr1>8711 E PINNACLE PEAK RD 193</addr1>\n<addr2>SCOTTSDALE</addr2>\n"
            "<state>AZ</state>\n<zip>85255</zip>\n<country>USA</country>\n<class>E</class>\n"
            "</Callsign>\n" % call + session + tail)


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        raw = url.query.replace(";", "&")
        query = dict(urllib.parse.parse_qsl(raw, keep_blank_values=True))
        call = (query.get("callsign") or "").upper()
        if url.path == "/stats":
            body = "logins=%d\n" % state["logins"]
        elif call == "SLOW":
            time.sleep(3)
            body = hamqth(dict(query, callsign="K1ABC")) if url.path.startswith("/hamqth") \
                else qrz(dict(query, callsign="K1ABC"))
        elif call == "HUGE":
            body = "<HamQTH><search><nick>" + "x" * (10 * 1024 * 1024) + "</nick></search></HamQTH>"
        elif url.path.startswith("/hamqth"):
            body = hamqth(query)
        elif url.path.startswith("/qrz"):
            body = qrz(query)
        else:
            self.send_error(404)
            return
        data = body.encode("utf-8")
        try:
            self.send_response(200)
            self.send_header("Content-Type", "text/xml; charset=utf-8")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            pass


def main():
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[1], sys.argv[2])
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    deadline = time.monotonic() + 120
    while time.monotonic() < deadline:
        ready, _, _ = select.select([sys.stdin], [], [], 1.0)
        if ready and not sys.stdin.buffer.read1(4096):
            break
    server.shutdown()


if __name__ == "__main__":
    main()
