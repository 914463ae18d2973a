#!/bin/sh
# Builds the program for users (Release, no sanitizers, Debian's hardening
# flags, as the README builds it) in a tree of its own, makes the Debian
# package with CPack, lists it, extracts it into a fresh folder, runs the
# extracted program with --version, has hardening-check find every
# protection in it, and has lintian check the package: no errors and no
# hardening tags (its warnings are printed).
#   package_test.sh SOURCE-DIR TREE-DIR VERSION [COMPILER-LAUNCHER]
set -eu
source=$1 tree=$2 version=$3 launcher=${4:-}
fail() { echo "FAIL: $*" >&2; exit 1; }

# Stack protector, _FORTIFY_SOURCE, format-security, full RELRO, immediate
# binding; PIE is the compiler's default.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S "$source" -B "$tree" -DCMAKE_BUILD_TYPE=Release -DSONGHUO_SANITIZE=OFF \
    -DSONGHUO_TESTS=OFF -DSONGHUO_BENCH=OFF -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
# The build users make: a warning in our code fails it, as in every build.
cmake --build "$tree" -j2 >"$tree/build.log" 2>&1 || { cat "$tree/build.log"; fail "build"; }
if grep -a "$(cd "$source" && pwd)/\(src\|tests\|bench\)/.*warning:" "$tree/build.log"; then
    fail "warnings in the Release build with Debian's flags (the whole output is in $tree/build.log)"
fi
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

dpkg-deb -f "$deb" Depends | grep -q 'qt6-translations-l10n' || fail "no dependency on Qt's translations"

# hardening-check says yes to each protection the flags ask for: PIE, stack
# protector, fortified functions, read-only relocations, immediate binding.
# Debian 12's flags do not ask for control flow protection (-fcf-protection).
checked=$(hardening-check --nocfprotection "$extract/usr/bin/songhuo") || { echo "$checked"; fail "hardening-check"; }
echo "$checked"
for protection in "Position Independent Executable" "Stack protected" "Fortify Source functions" \
    "Read-only relocations" "Immediate binding"; do
    echo "$checked" | grep -q "^ $protection: yes" || fail "hardening-check: $protection is not yes"
done

findings=$(lintian --fail-on error --display-info "$deb") || { echo "$findings"; fail "lintian found errors"; }
echo "$findings"
if echo "$findings" | grep -q 'hardening-'; then fail "lintian: the program is not hardened"; fi
echo "package $(basename "$deb") checked"
