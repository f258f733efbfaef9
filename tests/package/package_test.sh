#!/usr/bin/env bash
# The Debian package as a user gets it: made by cpack from the build tree, unpacked into a scratch root, the
# program run from there without a display, its desktop entry and metainfo validated.
#   package_test.sh BUILD_DIR FIXTURE_DIR
set -euo pipefail
build=$1
fixture=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/pkg/valdor_*.deb)

# Run-time dependencies: what dpkg-shlibdeps found, and what the program loads without linking it.
depends=$(dpkg-deb -f "$deb" Depends)
for p in libqt6core6 libqt6widgets6 libqt6printsupport6 fonts-liberation qt6-translations-l10n qt6-qpa-plugins; do
  [[ "$depends" == *"$p"* ]] || fail "Depends lacks $p: $depends"
done

dpkg -x "$deb" "$work/root"
valdor="$work/root/usr/bin/valdor"
[ -x "$valdor" ] || fail "no usr/bin/valdor in the package"
for f in usr/share/applications/org.valdor.Valdor.desktop usr/share/metainfo/org.valdor.Valdor.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/valdor.svg usr/share/icons/hicolor/48x48/apps/valdor.png \
         usr/share/man/man1/valdor.1; do
  [ -f "$work/root/$f" ] || fail "no $f in the package"
done
desktop-file-validate "$work/root/usr/share/applications/org.valdor.Valdor.desktop"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/org.valdor.Valdor.metainfo.xml" >/dev/null

# The program from the package, with no display and a data folder of its own.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export VALDOR_HOME="$work/home"
cp -r "$fixture" "$VALDOR_HOME"
"$valdor" --help >"$work/help.txt"
grep -q "valdor pdf" "$work/help.txt" || fail "--help does not list pdf"
"$valdor" pdf "$VALDOR_HOME/cup.trn" "$work/out" >"$work/pdf.txt"
[ -s "$work/pdf.txt" ] || fail "valdor pdf wrote nothing"
while read -r path; do
  [ -s "$path" ] || fail "listed PDF missing: $path"
done <"$work/pdf.txt"
first=$(head -n1 "$work/pdf.txt")
pdftotext "$first" - | grep -q "Протокол" || fail "the first PDF holds no protocol: $first"
echo "package OK: $(basename "$deb"), $(wc -l <"$work/pdf.txt") PDF files"
