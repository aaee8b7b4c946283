#!/usr/bin/env python3
"""Prints the parameter values inside the plug-in's own state as an LV2 host saved it: the newest
state.ttl under a session's plugins/ folder that applies to the plug-in's URI (the instrument's
unless --plugin names another) holds the plug-in's state blob in JUCE's base-64 ("SIZE." then six
bits a character, least significant first), which is "VC2!", a 32-bit length and the XML of the
parameters, followed by the musician's work (a WORK element, printed as "work NAME VALUE" lines);
the XML's own attributes (such as followHostTransport) are printed as "root NAME VALUE" lines.
With --vst3 the state is the one Ardour keeps for a VST3 in the session file, in standard base-64.

Usage: plugin_state.py [--plugin URI] SESSION_FOLDER                 (prints "state PATH", then
                                                                      "ID VALUE", "work NAME VALUE"
                                                                      and "root NAME VALUE" lines)
       plugin_state.py [--plugin URI] SESSION_FOLDER NAME=VALUE...   (sets WORK attributes, or the
                                                                      XML's own for "@NAME", in the
                                                                      newest state, in place, and
                                                                      prints its path)
       plugin_state.py --vst3 CLASS_ID SESSION_FOLDER                (prints as the first form)
"""
import base64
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


def newest_state(session, uri):
    applies = f"lv2:appliesTo <{uri}>"
    states = [path for path in glob.glob(os.path.join(session, "plugins", "*", "state*", "state.ttl"))
              if applies in open(path, encoding="utf-8").read()]
    assert states, f"the session holds no LV2 state of {uri}"
    return max(states, key=os.path.getmtime)


def vst3_state(session, class_id):
    """The JUCE state inside the chunk Ardour saved for the VST3 with this class ID."""
    sessions = glob.glob(os.path.join(session, "*.ardour"))
    assert len(sessions) == 1, f"not one session file in {session}: {sessions}"
    for processor in ET.parse(sessions[0]).iter("Processor"):
        if processor.get("type") == "vst3" and processor.get("unique-id") == class_id:
            chunk = base64.b64decode(processor.findtext("vst3/chunk"))
            return sessions[0], chunk[chunk.index(b"VC2!") :]
    raise AssertionError(f"the session holds no VST3 {class_id}")


def state_xml(blob):
    assert blob[:4] == b"VC2!", blob[:8]
    length = int.from_bytes(blob[4:8], "little")
    return blob[8 : 8 + length].rstrip(b"\0").decode("utf-8")


def main():
    args = sys.argv[1:]
    if args[0] == "--vst3":
        path, blob = vst3_state(args[2], args[1])
        print_state(path, ET.fromstring(state_xml(blob)))
        return
    uri = "http://brasket.invalid/plugins/tollvane-dav"
    if args[0] == "--plugin":
        uri, args = args[1], args[2:]
    path = newest_state(args[0], uri)
    ttl = open(path, encoding="utf-8").read()
    match = STATE_STRING.search(ttl)
    assert match, f"no state string in {path}"
    root = ET.fromstring(state_xml(juce_base64_decode(match.group(2))))

    if len(args) > 1:
        work = root.find("WORK")
        if work is None:
            work = ET.SubElement(root, "WORK")
        for setting in args[1:]:
            name, _, value = setting.partition("=")
            if name.startswith("@"):
                root.set(name[1:], value)
            else:
                work.set(name, value)
        text = b'<?xml version="1.0" encoding="UTF-8"?>\r\n\r\n' + ET.tostring(root, encoding="utf-8") + b"\0"
        blob = b"VC2!" + len(text).to_bytes(4, "little") + text
        ttl = STATE_STRING.sub(lambda m: m.group(1) + juce_base64_encode(blob) + m.group(3), ttl, count=1)
        open(path, "w", encoding="utf-8").write(ttl)
        print(path)
        return
    print_state(path, root)


def print_state(path, root):
    print("state", path)
    for param in root.iter("PARAM"):
        print(param.get("id"), float(param.get("value")))
    work = root.find("WORK")
    for name, value in (work.attrib.items() if work is not None else []):
        print("work", name, value)
    for name, value in root.attrib.items():
        print("root", name, value)


if __name__ == "__main__":
    main()
