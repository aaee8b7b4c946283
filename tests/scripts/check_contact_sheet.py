#!/usr/bin/env python3
"""Runs `tollvane-dav contact-sheet` and checks the PNG it writes: its size follows --scale, it is
not blank, and the usage errors are reported with exit status 2."""
import subprocess
import sys
import tempfile
from pathlib import Path

from PIL import Image, ImageStat

tool = sys.argv[1]
with tempfile.TemporaryDirectory() as folder:
    out = Path(folder) / "sheet.png"
    subprocess.run([tool, "contact-sheet", "--out", str(out), "--scale", "1"], check=True)
    image = Image.open(out)
    assert image.size == (980, 664), image.size
    stat = ImageStat.Stat(image.convert("L"))
    assert stat.stddev[0] > 10, "the sheet looks blank"
    # Warm caption and ivory texts are there, not only the dark panels.
    assert max(image.convert("L").getdata()) > 200

    subprocess.run([tool, "contact-sheet", "--out", str(out), "--scale", "2"], check=True)
    assert Image.open(out).size == (1960, 1328)

    for bad in (["contact-sheet"], ["contact-sheet", "--out", str(out), "--scale", "9"], ["contact-sheet", "--bogus"]):
        result = subprocess.run([tool] + bad, capture_output=True, text=True)
        assert result.returncode == 2, (bad, result.returncode)
        assert "contact-sheet" in result.stderr, result.stderr
print("contact sheet ok")
