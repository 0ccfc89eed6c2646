#!/usr/bin/env python3
"""Downloads the paths of a file (one a line) from a server with 4 requests in flight over
kept-alive connections, and does nothing with the answers: the least a client that only
downloads can do.

    baseline.py BASE_URL PATHS_FILE
"""

import http.client
import sys
import threading
from urllib.parse import urlparse


def main():
    base = urlparse(sys.argv[1])
    with open(sys.argv[2], encoding="utf-8") as f:
        paths = [line.strip() for line in f if line.strip()]
    lock = threading.Lock()
    queue = list(reversed(paths))

    def worker():
        connection = http.client.HTTPConnection(base.hostname, base.port)
        while True:
            with lock:
                if not queue:
                    break
                path = queue.pop()
            connection.request("GET", path, headers={"User-Agent": "baseline"})
            response = connection.getresponse()
            response.read()
        connection.close()

    threads = [threading.Thread(target=worker) for _ in range(4)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()


if __name__ == "__main__":
    main()
