#!/usr/bin/env python3
"""Prints the parameter values inside the plug-in's own state as an LV2 host saved it: the newest
state.ttl under a session's plugins/ folder holds the plug-in's state blob in JUCE's base-64
("SIZE." then six bits a character, least significant first), which is "VC2!", a 32-bit length and
the XML of the parameters, followed by the musician's work (a WORK element, printed as
"work NAME VALUE" lines).

Usage: plugin_state.py SESSION_FOLDER                 (prints "state PATH", then "ID VALUE" and
                                                       "work NAME VALUE" lines)
       plugin_state.py SESSION_FOLDER NAME=VALUE...   (sets WORK attributes in the newest state, in
                                                       place, and prints its path)
"""
import glob
import os
import re
import sys
import xml.etree.ElementTree as ET

ALPHABET = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"
STATE_STRING = re.compile(r'(StateString> ")([0-9]+\.[^"]*)(")')


def juce_base64_decode(text):
    size, _, chars = text.partition(".")
    bits = 0
    for i, char in enumerate(chars):
        bits |= ALPHABET.index(char) << (6 * i)
    return bits.to_bytes((6 * len(chars) + 7) // 8, "little")[: int(size)]


def juce_base64_encode(data):
    bits = int.from_bytes(data, "little")
    chars = "".join(ALPHABET[(bits >> (6 * i)) & 63] for i in range((8 * len(data) + 5) // 6))
    return f"{len(data)}.{chars}"


def newest_state(session):
    states = glob.glob(os.path.join(session, "plugins", "*", "state*", "state.ttl"))
    assert states, "the session holds no LV2 state"
    return max(states, key=os.path.getmtime)


def state_xml(blob):
    assert blob[:4] == b"VC2!", blob[:8]
    length = int.from_bytes(blob[4:8], "little")
    return blob[8 : 8 + length].rstrip(b"\0").decode("utf-8")


def main():
    path = newest_state(sys.argv[1])
    ttl = open(path, encoding="utf-8").read()
    match = STATE_STRING.search(ttl)
    assert match, f"no state string in {path}"
    root = ET.fromstring(state_xml(juce_base64_decode(match.group(2))))

    if len(sys.argv) > 2:
        work = root.find("WORK")
        if work is None:
            work = ET.SubElement(root, "WORK")
        for setting in sys.argv[2:]:
            name, _, value = setting.partition("=")
            work.set(name, value)
        text = b'<?xml version="1.0" encoding="UTF-8"?>\r\n\r\n' + ET.tostring(root, encoding="utf-8") + b"\0"
        blob = b"VC2!" + len(text).to_bytes(4, "little") + text
        ttl = STATE_STRING.sub(lambda m: m.group(1) + juce_base64_encode(blob) + m.group(3), ttl, count=1)
        open(path, "w", encoding="utf-8").write(ttl)
        print(path)
        return

    print("state", path)
    for param in root.iter("PARAM"):
        print(param.get("id"), float(param.get("value")))
    work = root.find("WORK")
    for name, value in (work.attrib.items() if work is not None else []):
        print("work", name, value)


if __name__ == "__main__":
    main()
