#!/usr/bin/env python3
"""Completes the plug-in's description in the LV2 bundle JUCE 7.0.5 writes.

- manifest.ttl: the plug-in's lv2:minorVersion and lv2:microVersion (the project's version). JUCE
  writes them only into dsp.ttl, which hosts read late or not at all when they list plug-ins; the
  LV2 core asks for them in the manifest, where hosts also look to pick the newest of two bundles
  with the same URI.
- dsp.ttl: JUCE writes the maker's homepage and e-mail as `<>` when they are not set, which hosts
  resolve to the data file itself; links to nothing are dropped.
- dsp.ttl: JUCE gives every parameter the type atom:Float. Choices (lv2:enumeration) become
  atom:Int and switches (lv2:toggled) atom:Bool, so hosts that build their own controls from the
  type (Ardour) step through whole choices and show a switch as one; the plug-in reads any
  numeric type a host sends.

Usage: lv2_metadata.py BUNDLE VERSION   (rewrites the files in place; running it twice is harmless)
"""
import re
import sys
from pathlib import Path

MARKER = "# completed by lv2_metadata.py"


def add_version(manifest, version):
    """Adds the version to the plug-in's entry, the one with an lv2:binary that is `a lv2:Plugin`."""
    if MARKER in manifest:
        return manifest
    parts = (version.split(".") + ["0", "0", "0"])[:3]
    minor, micro = int(parts[1]), int(parts[2])
    text, count = re.subn(r"(\ta lv2:Plugin ;\n)",
                          r"\1" + f"\tlv2:minorVersion {minor} ;\n\tlv2:microVersion {micro} ;\n",
                          manifest, count=1)
    if count != 1:
        sys.exit("lv2_metadata.py: no plug-in entry in manifest.ttl")
    return text + "\n" + MARKER + "\n"


def drop_empty_links(dsp):
    return re.sub(r"^\s*foaf:(homepage|mbox) <> ;\n", "", dsp, flags=re.MULTILINE)


def type_discrete_parameters(dsp):
    blocks = dsp.split("\n\n")
    for i, block in enumerate(blocks):
        if not block.startswith("plug:") or "a lv2:Parameter ;" not in block or "lv2:enumeration" not in block:
            continue
        kind = "atom:Bool" if "lv2:toggled" in block else "atom:Int"
        blocks[i] = block.replace("rdfs:range atom:Float ;", f"rdfs:range {kind} ;")
    return "\n\n".join(blocks)


def main():
    bundle, version = Path(sys.argv[1]), sys.argv[2]
    manifest = bundle / "manifest.ttl"
    manifest.write_text(add_version(manifest.read_text(encoding="utf-8"), version), encoding="utf-8")
    dsp = bundle / "dsp.ttl"
    dsp.write_text(type_discrete_parameters(drop_empty_links(dsp.read_text(encoding="utf-8"))), encoding="utf-8")


if __name__ == "__main__":
    main()
