#!/usr/bin/env bash
# Makes the Debian package with cpack and unpacks it into a folder of its own: it holds the
# programs, the data, the menu entry, the icons, a man page per program and AppStream metadata
# that validates; its Depends name the Qt 6 widgets library; and the unpacked programs answer
# --version and --help at once without a display, and kivdict finds the shipped dictionary.
set -euo pipefail
BUILD=$1
CPACK=$2
VERSION=$3
APPSTREAM_ID=$4
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$CPACK" -G DEB --config "$BUILD/CPackConfig.cmake" -B "$T/pkg" >"$T/cpack.log" 2>&1 || { cat "$T/cpack.log"; fail "cpack"; }
deb="$T/pkg/kivet_${VERSION}_$(dpkg --print-architecture).deb"
[ -s "$deb" ] || { ls "$T/pkg"; fail "no $(basename "$deb")"; }

[ "$(dpkg-deb -f "$deb" Package)" = kivet ] || fail "the package is not called kivet"
[ "$(dpkg-deb -f "$deb" Version)" = "$VERSION" ] || fail "the package's version is not $VERSION"
depends=$(dpkg-deb -f "$deb" Depends)
grep -Eq '(^|, )libqt6widgets6( |,|$)' <<<"$depends" || fail "Depends lacks the Qt 6 widgets library: $depends"
grep -Eq '(^|, )libc6( |,|$)' <<<"$depends" || fail "Depends were not computed from the programs: $depends"

R="$T/root"
dpkg-deb -x "$deb" "$R"
for f in bin/kiv bin/kivcom bin/kivfmt bin/kivdict bin/kivthes \
         share/kivet/TOVDICT.BIN share/kivet/TOVTHSRS.BIN \
         share/applications/kivet.desktop share/icons/hicolor/48x48/apps/kivet.png \
         share/man/man1/kiv.1 share/man/man1/kivcom.1 share/man/man1/kivfmt.1 \
         share/man/man1/kivdict.1 share/man/man1/kivthes.1 \
         "share/metainfo/$APPSTREAM_ID.metainfo.xml"; do
  [ -s "$R/usr/$f" ] || fail "the package lacks /usr/$f"
done
grep -q "<release version=\"$VERSION\"" "$R/usr/share/metainfo/$APPSTREAM_ID.metainfo.xml" ||
  fail "the AppStream release is not $VERSION"
appstreamcli validate --no-net "$R/usr/share/metainfo/$APPSTREAM_ID.metainfo.xml" >"$T/validate.log" 2>&1 ||
  { cat "$T/validate.log"; fail "the AppStream metadata does not validate"; }
grep -q "$VERSION" "$R/usr/share/man/man1/kivfmt.1" || fail "the man pages do not carry the version"

# From another folder, with no display and nothing in the environment pointing at the data.
mkdir -p "$T/elsewhere" "$T/home"
cd "$T/elsewhere"
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u KIVDATA -u TOVDATA HOME="$T/home" \
    XDG_DATA_HOME="$T/userdata" ASAN_OPTIONS=detect_leaks=0 timeout 20 "$@"
}
out=$(run "$R/usr/bin/kiv" --version) || fail "unpacked kiv --version: $out"
[ "$out" = "kiv (Kivet Editor) $VERSION" ] || fail "unpacked kiv --version gave: $out"
out=$(run "$R/usr/bin/kiv" --help) || fail "unpacked kiv --help"
grep -q '^usage: kiv ' <<<"$out" || fail "unpacked kiv --help gave: $out"
out=$(echo "a line of txet" | run "$R/usr/bin/kivdict" list) || fail "unpacked kivdict list: $out"
[ "$out" = txet ] || fail "unpacked kivdict list gave: $out"
out=$(run "$R/usr/bin/kivthes" lookup happy) || fail "unpacked kivthes lookup: $out"
grep -q '^HAPPY,' <<<"$out" || fail "unpacked kivthes lookup happy gave: $out"
echo ok
