#!/usr/bin/env python3
"""The package's machine-readable copyright file (Debian's copyright format 1.0) against the
assets that ship: every shipped file is covered by a Files paragraph; every font by one that names
the font's file itself, its copyright holders, its licence and where it comes from ("Upstream:");
every licence named has its text, in full or as a file of /usr/share/common-licenses that exists.

usage: check_copyright.py COPYRIGHT SOURCE_ROOT [INSTALLED_ASSET_FOLDER]
  Without the installed folder, the shipped files are those of SOURCE_ROOT/assets but its notes
  (README.md, licenses/); with it, those in the folder (named assets/... as in the sources).
"""
import fnmatch
import re
import sys
from pathlib import Path

FONT_SUFFIXES = {".ttf", ".otf"}
PROJECT_LICENCE = "GPL-3+"


def paragraphs(text):
    """Each paragraph as {field: value}, continuation lines joined with newlines."""
    result = []
    for block in re.split(r"\n\s*\n", text.strip()):
        fields, key = {}, None
        for line in block.splitlines():
            if line[:1] in (" ", "\t") and key:
                fields[key] += "\n" + line.strip()
            elif ":" in line:
                key, value = line.split(":", 1)
                fields[key] = value.strip()
        result.append(fields)
    return result


def matches(pattern, path):
    # In this format "*" also matches "/"; fnmatch does the same.
    return fnmatch.fnmatchcase(path, pattern)


def main():
    copyright_path, source_root = Path(sys.argv[1]), Path(sys.argv[2])
    if len(sys.argv) > 3:
        folder = Path(sys.argv[3])
        shipped = ["assets/" + str(p.relative_to(folder)) for p in sorted(folder.rglob("*")) if p.is_file()]
    else:
        folder = source_root / "assets"
        shipped = ["assets/" + str(p.relative_to(folder)) for p in sorted(folder.rglob("*"))
                   if p.is_file() and p.name != "README.md" and "licenses" not in p.relative_to(folder).parts]
    failures = []
    if not shipped:
        failures.append(f"no shipped files in {folder}")

    parsed = paragraphs(copyright_path.read_text(encoding="utf-8"))
    if not parsed or not parsed[0].get("Format", "").startswith("https://www.debian.org/doc/packaging-manuals/copyright-format/1.0"):
        failures.append("the first paragraph has no Format field of copyright format 1.0")
    files = [p for p in parsed[1:] if "Files" in p]
    licence_texts = {p["License"].split("\n")[0]: p["License"] for p in parsed[1:] if "Files" not in p and "License" in p}

    for path in shipped:
        # The last matching paragraph holds for a file.
        covering = [p for p in files if any(matches(pattern, path) for pattern in p["Files"].split())]
        if not covering:
            failures.append(f"{path}: no Files paragraph covers it")
            continue
        paragraph = covering[-1]
        if not paragraph.get("Copyright") or not paragraph.get("License"):
            failures.append(f"{path}: its paragraph lacks Copyright or License")
        if Path(path).suffix.lower() in FONT_SUFFIXES:
            if path not in paragraph["Files"].split():
                failures.append(f"{path}: a font must be named by its own file, not a pattern")
            if paragraph.get("License", "").split("\n")[0] == PROJECT_LICENCE:
                failures.append(f"{path}: recorded under the project's own licence, not the font's")
            if "Upstream:" not in paragraph.get("Comment", ""):
                failures.append(f"{path}: its paragraph does not say where the font comes from (Upstream:)")

    for paragraph in files:
        name = paragraph["License"].split("\n")[0]
        text = paragraph["License"] if "\n" in paragraph["License"] else licence_texts.get(name)
        if not text:
            failures.append(f"licence {name}: no text")
            continue
        for common in re.findall(r"/usr/share/common-licenses/[A-Za-z0-9.+-]+", text):
            if not Path(common).is_file():
                failures.append(f"licence {name}: {common} does not exist")

    for failure in failures:
        print("FAIL:", failure)
    if failures:
        return 1
    print(f"ok: {len(shipped)} shipped files covered, fonts named with origin and licence")
    return 0


if __name__ == "__main__":
    sys.exit(main())
