#!/usr/bin/env python3
"""Native SOAP clients for the web-service benchmark: CLIENTS threads post
one request over kept-alive connections (a new one when the service closes
theirs) for DURATION_MS, outside Wine, so that the clients' own socket calls
do not go through the wineserver the service uses.

native_soap_clients.py ADDRESS PORT CLIENTS DURATION_MS REQUEST_FILE RESULT_FILE
Writes "answered failed seconds" to RESULT_FILE (by a rename) at the end."""
import os
import socket
import sys
import threading
import time


def answered(answer):
    return answer.startswith(b"HTTP/1.1 200") and b"<result>0</result>" in answer


class Client:
    def __init__(self, address, port):
        self.address, self.port, self.sock, self.pending = address, port, None, b""

    def close(self):
        if self.sock:
            self.sock.close()
        self.sock, self.pending = None, b""

    def read_answer(self):
        while b"\r\n\r\n" not in self.pending:
            data = self.sock.recv(4096)
            if not data:
                return None
            self.pending += data
        head_end = self.pending.index(b"\r\n\r\n")
        head = self.pending[:head_end]
        at = head.find(b"Content-Length: ")
        length = int(head[at + 16:].split(b"\r\n")[0]) if at >= 0 else 0
        while len(self.pending) < head_end + 4 + length:
            data = self.sock.recv(4096)
            if not data:
                return None
            self.pending += data
        answer, self.pending = self.pending[:head_end + 4 + length], self.pending[head_end + 4 + length:]
        if b"Connection: close" in head:
            self.close()
        return answer

    def post(self, request):
        for _ in range(2):
            try:
                if not self.sock:
                    self.sock = socket.create_connection((self.address, self.port), timeout=10)
                    self.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
                self.sock.sendall(request)
                answer = self.read_answer()
                if answer is not None:
                    return answered(answer)
            except OSError:
                pass
            self.close()  # closed by the service: once more on a new connection
        return False


def main():
    address, port, clients, duration = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]) / 1000
    with open(sys.argv[5], "rb") as f:
        request = f.read()
    result = sys.argv[6]
    counts = [0, 0]
    lock = threading.Lock()
    start = threading.Barrier(clients + 1)

    def run():
        client = Client(address, port)
        start.wait()
        end = time.monotonic() + duration
        while time.monotonic() < end:
            ok = client.post(request)
            with lock:
                counts[0 if ok else 1] += 1
        client.close()

    threads = [threading.Thread(target=run) for _ in range(clients)]
    for thread in threads:
        thread.start()
    start.wait()
    began = time.monotonic()
    for thread in threads:
        thread.join()
    seconds = time.monotonic() - began
    with open(result + ".tmp", "w") as f:
        f.write("%d %d %.6f\n" % (counts[0], counts[1], seconds))
    os.replace(result + ".tmp", result)


if __name__ == "__main__":
    main()
