#!/usr/bin/env python3
"""What the LV2 bundle tells hosts about the plug-in, read from its data files as hosts read them:
the project's version in the manifest (lv2:minorVersion, lv2:microVersion) and in dsp.ttl
(doap:revision); a name for every preset; no link that points back at the data file (`<>`); each
parameter's type: choices atom:Int and switches atom:Bool with scale points on their own range,
everything else atom:Float.

usage: check_lv2_metadata.py BUNDLE VERSION
"""
import re
import sys
from pathlib import Path


def parameter_blocks(dsp):
    for block in dsp.split("\n\n"):
        if block.startswith("plug:") and "a lv2:Parameter ;" in block:
            yield block.split("\n", 1)[0][len("plug:"):].strip(), block


def number(block, field):
    m = re.search(field + r" (-?[0-9.]+)", block)
    return float(m.group(1)) if m else None


def main():
    bundle, version = Path(sys.argv[1]), sys.argv[2]
    manifest = (bundle / "manifest.ttl").read_text(encoding="utf-8")
    dsp = (bundle / "dsp.ttl").read_text(encoding="utf-8")
    _, minor, micro = (version.split(".") + ["0", "0"])[:3]
    failures = []

    plugin_entry = next((b for b in manifest.split("\n\n") if "\ta lv2:Plugin ;" in b), "")
    if f"lv2:minorVersion {int(minor)} ;" not in plugin_entry or f"lv2:microVersion {int(micro)} ;" not in plugin_entry:
        failures.append(f"the manifest's plug-in entry does not carry version {minor}.{micro}: {plugin_entry!r}")
    labels = re.findall(r'rdfs:label "([^"]*)"', manifest)
    if not labels or any(not label.strip() for label in labels):
        failures.append(f"a preset without a name: {labels}")
    if f'doap:revision "{version}"' not in dsp:
        failures.append(f"dsp.ttl's doap:revision is not {version}")
    for name, text in (("manifest.ttl", manifest), ("dsp.ttl", dsp)):
        if "<>" in text:
            failures.append(f"{name} links to itself: {[l.strip() for l in text.splitlines() if '<>' in l]}")

    parameters = list(parameter_blocks(dsp))
    if len(parameters) != 11:
        failures.append(f"{len(parameters)} parameters, expected 11")
    for name, block in parameters:
        kind = re.search(r"rdfs:range (\S+) ;", block).group(1)
        if "lv2:enumeration" in block:
            expected = "atom:Bool" if "lv2:toggled" in block else "atom:Int"
            low, high = number(block, "lv2:minimum"), number(block, "lv2:maximum")
            points = [float(v) for v in re.findall(r"rdf:value (-?[0-9.]+)", block)]
            if points != [float(v) for v in range(int(low), int(high) + 1)]:
                failures.append(f"{name}: scale points {points} are not the whole steps of {low} to {high}")
        else:
            expected = "atom:Float"
        if kind != expected:
            failures.append(f"{name}: type {kind}, expected {expected}")

    for failure in failures:
        print("FAIL:", failure)
    if failures:
        return 1
    print(f"ok: version {version} in manifest and data, presets named, {len(parameters)} parameters typed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
