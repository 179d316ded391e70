# update_loop_e2e.py: a whole release and update on a private desktop. tools/release.sh builds
# the Debian package, signs it with a key made for this run and writes the signed feed; a local
# HTTP server serves both; Orvane's update checker (update-loop), comparing with an older build,
# finds the release, downloads and verifies it, saves it in Downloads and hands it to the
# desktop's package installer. A tampered package is refused and nothing is left in Downloads.
# The package itself is checked unpacked into a scratch root: its files and its dependencies.
#
#   python3 update_loop_e2e.py <source dir> <update-loop> <release-feed> <package build dir>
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

ROOT, UPDATE_LOOP, RELEASE_FEED, PACKAGE_BUILD = sys.argv[1:5]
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
        key = self.folder / "secret.key"
        made = run(RELEASE_FEED, "keygen", key)
        assert made.returncode == 0, made.stderr
        self.public_key = made.stdout.strip()
        # A full optimised build when the package build folder is new; then only what the key
        # and the addresses change.
        self.output = run("bash", Path(ROOT) / "tools/release.sh", "--key", key, "--url", self.url,
                          "--out", self.site, "--build-dir", PACKAGE_BUILD, timeout=1500)
        packages = list(self.site.glob("Orvane-*-*.deb"))
        self.package = packages[0] if len(packages) == 1 else None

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
        root = RELEASE.folder / "root"
        unpacked = run("dpkg-deb", "-x", RELEASE.package, root)
        self.assertEqual(unpacked.returncode, 0, unpacked.stderr)
        for path in ("usr/bin/orvane", "usr/bin/shortcuts"):
            self.assertTrue(os.access(root / path, os.X_OK), path)
        for path in ("usr/bin/Orvane v1.shortcut",
                     "usr/share/applications/org.orvane.Orvane.desktop",
                     "usr/share/icons/hicolor/scalable/apps/org.orvane.Orvane.svg"):
            self.assertTrue((root / path).is_file(), path)
        entry = root / "usr/share/applications/org.orvane.Orvane.desktop"
        valid = run("desktop-file-validate", entry)
        self.assertEqual(valid.returncode, 0, valid.stdout)
        self.assertIn("Exec=orvane\n", entry.read_text())
        home = RELEASE.folder / "shortcuts-home"
        listed = run(root / "usr/bin/shortcuts", "list", "--show-identifiers",
                     env=dict(os.environ, XDG_DATA_HOME=str(home)))
        self.assertEqual(listed.returncode, 0, listed.stderr)


class TheUpdate(unittest.TestCase):
    def setUp(self):
        self.assertIsNotNone(RELEASE.package, RELEASE.output.stderr)
        self.session = Session(ROOT, Path(RELEASE.folder / "root/usr/bin/orvane"),
                               Path(RELEASE.folder / "root/usr/bin/shortcuts"), tray=False)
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
        saved = self.downloads / RELEASE.package.name
        self.assertEqual(saved.read_bytes(), RELEASE.package.read_bytes(), "byte-identical")
        digest = hashlib.sha256(saved.read_bytes()).hexdigest()
        logged = wait_until("the installer", lambda: self.installed.exists() and
                            self.installed.read_text())
        self.assertEqual(logged, f"{digest}  {saved}\n")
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


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
