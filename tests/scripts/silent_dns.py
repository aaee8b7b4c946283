#!/usr/bin/env python3
"""A name server on 127.0.0.1:53 that writes each query's name to a file and never answers.

For tests run in a network namespace of their own, whose resolv.conf names 127.0.0.1: a lookup
there waits until the resolver gives up, as on a machine whose DNS does not answer.
Usage: silent_dns.py LOG_FILE (runs until killed)
"""
import socket
import sys


def query_name(packet):
    labels, position = [], 12
    while position < len(packet) and packet[position] != 0:
        length = packet[position]
        labels.append(packet[position + 1:position + 1 + length].decode("ascii", "replace"))
        position += 1 + length
    return ".".join(labels)


def main():
    server = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    server.bind(("127.0.0.1", 53))
    with open(sys.argv[1], "a", buffering=1) as log:
        print("listening", flush=True)
        while True:
            packet, _ = server.recvfrom(4096)
            log.write(query_name(packet) + "\n")


if __name__ == "__main__":
    main()
