#!/usr/bin/env python3
"""`tollvane-dav render` writes the WAV file block by block: the peak memory of a render 16 times
longer than another (here about 73 MB of audio) is within a few megabytes of the short one's, and
the long file has exactly the expected length.

Usage: check_cli_render_memory.py PATH/TO/tollvane-dav
"""
import os
import subprocess
import sys
import tempfile

SHORT = ["--bars", "1", "--bpm", "20", "--sample-rate", "48000"]
LONG = ["--bars", "16", "--bpm", "20", "--sample-rate", "48000"]
LONG_FRAMES = 256 * (15 * 48000 // 20)  # steps × samples per step


def peak_kib(tool, options, out):
    """Runs a render and returns its peak resident memory in KiB."""
    process = subprocess.Popen([tool, "render"] + options + ["--out", out], stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    assert os.waitstatus_to_exitcode(status) == 0, (options, process.stderr.read())
    return usage.ru_maxrss


def main():
    tool = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "render.wav")
        short = peak_kib(tool, SHORT, out)
        long = peak_kib(tool, LONG, out)
        size = os.path.getsize(out)
        growth_mb = (long - short) / 1024
        print(f"peak memory: {short / 1024:.1f} MB for 12 s of audio, {long / 1024:.1f} MB for 192 s ({size / 1e6:.0f} MB file)")
        assert growth_mb < 8, f"a longer render took {growth_mb:.1f} MB more"
        assert size == 44 + LONG_FRAMES * 6, size
    print("PASS")


if __name__ == "__main__":
    main()
