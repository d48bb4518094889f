#!/usr/bin/env bash
# Builds the Debian package in build/release, checks its desktop entry and AppStream
# metainfo, unpacks it into a temporary root and runs mdrE5cli --version from there.
# The package ends up as build/release/mdre5_<version>_amd64.deb.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMDR_BUILD_TESTS=OFF
cmake --build "$build" --target package
deb="$(ls -t "$build"/mdre5_*_amd64.deb | head -n 1)"
echo "package: $deb"
unpacked="$(mktemp -d)"
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
desktop-file-validate "$unpacked"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$unpacked"/usr/share/metainfo/*.metainfo.xml
for file in usr/bin/mdrE5 usr/bin/mdrE5cli-print.so usr/share/man/man1/mdrE5cli.1.gz usr/share/icons/hicolor/scalable/apps/mdrE5.svg \
  usr/share/doc/mdre5/manual/index.html; do
  [ -e "$unpacked/$file" ] || { echo "missing in the package: $file" >&2; exit 1; }
done
dpkg-deb -f "$deb" Depends | grep -q 'fonts-ipaexfont' || { echo "the package does not depend on fonts-ipaexfont" >&2; exit 1; }
"$unpacked/usr/bin/mdrE5cli" --version
# The print module is found beside the installed tool: a report printed from the unpacked tree.
folder="$unpacked/books"
"$unpacked/usr/bin/mdrE5cli" --program-dir "$folder" init >/dev/null
"$unpacked/usr/bin/mdrE5cli" --program-dir "$folder" unit add 0 "令和7年度" "data/2025" >/dev/null
"$unpacked/usr/bin/mdrE5cli" --program-dir "$folder" unit setup 0 --fiscal-start 2025-01-01 --tax-mode 0 >/dev/null
"$unpacked/usr/bin/mdrE5cli" --program-dir "$folder" chart load 0 0 >/dev/null
"$unpacked/usr/bin/mdrE5cli" --program-dir "$folder" print accounts 0 --pdf "$folder/accounts.pdf" >/dev/null
[ "$(head -c 4 "$folder/accounts.pdf")" = "%PDF" ] || { echo "the installed tool printed no PDF" >&2; exit 1; }
