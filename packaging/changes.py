#!/usr/bin/env python3
# changes.py: the project's change list (CHANGELOG.md) as the Debian package's changelog and as
# the <releases> of the AppStream metadata.
#
#   python3 changes.py changelog <CHANGELOG.md> <version> <maintainer> <output>
#   python3 changes.py metainfo <CHANGELOG.md> <version> <template> <output>
#
# CHANGELOG.md holds, newest first, headings "## <version> (<YYYY-MM-DD>)" each followed by
# items "- …" (continued on lines indented by two spaces). The newest release must be <version>,
# the project's, so that the package and its change list never disagree.
import datetime
import re
import sys
from xml.sax.saxutils import escape


def releases(path):
    """[(version, date, [item, …]), …], newest first."""
    found = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            heading = re.match(r"^## (\S+) \((\d{4}-\d{2}-\d{2})\)$", line)
            if heading:
                found.append((heading.group(1), datetime.date.fromisoformat(heading.group(2)), []))
            elif found and line.startswith("- "):
                found[-1][2].append(line[2:].strip())
            elif found and line.startswith("  ") and found[-1][2]:
                found[-1][2][-1] += " " + line.strip()
    return found


def wrapped(text, width, first, rest):
    lines, line = [], first
    for word in text.split():
        if len(line) + len(word) + 1 > width and line.strip() not in ("", first.strip()):
            lines.append(line.rstrip())
            line = rest
        line += word + " "
    lines.append(line.rstrip())
    return "\n".join(lines)


def changelog(found, maintainer):
    entries = []
    for version, date, items in found:
        when = datetime.datetime.combine(date, datetime.time(12), datetime.timezone.utc)
        body = "\n".join(wrapped(item, 80, "  * ", "    ") for item in items)
        entries.append(f"orvane ({version}) stable; urgency=medium\n\n{body}\n\n"
                       f" -- {maintainer}  {when.strftime('%a, %d %b %Y %H:%M:%S +0000')}\n")
    return "\n".join(entries)


def metainfo(found):
    out = ["<releases>"]
    for version, date, items in found:
        out.append(f'    <release version="{version}" date="{date.isoformat()}">')
        out.append("      <description>")
        out.append("        <ul>")
        out.extend(f"          <li>{escape(item)}</li>" for item in items)
        out.append("        </ul>")
        out.append("      </description>")
        out.append("    </release>")
    out.append("  </releases>")
    return "\n".join(out)


def main():
    kind, source, version, extra, output = sys.argv[1:6]
    found = releases(source)
    if not found or found[0][0] != version:
        newest = found[0][0] if found else "none"
        sys.exit(f"changes.py: {source} begins with release {newest}, not {version}: "
                 "add the release to the change list")
    if kind == "changelog":
        text = changelog(found, extra)
    else:
        with open(extra, encoding="utf-8") as f:
            text = f.read().replace("@RELEASES@", metainfo(found))
    with open(output, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
