#!/usr/bin/env python3
"""Lists the texts of the windows' code (tr(), QT_TR_NOOP, translate) that data/lang/texts.txt
does not translate yet. Run it after adding a text to a window; add the printed texts to
texts.txt and run scripts/make-language-files.py."""
import glob
import pathlib
import re
import sys

root = pathlib.Path(__file__).resolve().parent.parent
known = set()
for line in (root / "data" / "lang" / "texts.txt").read_text(encoding="utf-8").split("\n"):
    if line and not line.startswith("#"):
        known.add(line.split(" || ")[0].replace("\\n", "\n"))
call = re.compile(r'(?:\btr|QT_TR_NOOP|QT_TRANSLATE_NOOP\(\s*"[^"]*"\s*,|translate\(\s*"[^"]*"\s*,)\s*\(?\s*((?:"(?:[^"\\]|\\.)*"\s*)+)')
missing = set()
for name in glob.glob(str(root / "src" / "gui" / "**" / "*.[ch]*"), recursive=True):
    for match in call.finditer(pathlib.Path(name).read_text(encoding="utf-8")):
        text = "".join(re.findall(r'"((?:[^"\\]|\\.)*)"', match.group(1)))
        text = text.replace("\\n", "\n").replace('\\"', '"').replace("\\\\", "\\")
        text = re.sub(r"\\u([0-9a-fA-F]{4})", lambda m: chr(int(m.group(1), 16)), text)
        if re.search(r"[A-Za-z]{2}", text) and text not in known:
            missing.add(text)
for text in sorted(missing):
    print(text.replace("\n", "\\n"))
sys.exit(1 if missing else 0)
