#!/usr/bin/env python3
"""Writes data/lang/dutch.lng, german.lng and french.lng from data/lang/texts.txt.

texts.txt holds one text a line: English || Dutch || German || French. Leading and trailing
blanks of each part count (captions such as "  Options" keep them): the parts are split at
" || " exactly. \\n stands for a line break. Lines starting with # are comments.
"""
import pathlib
import sys

here = pathlib.Path(__file__).resolve().parent.parent / "data" / "lang"
languages = ["dutch", "german", "french"]


def quote(text):
    return '"' + text.replace("\\n", "\n").replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n").replace("\t", "\\t") + '"'


def main():
    entries = {}
    for number, line in enumerate((here / "texts.txt").read_text(encoding="utf-8").split("\n"), 1):
        if not line.strip() or line.startswith("#"):
            continue
        parts = line.split(" || ")
        if len(parts) != 4:
            sys.exit(f"texts.txt line {number}: expected 4 parts, found {len(parts)}")
        entries.setdefault(parts[0], parts[1:])
    for i, name in enumerate(languages):
        lines = [f"# Kestrune: {name} texts, written by scripts/make-language-files.py from texts.txt", ""]
        for english in sorted(entries):
            lines.append(f"{quote(english)} = {quote(entries[english][i])}")
        (here / f"{name}.lng").write_text("\n".join(lines) + "\n", encoding="utf-8")


main()
