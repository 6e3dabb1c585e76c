#!/usr/bin/env bash
# Builds the Debian package from a Release build of its own, unpacks it into a scratch root,
# runs the installed programs from there and checks the package and its files with the
# validators and lintian. Exits non-zero on the first fault.
set -euo pipefail
SOURCE=$1
BUILD=$2
LOG="$BUILD.log"

step() { echo "-- $*"; }
quiet() { "$@" >>"$LOG" 2>&1 || { tail -n 40 "$LOG"; echo "FAILED: $*" >&2; exit 1; }; }

: >"$LOG"
step "Release build in $BUILD"
quiet cmake -S "$SOURCE" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DMORVANE_BUILD_TESTS=OFF \
    -DMORVANE_SANITIZE=OFF -DMORVANE_BUILD_BENCHMARKS=OFF -DMORVANE_WERROR=ON
quiet cmake --build "$BUILD" -j 6
rm -f "$BUILD"/morvane_*.deb
step "cpack -G DEB"
(cd "$BUILD" && quiet cpack -G DEB)
deb=$(ls "$BUILD"/morvane_*.deb)
echo "$deb"

ROOT=$(mktemp -d)
trap 'rm -rf "$ROOT"' EXIT
dpkg -x "$deb" "$ROOT"

step "the installed programs"
"$ROOT/usr/bin/morvane-cli" --version | grep -Ex 'morvane-cli [0-9]+\.[0-9]+\.[0-9]+'
# No display: the version is answered before the window system is needed.
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$ROOT/usr/bin/morvane" --version |
    grep -Ex 'morvane [0-9]+\.[0-9]+\.[0-9]+'
test -x "$ROOT/usr/bin/morvane-tabs-designer"

step "the installed files"
for f in usr/share/applications/org.morvane.Morvane.desktop \
    usr/share/metainfo/org.morvane.Morvane.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/org.morvane.Morvane.svg \
    usr/share/icons/hicolor/48x48/apps/org.morvane.Morvane.png \
    usr/share/icons/hicolor/256x256/apps/org.morvane.Morvane.png \
    usr/share/man/man1/morvane.1.gz usr/share/man/man1/morvane-cli.1.gz \
    usr/share/man/man1/morvane-tabs-designer.1.gz \
    usr/share/doc/morvane/README.txt usr/share/doc/morvane/copyright; do
    test -s "$ROOT/$f" || { echo "missing: /$f" >&2; exit 1; }
done
for page in "$ROOT"/usr/share/man/man1/*.gz; do
    # groff's warnings, such as an unknown macro, count as faults.
    if zcat "$page" | groff -man -Tutf8 -ww -z 2>&1 | grep .; then
        echo "manual page with faults: $page" >&2
        exit 1
    fi
done

step "dependencies"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
grep -q 'libqt6widgets6' <<<"$depends"

step "desktop-file-validate"
desktop-file-validate "$ROOT/usr/share/applications/org.morvane.Morvane.desktop"
step "appstreamcli validate"
appstreamcli validate --no-net --pedantic "$ROOT/usr/share/metainfo/org.morvane.Morvane.metainfo.xml"
step "lintian"
lintian --fail-on error "$deb"
step "package ok"
