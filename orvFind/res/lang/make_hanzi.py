#!/usr/bin/env python3
"""Writes hanzi.txt, the table of simplified and traditional Chinese character pairs, from the
variant fields of the Unicode Han Database (Unihan), as Debian's package unicode-data ships it:

    apt-get install unicode-data && python3 make_hanzi.py > hanzi.txt

A pair is a simplified character of the CJK Unified Ideographs block (U+4E00 to U+9FFF) whose
kTraditionalVariant names exactly one other character of that block, which in turn names it as its
kSimplifiedVariant. Characters with several traditional forms are left out, so every conversion
the table makes is one a reader expects."""

import bz2
import sys

SOURCE = "/usr/share/unicode/Unihan_Variants.txt.bz2"


def variants(path):
    traditional, simplified, version = {}, {}, "?"
    with bz2.open(path, "rt", encoding="utf-8") as f:
        for line in f:
            if line.startswith("# Unicode version:"):
                version = line.split(":", 1)[1].strip()
            if line.startswith("#") or not line.strip():
                continue
            code, field, value = line.rstrip("\n").split("\t")
            points = [int(v.split("<")[0][2:], 16) for v in value.split()]
            if field == "kTraditionalVariant":
                traditional[int(code[2:], 16)] = points
            elif field == "kSimplifiedVariant":
                simplified[int(code[2:], 16)] = points
    return traditional, simplified, version


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else SOURCE
    traditional, simplified, version = variants(path)
    block = range(0x4E00, 0xA000)
    pairs = []
    for s, ts in sorted(traditional.items()):
        others = [t for t in ts if t != s]
        if s in block and len(others) == 1 and others[0] in block and s in simplified.get(others[0], []):
            pairs.append((s, others[0]))
    out = sys.stdout
    out.write("# Simplified and traditional Chinese characters, one pair a line: simplified,traditional\n")
    out.write("# Made by make_hanzi.py from the kTraditionalVariant and kSimplifiedVariant fields of\n")
    out.write("# Unihan_Variants.txt, Unicode %s (Debian package unicode-data). This file is modified\n" % version)
    out.write("# from the Unicode data: only the pairs were kept. Copyright (c) Unicode, Inc.; used under\n")
    out.write("# the Unicode license in UNICODE-LICENSE.txt beside this file.\n")
    out.write("# %d pairs\n" % len(pairs))
    for s, t in pairs:
        out.write("%s,%s\n" % (chr(s), chr(t)))


if __name__ == "__main__":
    main()
