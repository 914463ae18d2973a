#!/bin/sh
# Builds the program for users (Release, no sanitizers) in a tree of its own,
# makes the Debian package with CPack, lists it, extracts it into a fresh
# folder, runs the extracted program with --version, and has lintian check
# the package: no errors (its warnings are printed).
#   package_test.sh SOURCE-DIR TREE-DIR VERSION [COMPILER-LAUNCHER]
set -eu
source=$1 tree=$2 version=$3 launcher=${4:-}
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake -S "$source" -B "$tree" -DCMAKE_BUILD_TYPE=Release -DSONGHUO_SANITIZE=OFF \
    -DSONGHUO_TESTS=OFF -DSONGHUO_BENCH=OFF -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" >/dev/null
cmake --build "$tree" -j2 >/dev/null
deb="$tree/songhuo_${version}_$(dpkg --print-architecture).deb"
rm -f "$deb"
(cd "$tree" && cpack -G DEB >/dev/null) || fail "cpack"
[ -f "$deb" ] || fail "no $deb"

dpkg-deb --info "$deb"
contents=$(dpkg-deb --contents "$deb")
echo "$contents"
[ "$(dpkg-deb -f "$deb" Package Version | tr '\n' ' ')" = "Package: songhuo Version: $version " ] ||
    fail "package name or version"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "no dependency on Qt found by shlibdeps"
for path in usr/bin/songhuo usr/share/applications/io.github.songhuo.Songhuo.desktop \
    usr/share/metainfo/io.github.songhuo.Songhuo.metainfo.xml \
    usr/share/icons/hicolor/256x256/apps/io.github.songhuo.Songhuo.png; do
    echo "$contents" | grep -q " \./$path\$" || fail "no /$path in the package"
done

extract=$(mktemp -d)
trap 'rm -rf "$extract"' EXIT
dpkg-deb -x "$deb" "$extract"
answer=$("$extract/usr/bin/songhuo" --version) || fail "--version ended with $?"
[ "$answer" = "送货明细 · Delivery details $version" ] || fail "--version said: $answer"

lintian --fail-on error --display-info "$deb" || fail "lintian found errors"
echo "package $(basename "$deb") checked"
