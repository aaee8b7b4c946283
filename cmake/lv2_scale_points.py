#!/usr/bin/env python3
"""Puts the LV2 scale points of discrete parameters on the parameters' own ranges.

JUCE 7.0.5 writes each parameter's lv2:minimum, lv2:maximum and lv2:default in the parameter's
own units (0 to 11 for a choice of twelve) but its scale points' rdf:value on a 0 to 1 scale, so a
host that shows the choices by name would map them to the wrong values. Each scale point value v
of a parameter becomes minimum + v × (maximum − minimum), rounded to the whole step it stands for.

Usage: lv2_scale_points.py BUNDLE/dsp.ttl   (rewrites the file in place; running it twice is harmless)
"""
import re
import sys

MARKER = "# scale points on the parameters' ranges"
NUMBER = r"(-?[0-9.]+(?:[eE][-+]?[0-9]+)?)"


def rescale(text):
    if MARKER in text:
        return text
    out = []
    minimum = maximum = None
    for line in text.splitlines(keepends=True):
        if re.match(r"^plug:\S+\s*$", line):
            minimum = maximum = None
        if m := re.search(r"lv2:minimum " + NUMBER, line):
            minimum = float(m.group(1))
        if m := re.search(r"lv2:maximum " + NUMBER, line):
            maximum = float(m.group(1))
        m = re.search(r"(rdf:value )" + NUMBER, line)
        if m and minimum is not None and maximum is not None:
            value = round(minimum + float(m.group(2)) * (maximum - minimum))
            line = line[: m.start()] + m.group(1) + str(value) + line[m.end():]
        out.append(line)
    return "".join(out) + "\n" + MARKER + "\n"


def main():
    path = sys.argv[1]
    with open(path, encoding="utf-8") as handle:
        text = handle.read()
    with open(path, "w", encoding="utf-8") as handle:
        handle.write(rescale(text))


if __name__ == "__main__":
    main()
