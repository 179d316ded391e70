#!/usr/bin/env bash
# release.sh: builds the Debian package, signs it with the maker's secret key, writes the signed
# update feed that announces it, and checks both with the feed reader Orvane itself uses before
# it reports success.
#
#   bash tools/release.sh --key <secret key file> --url <download folder address>
#        [--feed-url <feed address>] [--minimum-system <kernel version>] [--out <folder>]
#        [--build-dir <folder>]
#
# --url is the https folder the package is downloaded from, ending in "/"; the feed address
# defaults to appcast.xml in it, and the screenshots the package's metadata names are published
# in its screenshots/ folder. The package's Orvane is built with those addresses and with the
# public key of --key, so it verifies the next release signed with the same key. --out (default
# build/release-out) receives Orvane-<version>-<build>.deb, appcast.xml and screenshots/, to be
# published together in that folder. The secret key file is one line of base64 (release-feed keygen makes
# one) readable by its owner only; it is read from where it is and never copied.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    sed -n '6,8p' "$0" >&2
    exit 2
}

key="" url="" feed_url="" minimum_system="" out="build/release-out" build="build/package"
while [ $# -gt 0 ]; do
    case "$1" in
        --key) key=${2:?}; shift 2 ;;
        --url) url=${2:?}; shift 2 ;;
        --feed-url) feed_url=${2:?}; shift 2 ;;
        --minimum-system) minimum_system=${2:?}; shift 2 ;;
        --out) out=${2:?}; shift 2 ;;
        --build-dir) build=${2:?}; shift 2 ;;
        *) usage ;;
    esac
done
[ -n "$key" ] && [ -n "$url" ] || usage
[ -n "$feed_url" ] || feed_url="${url}appcast.xml"

fail() {
    echo "release.sh: $*" >&2
    exit 1
}
# Releases are fetched over https; plain http only from this machine, for a local test server.
for address in "$url" "$feed_url"; do
    case "$address" in
        https://*|http://127.0.0.1:*|http://localhost:*) ;;
        *) fail "$address is not an https address" ;;
    esac
    case "$address" in
        *[\"\<\>\&\ ]*) fail "$address holds a character an address may not hold" ;;
    esac
done
case "$url" in */) ;; *) fail "--url must be a folder address ending in /" ;; esac
[ -f "$key" ] || fail "$key: no such secret key file"
if [ -n "$minimum_system" ] && ! [[ "$minimum_system" =~ ^[0-9]+(\.[0-9]+)*$ ]]; then
    fail "--minimum-system must be a version such as 6.1"
fi

jobs=${JOBS:-$(nproc)}
configure() {
    cmake --preset package -B "$build" "$@" >/dev/null
}

# The signing program first, to learn the build's public key from the secret key.
configure
cmake --build "$build" --target release-feed -j "$jobs" >/dev/null
release_feed="$build/updates/signing/release-feed"
public_key=$("$release_feed" public-key "$key")

echo "== building the package"
configure -DORVANE_UPDATE_PUBLIC_KEY="$public_key" -DORVANE_UPDATE_FEED_URL="$feed_url" \
    -DORVANE_UPDATE_DOWNLOAD_URL="${url}Orvane.deb"
cmake --build "$build" -j "$jobs"
rm -f "$build"/orvane_*.deb
cmake --build "$build" --target package >/dev/null

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
IFS=. read -r major minor patch <<<"$version"
build_number=$((major * 1000000 + minor * 1000 + patch))
packages=("$build"/orvane_"$version"_*.deb)
[ -f "${packages[0]}" ] || fail "CPack made no package in $build"

mkdir -p "$out"
name="Orvane-$version-$build_number.deb"
cp "${packages[0]}" "$out/$name"
signature=$("$release_feed" sign "$key" "$out/$name")
length=$(stat -c %s "$out/$name")

document=$(mktemp)
trap 'rm -f "$document"' EXIT
{
    echo '<?xml version="1.0" encoding="utf-8"?>'
    echo '<rss version="2.0" xmlns:sparkle="https://orvane.org/xml-namespaces/updates">'
    echo '<channel>'
    echo '<title>Orvane</title>'
    echo '<item>'
    echo "<title>Orvane $version</title>"
    echo "<pubDate>$(LC_ALL=C date -u '+%a, %d %b %Y %H:%M:%S +0000')</pubDate>"
    echo "<sparkle:version>$build_number</sparkle:version>"
    echo "<sparkle:shortVersionString>$version</sparkle:shortVersionString>"
    if [ -n "$minimum_system" ]; then
        echo "<sparkle:minimumSystemVersion>$minimum_system</sparkle:minimumSystemVersion>"
    fi
    echo "<enclosure url=\"$url$name\" length=\"$length\" type=\"application/vnd.debian.binary-package\" sparkle:edSignature=\"$signature\"/>"
    echo '</item>'
    echo '</channel>'
    echo '</rss>'
} >"$document"
"$release_feed" sign-feed "$key" "$document" >"$out/appcast.xml.new"
mv "$out/appcast.xml.new" "$out/appcast.xml"

# The screenshots the package's AppStream metadata names, in screenshots/ beside the package.
mkdir -p "$out/screenshots"
cp docs/panel.png docs/main-window.png "$out/screenshots/"

# The feed and the package as Orvane will read them, or no release.
"$release_feed" verify "$out/appcast.xml" "$public_key" "$out/$name" "$url"
echo "Released Orvane $version (build $build_number): publish $out/$name," \
    "$out/appcast.xml and $out/screenshots/ at $url"
