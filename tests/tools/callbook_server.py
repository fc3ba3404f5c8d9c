#!/usr/bin/env python3
"""A local stand-in for the online callbooks (HamQTH's and QRZ's XML
services) for the tests: it answers on 127.0.0.1 as the services' developer
pages describe, from a table of stations, with the faults a test asks for.

  callbook_server.py --service hamqth|qrz --port-file FILE --stations FILE
                     [--cert PEM --key PEM] [--expire-after N] [--log FILE]

The stations file is JSON: {"CALL": {"adr_zip": ..., ...}, ...}, the
fields as the service names them. Special entries: {"malformed": true} (XML
cut short), {"status": 500} (a server error, every time), {"fail": N} (a
server error for the first N requests), {"sleep": S} (answers after S
seconds), {"huge": true} (an answer larger than 1 MiB), {"used_up": true}
(the account's lookups are used up), {"redirect": URL} (a redirect to URL). The user "good" with the password
"s3cret;&x" logs in; anything else is a wrong password. With
--expire-after N a session answers N lookups, then says it expired. Every
request's query is appended to --log, the password replaced by "*".
"""
import argparse
import http.server
import json
import ssl
import sys
import threading
import time
import urllib.parse
from xml.sax.saxutils import escape

USER, PASSWORD = "good", "s3cret;&x"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--service", required=True, choices=["hamqth", "qrz"])
    p.add_argument("--port-file", required=True)
    p.add_argument("--stations", required=True)
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--expire-after", type=int, default=0)
    p.add_argument("--log")
    args = p.parse_args()
    with open(args.stations, encoding="utf-8") as f:
        stations = {k.upper(): v for k, v in json.load(f).items()}
    qrz = args.service == "qrz"
    lock = threading.Lock()
    sessions = {}  # key -> lookups answered
    counter = [0]
    failures = {}

    def wrap(body):
        if qrz:
            return ('<?xml version="1.0" encoding="utf-8" ?>\n'
                    '<QRZDatabase version="1.34" xmlns="http://xmldata.qrz.com">' + body + '</QRZDatabase>\n')
        return ('<?xml version="1.0"?>\n<HamQTH version="2.8" xmlns="https://www.hamqth.com">'
                + body + '</HamQTH>\n')

    def error(text):
        return wrap(("<Session><Error>%s</Error></Session>" if qrz else "<session><error>%s</error></session>")
                    % escape(text))

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"
        disable_nagle_algorithm = True  # headers and body are two writes

        def log_message(self, *a):
            pass

        def send(self, body, status=200):
            data = body.encode("utf-8")
            self.send_response(status)
            self.send_header("Content-Type", "text/xml")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)

        def do_GET(self):
            raw = urllib.parse.urlsplit(self.path).query
            sep = ";" if qrz else "&"
            q = {}
            for part in raw.split(sep):
                if "=" in part:
                    k, v = part.split("=", 1)
                    q[urllib.parse.unquote(k)] = urllib.parse.unquote(v)
            if args.log:
                shown = dict(q)
                for k in ("p", "password"):
                    if k in shown:
                        shown[k] = "*"
                with lock, open(args.log, "a", encoding="utf-8") as f:
                    f.write(json.dumps(shown, sort_keys=True) + "\n")
            user, password = (q.get("username"), q.get("password")) if qrz else (q.get("u"), q.get("p"))
            if user is not None:
                if user != USER or password != PASSWORD:
                    return self.send(error("Username/password incorrect" if qrz else "Wrong user name or password"))
                with lock:
                    counter[0] += 1
                    key = "KEY%d" % counter[0]
                    sessions[key] = 0
                return self.send(wrap(("<Session><Key>%s</Key><Count>1</Count></Session>" if qrz
                                       else "<session><session_id>%s</session_id></session>") % key))
            key = q.get("s") if qrz else q.get("id")
            call = (q.get("callsign") or "").upper()
            with lock:
                if key not in sessions or (args.expire_after and sessions[key] >= args.expire_after):
                    sessions.pop(key, None)
                    expired = True
                else:
                    sessions[key] += 1
                    expired = False
            if expired:
                return self.send(error("Session Timeout" if qrz else "Session does not exist or expired"))
            s = stations.get(call)
            if s is None:
                return self.send(error(("Not found: %s" % call) if qrz else "Callsign not found"))
            if s.get("redirect"):
                self.send_response(302)
                self.send_header("Location", s["redirect"])
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            if "sleep" in s:
                time.sleep(s["sleep"])
            if s.get("status"):
                return self.send("server error", s["status"])
            if s.get("fail"):
                with lock:
                    failures[call] = failures.get(call, 0) + 1
                    failing = failures[call] <= s["fail"]
                if failing:
                    return self.send("server error", 503)
            if s.get("malformed"):
                return self.send(wrap("<search><callsign>" + call)[:-12])
            if s.get("used_up"):
                return self.send(error("Daily lookup limit exceeded"))
            if s.get("huge"):
                return self.send(wrap("<search><callsign>%s</callsign><qth>%s</qth></search>" % (call, "x" * (1 << 21))))
            fields = "".join("<%s>%s</%s>" % (k, escape(str(v)), k) for k, v in s.items())
            if qrz:
                return self.send(wrap("<Callsign><call>%s</call>%s</Callsign><Session><Key>%s</Key></Session>"
                                      % (call, fields, key)))
            return self.send(wrap("<search><callsign>%s</callsign>%s</search>" % (call.lower(), fields)))

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    # A client that gives up (a time-out, an answer refused) is no fault.
    server.handle_error = lambda request, address: None
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    with open(args.port_file + ".tmp", "w") as f:
        f.write(str(server.server_address[1]))
    import os
    os.rename(args.port_file + ".tmp", args.port_file)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
