#!/usr/bin/env python3
"""A bare native TCP peer for the link benchmark: answers every frame up to
">" with one fixed reply, as fast as the standard library allows.

native_peer.py ADDRESS PORT REPLY READY_FILE
Listens on ADDRESS:PORT, creates READY_FILE (by a rename) once listening,
serves one connection until it closes, then ends."""
import os
import socket
import sys


def main():
    address, port, reply, ready = sys.argv[1], int(sys.argv[2]), sys.argv[3].encode("ascii"), sys.argv[4]
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind((address, port))
    listener.listen(1)
    listener.settimeout(60)
    with open(ready + ".tmp", "w") as f:
        f.write("listening\n")
    os.replace(ready + ".tmp", ready)
    connection, _ = listener.accept()
    connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    pending = b""
    while True:
        data = connection.recv(4096)
        if not data:
            break
        pending += data
        while b">" in pending:
            _, _, pending = pending.partition(b">")
            connection.sendall(reply)
    connection.close()


if __name__ == "__main__":
    main()
