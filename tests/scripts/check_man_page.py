#!/usr/bin/env python3
"""The tool's manual page against its --help: the same commands, and for each command the same
options, both ways, so a command or an option added to (or dropped from) the tool fails here until
the page says so. The page renders without warnings from man.

The page has one ".SS name" per command under ".SH COMMANDS", options as ".TP" tags, and the
options shared by the commands whose help lists "pattern options:" under ".SH PATTERN OPTIONS".

usage: check_man_page.py TOOL PAGE
"""
import re
import subprocess
import sys

OPTION = re.compile(r"--[a-z][a-z0-9-]*")


def run_help(tool, *args):
    result = subprocess.run([tool, *args, "--help"], capture_output=True, text=True, check=True)
    return result.stdout


def help_commands(text):
    """The commands listed under "commands:" in the tool's overview."""
    commands = []
    listing = False
    for line in text.splitlines():
        if line.strip() == "commands:":
            listing = True
        elif listing and (m := re.match(r"^  ([a-z][a-z0-9-]*)\s{2,}\S", line)):
            commands.append(m.group(1))
        elif listing and line.strip():
            listing = False
    return commands


def help_options(text):
    """Options a command's help defines: the first word of its indented option lines."""
    options = set()
    for line in text.splitlines():
        if m := re.match(r"^\s+(--[a-z][a-z0-9-]*)", line):
            options.add(m.group(1))
    return options


def plain(troff):
    return re.sub(r"\\f[BIRP]", "", troff.replace("\\-", "-"))


def page_sections(page):
    """{section title: {subsection title or "": [.TP tag lines]}}"""
    sections = {}
    section = sub = None
    lines = plain(page).splitlines()
    for i, line in enumerate(lines):
        if line.startswith(".SH "):
            section, sub = line[4:].strip().strip('"'), ""
            sections.setdefault(section, {}).setdefault(sub, [])
        elif line.startswith(".SS ") and section is not None:
            sub = line[4:].strip().strip('"')
            sections[section].setdefault(sub, [])
        elif line.strip() == ".TP" and section is not None and i + 1 < len(lines):
            sections[section][sub].append(lines[i + 1])
    return sections


def tag_options(tags):
    return {option for tag in tags for option in OPTION.findall(tag)}


def main():
    tool, page_path = sys.argv[1], sys.argv[2]
    with open(page_path, encoding="utf-8") as handle:
        sections = page_sections(handle.read())
    failures = []

    commands = help_commands(run_help(tool))
    if not commands:
        failures.append("no commands found in the tool's --help")
    documented = {name: tags for name, tags in sections.get("COMMANDS", {}).items() if name}
    for name in sorted(set(commands) - set(documented)):
        failures.append(f"command '{name}' (in --help) has no '.SS {name}' under COMMANDS")
    for name in sorted(set(documented) - set(commands)):
        failures.append(f"the page documents '{name}', which the tool's --help does not list")

    shared = tag_options(sections.get("PATTERN OPTIONS", {}).get("", []))
    for name in commands:
        text = run_help(tool, name)
        in_help = help_options(text) - {"--help"}
        own = tag_options(documented.get(name, []))
        on_page = own | (shared if "pattern options:" in text else set())
        for option in sorted(in_help - on_page):
            failures.append(f"{name}: option {option} (in its --help) is not on the page")
        for option in sorted(on_page - in_help):
            failures.append(f"{name}: the page lists {option}, which its --help does not")

    render = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", page_path], capture_output=True, text=True,
                            env={"LC_ALL": "C.UTF-8", "MANWIDTH": "80", "PATH": "/usr/bin:/bin"})
    if render.returncode != 0 or render.stderr.strip():
        failures.append("man reports: " + (render.stderr.strip() or f"exit status {render.returncode}"))

    for failure in failures:
        print("FAIL:", failure)
    if failures:
        return 1
    print(f"ok: {len(commands)} commands and their options match the page")
    return 0


if __name__ == "__main__":
    sys.exit(main())
