#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Orvane need.
# Idempotent and non-interactive; safe to run again at any time.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang-format
  # libFuzzer: clang 16 with libc++ (its <expected> works; clang 14 cannot use libstdc++'s)
  clang-16 libclang-rt-16-dev libc++-16-dev libc++abi-16-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # window system layer
  libxcb1-dev libxcb-randr0-dev libxcb-xkb-dev libxcb-keysyms1-dev libxcb-icccm4-dev
  libxcb-xinput-dev
  # the owner of a window that does not name its process (X-Resource)
  libxcb-res0-dev
  # the press-to-place benchmark sends its key events through XTEST
  libxcb-xtest0-dev
  # the grid overlay's picture of the desktop, through shared memory (MIT-SHM)
  libxcb-shm0-dev
  libxkbcommon-dev libxkbcommon-x11-dev nlohmann-json3-dev
  # the D-Bus layer of the window system (sd-bus)
  libsystemd-dev
  # updates
  libexpat1-dev libsodium-dev
  # application
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools linguist-qt6
  libgl-dev libvulkan-dev qt6-qpa-plugins fonts-dejavu-core xdg-utils
  # checks the autostart entry that "Open at login" writes
  desktop-file-utils
  # the package: icons drawn from the SVG, its checks (lintian, the AppStream validator, man), and
  # the shells whose completions the tests try
  librsvg2-bin lintian appstream man-db zsh fish
  # the update loop test: xdg-mime tells a package's type by its contents
  file
  # the desktop the x11 and end-to-end tests run on, and the tools that check it
  xvfb openbox xterm x11-apps x11-utils x11-xserver-utils xdotool tint2 imagemagick
  # a compositing manager, under which the grid overlay's end-to-end test checks translucency
  xcompmgr
  # a private session bus for the single-instance tests
  dbus-daemon dbus-bin
  # the desktop matrix: the window managers users run, a client-side decorated GTK 3 window
  # (Qt Linguist, from linguist-qt6 above, is the Qt one)
  xfwm4 kwin-x11 mutter fluxbox i3-wm gtk-3-examples wmctrl
  # the sway tests: headless sway 1.7 (with swaybar) and XWayland, a Wayland terminal, Qt's
  # Wayland platform, keys through the virtual keyboard, and screenshots of Wayland outputs
  sway xwayland foot qt6-wayland wtype grim
  python3
  # KDE Plasma on Wayland (tools/kwin-desktop.sh): KWin with its Breeze decorations, Xwayland,
  # Qt's Wayland platform, a layer-shell panel, gdbus to load scripts into KWin, kwin-input's
  # fake-input protocol, a GTK 4 client (gtk-4-examples, below), and GLib from Python for the
  # tests' tray host (tools/tray_host.py)
  kwin-wayland kwin-style-breeze xwayland qt6-wayland gtk-layer-shell-examples libglib2.0-bin
  plasma-wayland-protocols libwayland-dev python3-gi
  # GNOME on Wayland (tools/gnome-desktop.sh): a headless GNOME Shell with Xwayland, dconf to
  # write its settings before it starts (Xwayland is above), a GTK 4 client, D-Bus from Python for the key
  # presses the tests send through mutter's remote desktop interface, and ps (the harness watches
  # the shell's children)
  gnome-shell dconf-cli gtk-4-examples python3-dbus procps
  # gjs runs the extension's entry point for GNOME 45 and later as an ES module on stand-ins of
  # the shell's modules (GNOME 43 here cannot load it)
  gjs
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
  $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi
