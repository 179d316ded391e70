# update_loop_e2e.py: a whole release and update on a private desktop. tools/release.sh builds
# the Debian package, signs it with a key made for this run and writes the signed feed; a local
# HTTP server serves both; Orvane's update checker (update-loop), comparing with an older build,
# finds the release, downloads and verifies it, saves it in Downloads and hands it to the
# desktop's package installer. A tampered package is refused and nothing is left in Downloads.
# The package itself is checked unpacked into a scratch root: its files and its dependencies. The
# packaged orvane, against a feed that announces a newer release, shows it from its tray menu's
# "Check for Updates…" and downloads it from the updates card.
#
#   python3 update_loop_e2e.py <source dir> <update-loop> <release-feed> <package build dir>
#                              <artifact dir>
import functools
import hashlib
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest
from pathlib import Path

ROOT, UPDATE_LOOP, RELEASE_FEED, PACKAGE_BUILD, ARTIFACTS = sys.argv[1:6]
sys.path.insert(0, str(Path(ROOT) / "tools"))

from orvane_session import Session, wait_until  # noqa: E402

PACKAGE_TYPE = "application/vnd.debian.binary-package"


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def run(*args, env=None, timeout=120):
    return subprocess.run([str(a) for a in args], capture_output=True, text=True, env=env,
                          timeout=timeout)


class Release:
    """One release made by tools/release.sh, served from a local HTTP server."""

    def __init__(self):
        self.folder = Path(tempfile.mkdtemp(prefix="orvane-release."))
        self.site = self.folder / "site" / "updates"
        self.site.mkdir(parents=True)
        handler = functools.partial(QuietHandler, directory=str(self.folder / "site"))
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/updates/"
        self.key = key = self.folder / "secret.key"
        made = run(RELEASE_FEED, "keygen", key)
        assert made.returncode == 0, made.stderr
        self.public_key = made.stdout.strip()
        # A full optimised build when the package build folder is new; then only what the key
        # and the addresses change.
        self.output = run("bash", Path(ROOT) / "tools/release.sh", "--key", key, "--url", self.url,
                          "--out", self.site, "--build-dir", PACKAGE_BUILD, timeout=1500)
        packages = list(self.site.glob("Orvane-*-*.deb"))
        self.package = packages[0] if len(packages) == 1 else None
        # Unpacked into a scratch root, whose programs the tests on the desktop run.
        self.root = self.folder / "root"
        self.unpacked = run("dpkg-deb", "-x", self.package, self.root) if self.package else None

    def announce_newer(self):
        """Rewrites the signed feed so that it announces this release's package as the next
        version and build; returns that version, and the feed as it was."""
        feed = self.site / "appcast.xml"
        original = feed.read_text()
        version = self.package.stem.split("-")[1]
        major, minor, patch = (int(n) for n in version.split("."))
        newer = f"{major}.{minor}.{patch + 1}"
        signature = run(RELEASE_FEED, "sign", self.key, self.package)
        assert signature.returncode == 0, signature.stderr
        document = self.folder / "newer.xml"
        document.write_text(
            '<?xml version="1.0" encoding="utf-8"?>\n'
            '<rss version="2.0" xmlns:sparkle="https://orvane.org/xml-namespaces/updates">\n'
            f"<channel><title>Orvane</title><item><title>Orvane {newer}</title>\n"
            f"<sparkle:version>{build_of(self.package) + 1}</sparkle:version>\n"
            f"<sparkle:shortVersionString>{newer}</sparkle:shortVersionString>\n"
            f'<enclosure url="{self.url}{self.package.name}" '
            f'length="{self.package.stat().st_size}" type="{PACKAGE_TYPE}" '
            f'sparkle:edSignature="{signature.stdout.strip()}"/>\n'
            "</item></channel></rss>\n")
        signed = run(RELEASE_FEED, "sign-feed", self.key, document)
        assert signed.returncode == 0, signed.stderr
        feed.write_text(signed.stdout)
        return newer, original

    def close(self):
        self.server.shutdown()
        self.server.server_close()
        shutil.rmtree(self.folder, ignore_errors=True)


RELEASE = None


def setUpModule():
    global RELEASE
    RELEASE = Release()


def tearDownModule():
    if RELEASE:
        RELEASE.close()


def build_of(package):
    return int(package.stem.rsplit("-", 1)[1])


