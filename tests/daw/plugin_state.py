#!/usr/bin/env python3
"""Prints the parameter values inside the plug-in's own state as an LV2 host saved it: the newest
state.ttl under a session's plugins/ folder holds the plug-in's state blob in JUCE's base-64
("SIZE." then six bits a character, least significant first), which is "VC2!", a 32-bit length and
the XML of the parameters.

Usage: plugin_state.py SESSION_FOLDER   (prints "ID VALUE" lines)
"""
import glob
import os
import re
import sys
import xml.etree.ElementTree as ET

ALPHABET = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"


def juce_base64_decode(text):
    size, _, chars = text.partition(".")
    bits = 0
    for i, char in enumerate(chars):
        bits |= ALPHABET.index(char) << (6 * i)
    return bits.to_bytes((6 * len(chars) + 7) // 8, "little")[: int(size)]


def main():
    states = glob.glob(os.path.join(sys.argv[1], "plugins", "*", "state*", "state.ttl"))
    assert states, "the session holds no LV2 state"
    newest = max(states, key=os.path.getmtime)
    match = re.search(r'StateString> "([0-9]+\.[^"]*)"', open(newest, encoding="utf-8").read())
    assert match, f"no state string in {newest}"
    blob = juce_base64_decode(match.group(1))
    assert blob[:4] == b"VC2!", blob[:8]
    length = int.from_bytes(blob[4:8], "little")
    xml = blob[8 : 8 + length].rstrip(b"\0").decode("utf-8")
    for param in ET.fromstring(xml).iter("PARAM"):
        print(param.get("id"), float(param.get("value")))


if __name__ == "__main__":
    main()
