#!/usr/bin/env python3
"""A stand-in of the game's web API on loopback that answers at once: every type's region
orders (50 orders, 10 of them at Jita 4-4, one page), the market prices and the industry
systems. Each answered path goes to the log file, one a line, so that the baseline can
download the very same answers.

    server.py PORT LOGFILE
"""

import json
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlparse

JITA = 60003760


def orders(type_id):
    rows = []
    for i in range(50):
        rows.append({"order_id": type_id * 100 + i, "type_id": type_id,
                     "location_id": JITA if i % 5 == 0 else 60008494 + i,
                     "system_id": 30000142, "is_buy_order": i % 2 == 1,
                     "price": round(100.0 + type_id % 97 + i * 0.37, 2),
                     "volume_remain": 10 + i * 3, "volume_total": 100 + i * 3, "min_volume": 1,
                     "duration": 90, "issued": "2026-12-16T05:12:25Z", "range": "region"})
    return json.dumps(rows).encode()


PRICES = json.dumps([{"type_id": t, "adjusted_price": 10.0 + t % 1000, "average_price": 11.0}
                     for t in range(1, 20001)]).encode()
SYSTEMS = json.dumps([{"solar_system_id": 30000000 + s, "cost_indices": [
    {"activity": "manufacturing", "cost_index": 0.01}, {"activity": "invention", "cost_index": 0.02},
    {"activity": "copying", "cost_index": 0.003}]} for s in range(1, 5001)]).encode()

log_lock = threading.Lock()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        url = urlparse(self.path)
        if url.path == "/markets/prices":
            body = PRICES
        elif url.path == "/industry/systems":
            body = SYSTEMS
        elif url.path.endswith("/orders"):
            body = orders(int(parse_qs(url.query)["type_id"][0]))
        else:
            body = b'{"error":"not found"}'
        with log_lock:
            self.server.log.write(self.path + "\n")
            self.server.log.flush()
        self.send_response(200 if not body.startswith(b'{"error"') else 404)
        self.send_header("Content-Type", "application/json; charset=UTF-8")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Expires", "Wed, 16 Dec 2020 12:05:00 GMT")
        self.send_header("Last-Modified", "Wed, 16 Dec 2020 12:00:00 GMT")
        self.send_header("ETag", '"bench"')
        self.send_header("X-Pages", "1")
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def main():
    server = ThreadingHTTPServer(("127.0.0.1", int(sys.argv[1])), Handler)
    server.daemon_threads = True
    server.log = open(sys.argv[2], "a", encoding="utf-8")
    print("ready", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
