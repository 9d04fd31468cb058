#!/usr/bin/env python3
"""Cuts the outlined icon font down to the glyphs named in app/qml/Icons.qml.

The Debian icon font has filled glyphs only; the outlined ones come from the npm package
material-icons (Apache-2.0). Needs python3-fonttools:

    npm pack material-icons@1.13.14 && tar xzf material-icons-1.13.14.tgz
    tools/icon_font/subset_outlined.py package/iconfont/material-icons-outlined.woff
"""
import pathlib
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

root = pathlib.Path(__file__).resolve().parents[2]
source = sys.argv[1]
names = (root / "app/qml/Icons.qml").read_text(encoding="utf-8")
present = TTFont(source).getBestCmap()
points = [int(c, 16) for c in re.findall(r"\\u([0-9a-f]{4})", names)]
kept = ",".join(f"U+{c:04X}" for c in points if c in present)
subset.main([source, f"--unicodes={kept}", "--layout-features=", "--no-hinting", "--flavor=",
             f"--output-file={root / 'app/assets/fonts/MaterialIconsOutlined.ttf'}"])
