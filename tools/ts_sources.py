#!/usr/bin/env python3
# ts_sources.py: gives every message of app/resources/en.ts and es.ts the English text as its
# <source>, which is what Qt Linguist and lupdate show translators. The English text is the
# translation in en.ts; run this after adding or changing one (the texts test checks it).
#
#   python3 tools/ts_sources.py
import re
import sys
from pathlib import Path

RESOURCES = Path(__file__).resolve().parent.parent / "app/resources"
MESSAGE = re.compile(r'(    <message id="([^"]+)">\n)(?:        <source>.*?</source>\n)?'
                     r'(        <translation[^>]*>(.*?)</translation>\n)', re.S)


def main():
    english = {m.group(2): m.group(4)
               for m in MESSAGE.finditer((RESOURCES / "en.ts").read_text(encoding="utf-8"))}
    for name in ("en.ts", "es.ts"):
        path = RESOURCES / name
        text = path.read_text(encoding="utf-8")
        missing = [m.group(2) for m in MESSAGE.finditer(text) if m.group(2) not in english]
        if missing:
            sys.exit(f"ts_sources.py: {name} has messages en.ts lacks: {', '.join(missing)}")
        path.write_text(MESSAGE.sub(lambda m: f"{m.group(1)}        <source>{english[m.group(2)]}"
                                              f"</source>\n{m.group(3)}", text), encoding="utf-8")


if __name__ == "__main__":
    main()