class TheRelease(unittest.TestCase):
    def test_release_script_verifies_its_output(self):
        self.assertEqual(RELEASE.output.returncode, 0, RELEASE.output.stderr)
        self.assertIn("verifies", RELEASE.output.stdout)
        self.assertIsNotNone(RELEASE.package, "one Orvane-<version>-<build>.deb")
        feed = (RELEASE.site / "appcast.xml").read_text()
        self.assertIn(f'url="{RELEASE.url}{RELEASE.package.name}"', feed)
        self.assertIn(f'length="{RELEASE.package.stat().st_size}"', feed)

    def test_package_holds_what_a_user_needs_and_names_its_dependencies(self):
        depends = run("dpkg-deb", "-f", RELEASE.package, "Depends").stdout
        for needed in ("libqt6widgets6", "libqt6network6", "libsodium23", "libexpat1",
                       "libxcb1", "libxkbcommon-x11-0", "qt6-qpa-plugins", "xdg-utils"):
            self.assertIn(needed, depends)
        root = RELEASE.root
        self.assertEqual(RELEASE.unpacked.returncode, 0, RELEASE.unpacked.stderr)
        for path in ("usr/bin/orvane", "usr/libexec/orvane/shortcuts"):
            self.assertTrue(os.access(root / path, os.X_OK), path)
        self.assertEqual(sorted(p.name for p in (root / "usr/bin").iterdir()), ["orvane"])
        for path in ("usr/libexec/orvane/Orvane v1.shortcut",
                     "usr/share/applications/org.orvane.Orvane.desktop",
                     "usr/share/icons/hicolor/scalable/apps/org.orvane.Orvane.svg",
                     "usr/share/icons/hicolor/48x48/apps/org.orvane.Orvane.png",
                     "usr/share/metainfo/org.orvane.Orvane.metainfo.xml",
                     "usr/share/dbus-1/services/org.orvane.Orvane.service",
                     "usr/share/man/man1/orvane.1.gz",
                     "usr/share/bash-completion/completions/orvane",
                     "usr/share/doc/orvane/copyright", "usr/share/doc/orvane/changelog.gz"):
            self.assertTrue((root / path).is_file(), path)
        service = (root / "usr/share/dbus-1/services/org.orvane.Orvane.service").read_text()
        self.assertIn("\nExec=/usr/bin/orvane\n", service)
        plain = {k: v for k, v in os.environ.items() if k != "MAN_KEEP_FORMATTING"}
        page = run("man", "-l", root / "usr/share/man/man1/orvane.1.gz",
                   env=dict(plain, MANWIDTH="80"))
        self.assertEqual(page.returncode, 0, page.stderr)
        self.assertIn("EXIT STATUS", page.stdout)
        entry = root / "usr/share/applications/org.orvane.Orvane.desktop"
        valid = run("desktop-file-validate", entry)
        self.assertEqual(valid.returncode, 0, valid.stdout)
        self.assertIn("Exec=orvane\n", entry.read_text())
        home = RELEASE.folder / "shortcuts-home"
        listed = run(root / "usr/libexec/orvane/shortcuts", "list", "--show-identifiers",
                     env=dict(os.environ, XDG_DATA_HOME=str(home)))
        self.assertEqual(listed.returncode, 0, listed.stderr)


    def test_lintian_reports_no_error_and_no_warning(self):
        checked = run("lintian", "--no-tag-display-limit", RELEASE.package, timeout=900)
        reported = [line for line in checked.stdout.splitlines() if line[:2] in ("E:", "W:")]
        self.assertEqual(reported, [], checked.stdout + checked.stderr)


