#!/bin/sh
# The Windows program's two packages, made by CPack from a Windows build:
# the zip holds songhuo.exe and 使用说明.txt and nothing else, the installer
# is a 64-bit Windows program, and songhuo.exe needs no DLL but Windows' own.
#   windows_packages_test.sh BUILD_DIR VERSION OBJDUMP
set -eu
build=$1 version=$2 objdump=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
cd "$build"
rm -f songhuo-*-windows-x64*.zip songhuo-*-windows-x64*-setup.exe
cpack -G "ZIP;NSIS" >cpack.log 2>&1 || { cat cpack.log; fail "cpack"; }
zip=songhuo-$version-windows-x64.zip setup=songhuo-$version-windows-x64-setup.exe
[ -f "$zip" ] || fail "no $zip"
[ -f "$setup" ] || fail "no $setup"
unzip -tq "$zip" >/dev/null || fail "$zip does not test whole"
listing=$(unzip -Z1 "$zip" | grep -v '/$' | sed 's|^[^/]*/||' | sort | tr '\n' ' ')
[ "$listing" = "songhuo.exe 使用说明.txt " ] || fail "$zip holds: $listing"
# A 64-bit installer, as the program is (and as Wine without its 32-bit
# part runs).
file "$setup" | grep -q 'PE32+ executable.*x86-64' || fail "$setup is no 64-bit Windows program: $(file "$setup")"
exe=$(find _CPack_Packages -name songhuo.exe -path '*ZIP*' | head -n 1)
[ -n "$exe" ] || fail "no songhuo.exe among CPack's files"
# Windows' own DLLs: the system's, the C runtime every Windows has, and the
# common controls of the manifest.
dlls=$("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'a-z' 'A-Z' | sort -u)
for dll in $dlls; do
    case "$dll" in
        KERNEL32.DLL|NTDLL.DLL|USER32.DLL|GDI32.DLL|ADVAPI32.DLL|SHELL32.DLL|OLE32.DLL|COMCTL32.DLL|COMDLG32.DLL|\
        WINSPOOL.DRV|WS2_32.DLL|MSWSOCK.DLL|MSVCRT.DLL|UXTHEME.DLL|SHLWAPI.DLL|OLEAUT32.DLL|UUID.DLL) ;;
        *) fail "songhuo.exe needs $dll, which Windows does not bring" ;;
    esac
done
echo "$zip: $(stat -c %s "$zip") bytes; $setup: $(stat -c %s "$setup") bytes"
echo "songhuo.exe needs:" $dlls
