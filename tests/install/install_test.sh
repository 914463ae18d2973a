#!/bin/sh
# Installs a build into a fresh prefix and checks the tree: exactly the
# expected files, a desktop entry and a metainfo file that their validators
# pass, an icon at every size, and an executable that answers --version.
#   install_test.sh BUILD-DIR VERSION APP-ID
set -eu
build=$1 version=$2 id=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

icons=""
for size in 16 22 24 32 48 64 128 256; do
    icons="$icons share/icons/hicolor/${size}x${size}/apps/$id.png"
done
expected=$(printf '%s\n' bin/songhuo share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
    share/man/man1/songhuo.1.gz share/doc/songhuo/copyright share/doc/songhuo/changelog.gz $icons | sort)
found=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
[ "$found" = "$expected" ] || fail "installed files differ:
$(printf '%s\n' "$expected" >"$prefix/.expected"; printf '%s\n' "$found" | diff "$prefix/.expected" - || true)"

desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --explain "$prefix/share/metainfo/$id.metainfo.xml" ||
    fail "appstreamcli validate"
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$id.metainfo.xml" ||
    fail "no release entry for $version"

for size in 16 22 24 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
    file -b "$icon" | grep -q "^PNG image data, $size x $size," || fail "icon $size: $(file -b "$icon")"
done

answer=$("$prefix/bin/songhuo" --version) || fail "--version ended with $?"
[ "$answer" = "送货明细 · Delivery details $version" ] || fail "--version said: $answer"
echo "installed tree complete: $(echo "$found" | wc -l) files"