class OnTheDesktop(unittest.TestCase):
    """A private desktop with a Downloads folder, for the unpacked package's programs; with a
    tray when TRAY is set."""

    TRAY = False

    def setUp(self):
        self.assertIsNotNone(RELEASE.package, RELEASE.output.stderr)
        self.session = Session(ROOT, RELEASE.root / "usr/bin/orvane",
                               RELEASE.root / "usr/libexec/orvane/shortcuts", tray=self.TRAY)
        env = self.session.env
        # A desktop xdg-open does not know, without a session bus: xdg-open and xdg-mime read
        # the defaults below, and no file manager answers on D-Bus.
        for name in ("XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                     "GNOME_DESKTOP_SESSION_ID", "XDG_DATA_DIRS", "BROWSER"):
            env.pop(name, None)
        env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=/nonexistent"
        home = self.session.home
        self.downloads = home / "Downloads"
        (home / "config" / "user-dirs.dirs").write_text('XDG_DOWNLOAD_DIR="$HOME/Downloads"\n')
        self.installed = home / "installer.log"

    def tearDown(self):
        self.session.close()

    def install_package_installer(self):
        """A desktop entry that opens Debian packages by default and logs what it was given."""
        home = self.session.home
        script = home / "package-installer"
        script.write_text(f'#!/bin/sh\nsha256sum "$1" >>"{self.installed}"\n')
        script.chmod(0o755)
        applications = home / "data" / "applications"
        applications.mkdir(parents=True, exist_ok=True)
        (applications / "test-installer.desktop").write_text(
            "[Desktop Entry]\nType=Application\nName=Installer\n"
            f"Exec={script} %f\nMimeType={PACKAGE_TYPE};\n")
        (home / "config" / "mimeapps.list").write_text(
            f"[Default Applications]\n{PACKAGE_TYPE}=test-installer.desktop\n")

    def assert_opened_once(self, saved):
        """The saved package is the release, byte for byte, and the installer was given it."""
        self.assertEqual(saved.read_bytes(), RELEASE.package.read_bytes(), "byte-identical")
        digest = hashlib.sha256(saved.read_bytes()).hexdigest()
        logged = wait_until("the installer", lambda: self.installed.exists() and
                            self.installed.read_text())
        self.assertEqual(logged, f"{digest}  {saved}\n")


class TheUpdate(OnTheDesktop):
    def update(self, running_build):
        out = run(UPDATE_LOOP, RELEASE.url + "appcast.xml", RELEASE.url + "Orvane.deb",
                  RELEASE.public_key, running_build, env=self.session.env, timeout=180)
        self.assertEqual(out.returncode, 0, out.stderr)
        return out.stdout.splitlines()

    def test_an_older_orvane_finds_downloads_verifies_and_opens_the_release(self):
        self.install_package_installer()
        build = build_of(RELEASE.package)
        version = RELEASE.package.stem.split("-")[1]
        self.assertEqual(self.update(build - 1),
                         ["checking", f"available {version}", "downloading", "downloaded"])
        self.assert_opened_once(self.downloads / RELEASE.package.name)
        # The same build again is nothing newer.
        self.assertEqual(self.update(build), ["checking", "upToDate"])

    def test_a_package_nothing_opens_stays_in_downloads_and_the_failure_names_it(self):
        lines = self.update(build_of(RELEASE.package) - 1)
        self.assertEqual(lines[-1], f"openFailed {self.downloads}")
        self.assertTrue((self.downloads / RELEASE.package.name).is_file())

    def test_the_packaged_orvane_starts_and_stops(self):
        orvane = self.session.start_orvane()
        self.assertEqual(len(self.session.layouts()), 4, "it wrote the initial layouts")
        text = wait_until("the message on standard error", self.session.orvane_stderr)
        self.assertIn("Ctrl+Alt+←", text)
        self.assertIsNone(orvane.poll())
        self.assertEqual(self.session.stop_orvane(), 0)

    def test_a_tampered_package_is_refused_and_nothing_is_left(self):
        self.install_package_installer()
        original = RELEASE.package.read_bytes()
        tampered = bytearray(original)
        tampered[len(tampered) // 2] ^= 0x01
        try:
            RELEASE.package.write_bytes(bytes(tampered))
            lines = self.update(build_of(RELEASE.package) - 1)
        finally:
            RELEASE.package.write_bytes(original)
        self.assertEqual(lines[-2:], ["downloading", "downloadFailed"])
        left = list(self.downloads.iterdir()) if self.downloads.exists() else []
        self.assertEqual(left, [])
        self.assertFalse(self.installed.exists(), "nothing was opened")


class TheTrayMenu(OnTheDesktop):
    TRAY = True

    def shown_panel_height(self):
        """The height of the panel while it is shown; 0 while it is not."""
        found = self.session.panel_window()
        return found[1][3] if found else 0

    def panel_height(self):
        """Opens the panel, reads its height and closes it again."""
        session = self.session
        session.click_tray_icon()
        height = wait_until("the panel", self.shown_panel_height)
        session.press("Escape")
        wait_until("the panel to close", lambda: session.panel_window() is None)
        return height

    def confirmation(self):
        return self.session.run("xdotool", "search", "--onlyvisible", "--name",
                                "^Check for updates\\?$", check=False).strip()

    def test_check_for_updates_shows_the_newer_version_and_downloads_it(self):
        self.install_package_installer()
        newer, original = RELEASE.announce_newer()
        try:
            session = self.session
            orvane = session.start_orvane()
            window = wait_until("the welcome page", session.main_window, timeout=20)
            before = self.panel_height()

            # The tray menu's second item, "Check for Updates…", then the confirmation's
            # default button, "Check Now".
            session.click_tray_icon(button=3)
            wait_until("the menu", lambda: len(session.run(
                "xdotool", "search", "--onlyvisible", "--classname", "orvane",
                check=False).split()) >= 3)
            session.press("Down", "Down", "Return")
            wait_until("the confirmation", self.confirmation, 20)
            session.screenshot(Path(ARTIFACTS) / "e2e-updates-confirmation.png")
            session.press("Return")
            wait_until("the confirmation to close", lambda: not self.confirmation())

            # The panel gains its line "Version <newer> is available" once the check has found
            # the release, as the updates card does.
            session.click_tray_icon()
            wait_until("the panel's notice of the newer version",
                       lambda: self.shown_panel_height() > before, 60)
            session.screenshot(Path(ARTIFACTS) / f"e2e-updates-available-{newer}.png")
            session.press("Escape")
            wait_until("the panel to close", lambda: session.panel_window() is None)

            # The updates card's controls come last on the general page (Download, Check for
            # Updates… and the switch), so three steps back from the page's start reach Download.
            session.activate(window)
            session.press("shift+Tab", "shift+Tab", "shift+Tab", "space")
            saved = self.downloads / RELEASE.package.name
            wait_until("the download", saved.exists, 60)
            self.assert_opened_once(saved)
            session.screenshot(Path(ARTIFACTS) / "e2e-updates-downloaded.png")
            self.assertIsNone(orvane.poll())
            self.assertEqual(session.stop_orvane(), 0)
        finally:
            (RELEASE.site / "appcast.xml").write_text(original)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
