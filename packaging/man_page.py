#!/usr/bin/env python3
# man_page.py: writes the manual page orvane(1) from the text `orvane --help` prints, so that the
# two always say the same.
#
#   orvane --help | python3 man_page.py <version> <date YYYY-MM-DD> <output>
#
# The help text is read as: a "Usage: orvane …" line (the synopsis), paragraphs, and sections
# whose heading line ends in ":" and whose items are lines "  TERM   text" (the text may start
# on the next line), continued by lines indented further. Sections become .SH, items .TP.
import re
import sys

WHAT = "keyboard-driven window layouts for X11 desktops"


def roff(text):
    """Text as roff prints it: backslashes and dashes escaped, no line that starts a request."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    if text.startswith((".", "'")):
        text = "\\&" + text
    return text


def page(help_text, version, date):
    lines = help_text.rstrip("\n").split("\n")
    usage = lines[0]
    match = re.match(r"^\S+:\s+orvane\s*(.*)$", usage)
    if not match:
        sys.exit(f"man_page.py: the help text does not begin with its usage line: {usage!r}")
    out = [f'.TH ORVANE 1 "{date}" "Orvane {version}" "User Commands"',
           ".SH NAME", roff(f"orvane - {WHAT}"),
           ".SH SYNOPSIS", f".B orvane\n{roff(match.group(1))}" if match.group(1) else ".B orvane",
           ".SH DESCRIPTION"]
    item = None  # the lines of the item being read, or None in a paragraph
    paragraph = []

    def flush():
        nonlocal item
        if paragraph:
            out.append(".PP")
            out.append(roff(" ".join(paragraph)))
            paragraph.clear()
        if item is not None:
            term, text = item
            out.append(".TP")
            out.append(f".B {roff(term)}")
            out.append(roff(" ".join(text)))
            item = None

    for line in lines[1:]:
        if not line.strip():
            flush()
        elif re.match(r"^\S.*:$", line):
            flush()
            out.append(f".SH {roff(line[:-1].upper())}")
        elif line.startswith("    ") and item is not None:
            item[1].append(line.strip())
        elif line.startswith("  ") and not line.startswith("   "):
            flush()
            parts = re.split(r"\s{2,}", line.strip(), maxsplit=1)
            item = (parts[0], parts[1:])
        else:
            if item is not None:
                flush()
            paragraph.append(line.strip())
    flush()
    out.append(".SH SEE ALSO")
    out.append(".BR gdbus (1)")
    return "\n".join(out) + "\n"


def main():
    version, date, output = sys.argv[1:4]
    text = sys.stdin.read()
    with open(output, "w", encoding="utf-8") as f:
        f.write(page(text, version, date))


if __name__ == "__main__":
    main()
