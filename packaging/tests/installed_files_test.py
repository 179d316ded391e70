# installed_files_test.py: what `cmake --install` puts where a desktop, a software centre, man
# and the shells look: the AppStream metadata and the desktop entry validate, the manual page
# formats without a warning, the shell completions offer the commands and, after `run`, the
# running Orvane's layout names as `orvane list` prints them.
#
#   python3 installed_files_test.py <build dir>
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

BUILD = Path(sys.argv[1])
ROOT = None  # the installed tree, made once

# What the stand-in `orvane list` prints: names with spaces, quotes and a shell's specials.
LAYOUTS = ["Left Half", "Left Third", 'Say "hi" $HOME', "Right Half"]


def run(*args, env=None, timeout=120, stdin=None):
    return subprocess.run([str(a) for a in args], capture_output=True, text=True, env=env,
                          timeout=timeout, input=stdin)


def setUpModule():
    global ROOT
    ROOT = Path(tempfile.mkdtemp(prefix="orvane-installed."))
    installed = run("cmake", "--install", BUILD, "--prefix", "/usr",
                    env=dict(os.environ, DESTDIR=str(ROOT)))
    assert installed.returncode == 0, installed.stdout + installed.stderr
    ROOT = ROOT / "usr"


def tearDownModule():
    shutil.rmtree(ROOT.parent, ignore_errors=True)


def stand_in_orvane(folder):
    """An `orvane` whose `list` prints LAYOUTS as the running Orvane would; returns its PATH."""
    lines = "".join(f"{name}\tCtrl+Alt+{i}\t{i:08d}-0000-4000-8000-000000000000\n"
                    for i, name in enumerate(LAYOUTS))
    (folder / "layouts.txt").write_text(lines)
    script = folder / "orvane"
    script.write_text(f'#!/bin/sh\n[ "$1" = list ] && exec cat "{folder}/layouts.txt"\nexit 2\n')
    script.chmod(0o755)
    return f"{folder}:{os.environ['PATH']}"


class TheMetadata(unittest.TestCase):
    def test_appstream_validates_with_no_error_or_warning(self):
        metainfo = ROOT / "share/metainfo/org.orvane.Orvane.metainfo.xml"
        for args in (["validate", "--no-net", metainfo], ["validate-tree", "--no-net", ROOT.parent]):
            checked = run("appstreamcli", *args)
            self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
            reported = [line for line in checked.stdout.splitlines() if line[:2] in ("E:", "W:")]
            self.assertEqual(reported, [], checked.stdout)
        text = metainfo.read_text()
        self.assertIn('<launchable type="desktop-id">org.orvane.Orvane.desktop</launchable>', text)
        self.assertIn("screenshots/panel.png</image>", text)

    def test_the_desktop_entry_validates_and_every_icon_size_is_there(self):
        entry = ROOT / "share/applications/org.orvane.Orvane.desktop"
        checked = run("desktop-file-validate", entry)
        self.assertEqual(checked.returncode, 0, checked.stdout)
        for size in (16, 24, 32, 48, 64, 128, 256):
            png = ROOT / f"share/icons/hicolor/{size}x{size}/apps/org.orvane.Orvane.png"
            header = png.read_bytes()[:24]
            self.assertEqual(header[:8], b"\x89PNG\r\n\x1a\n", png)
            self.assertEqual((int.from_bytes(header[16:20], "big"),
                              int.from_bytes(header[20:24], "big")), (size, size), png)

    def test_the_manual_page_formats_cleanly_and_says_what_help_says(self):
        page = ROOT / "share/man/man1/orvane.1.gz"
        # As lintian formats it: groff's warnings on standard error.
        formatted = run("man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", page,
                        env=dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80"))
        self.assertEqual(formatted.returncode, 0, formatted.stderr)
        self.assertEqual(formatted.stderr, "")
        plain = {k: v for k, v in os.environ.items() if k != "MAN_KEEP_FORMATTING"}
        shown = run("man", "-l", page, env=dict(plain, LC_ALL="C.UTF-8", MANWIDTH="200")).stdout
        help_text = run(BUILD / "app/orvane", "--help",
                        env=dict(os.environ, LANGUAGE="en", LC_ALL="C.UTF-8",
                                 XDG_CONFIG_HOME=str(ROOT.parent / "config"))).stdout
        # Every heading of the help is a section of the page, every item one of its entries.
        headings = [line[:-1].upper() for line in help_text.splitlines()
                    if line.endswith(":") and not line.startswith(" ")]
        items = [line.strip().split("  ")[0] for line in help_text.splitlines()
                 if line.startswith("  ") and not line.startswith("   ")]
        self.assertIn("EXIT STATUS", headings)
        self.assertIn("--version", items)
        for text in headings + items:
            self.assertIn(f"\n{text}", shown.replace("\n       ", "\n"))


class TheCompletions(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp(prefix="orvane-completion."))
        self.path = stand_in_orvane(self.folder)

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def bash(self, *words):
        """COMPREPLY for the command line `words`, the last one being completed."""
        script = (f'source "{ROOT}/share/bash-completion/completions/orvane"\n'
                  'COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _orvane\n'
                  'printf "%s\\n" "${COMPREPLY[@]}"\n')
        done = run("bash", "-c", script, "bash", *words, env=dict(os.environ, PATH=self.path))
        self.assertEqual(done.returncode, 0, done.stderr)
        return [line for line in done.stdout.split("\n") if line]

    def test_bash_offers_the_commands_and_the_layouts_after_run(self):
        self.assertEqual(self.bash("orvane", ""),
                         ["run", "undo", "grid", "settings", "list", "quit", "export", "import",
                          "--help", "--version"])
        self.assertEqual(self.bash("orvane", "--v"), ["--version"])
        self.assertEqual(self.bash("orvane", "run", ""), LAYOUTS)
        self.assertEqual(self.bash("orvane", "run", "Left"), ["Left Half", "Left Third"])
        # A word begun with a quote is completed inside it.
        self.assertEqual(self.bash("orvane", "run", '"Say'), ['Say "hi" $HOME'])
        self.assertEqual(self.bash("orvane", "run", "'Left H"), ["Left Half"])
        self.assertEqual(self.bash("orvane", "list", ""), [])
        # After export and import, files; and import's --replace.
        (self.folder / "backup one.json").write_text("{}")
        backup = str(self.folder / "backup one.json")
        self.assertEqual(self.bash("orvane", "export", str(self.folder / "backup")), [backup])
        self.assertEqual(self.bash("orvane", "import", "--rep"), ["--replace"])
        self.assertEqual(self.bash("orvane", "import", "--replace", str(self.folder / "b")),
                         [backup])

    def test_fish_offers_the_layouts_after_run(self):
        if not shutil.which("fish"):
            self.skipTest("fish is not installed (tools/install-deps.sh)")
        script = (f'source "{ROOT}/share/fish/vendor_completions.d/orvane.fish"\n'
                  'complete -C"orvane "; echo ==; complete -C"orvane run Le"; echo ==;'
                  'complete -C"orvane run Left\\ Half "')
        done = run("fish", "--no-config", "-c", script, env=dict(os.environ, PATH=self.path))
        self.assertEqual(done.returncode, 0, done.stderr)
        commands, layouts, after = done.stdout.split("==\n")
        self.assertEqual(sorted(line.split("\t")[0] for line in commands.splitlines()),
                         ["export", "grid", "import", "list", "quit", "run", "settings", "undo"])
        self.assertEqual(layouts.splitlines(), ["Left Half", "Left Third"])
        self.assertEqual(after, "")

    def test_zsh_reads_its_completion(self):
        if not shutil.which("zsh"):
            self.skipTest("zsh is not installed (tools/install-deps.sh)")
        checked = run("zsh", "-n", ROOT / "share/zsh/vendor-completions/_orvane")
        self.assertEqual(checked.returncode, 0, checked.stderr)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
