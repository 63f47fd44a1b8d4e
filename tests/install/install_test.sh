#!/usr/bin/env bash
# Installs the build into a temporary prefix, checks that every file is where it belongs, and runs
# the installed kivdict and kivthes from another folder: they find their data in share/kivet. With
# the share folder closed to writing, kivdict add puts the user's words in $XDG_DATA_HOME/kivet.
set -euo pipefail
BUILD=$1
CMAKE=$2
APPSTREAM_ID=$3
T=$(mktemp -d)
trap 'chmod -R u+w "$T" 2>/dev/null; rm -rf "$T"' EXIT
chmod 755 "$T"
P="$T/prefix"
fail() { echo "FAIL: $*"; exit 1; }

"$CMAKE" --install "$BUILD" --prefix "$P" >"$T/install.log" || { cat "$T/install.log"; fail "cmake --install"; }
for f in bin/kiv bin/kivcom bin/kivfmt bin/kivdict bin/kivthes \
         share/kivet/TOVDICT.BIN share/kivet/TOVFREQ.TXT share/kivet/TOVTHSRS.BIN \
         share/applications/kivet.desktop "share/metainfo/$APPSTREAM_ID.metainfo.xml" \
         share/man/man1/kiv.1 share/man/man1/kivcom.1 share/man/man1/kivfmt.1 \
         share/man/man1/kivdict.1 share/man/man1/kivthes.1; do
  [ -s "$P/$f" ] || fail "$f is not installed"
done
for f in bin/kiv bin/kivcom bin/kivfmt bin/kivdict bin/kivthes; do
  [ -x "$P/$f" ] || fail "$f cannot be run"
done
for size in 16 22 24 32 48 64 128 256; do
  png="$P/share/icons/hicolor/${size}x${size}/apps/kivet.png"
  [ -s "$png" ] || fail "no ${size}x${size} icon"
  [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is no PNG"
done
desktop-file-validate "$P/share/applications/kivet.desktop" || fail "the desktop entry does not validate"
grep -q '^Exec=kiv %F$' "$P/share/applications/kivet.desktop" || fail "the desktop entry does not start kiv %F"
appstreamcli validate --no-net "$P/share/metainfo/$APPSTREAM_ID.metainfo.xml" >"$T/validate.log" 2>&1 ||
  { cat "$T/validate.log"; fail "the AppStream metadata does not validate"; }
for page in kiv kivcom kivfmt kivdict kivthes; do
  man -l "$P/share/man/man1/$page.1" >/dev/null 2>"$T/man.err" || fail "man page $page.1"
  [ ! -s "$T/man.err" ] || { cat "$T/man.err"; fail "man page $page.1 has errors"; }
done

# From another folder, with nothing in the environment pointing at the data.
mkdir -p "$T/elsewhere" "$T/home"
cd "$T/elsewhere"
run() { env -u KIVDATA -u TOVDATA HOME="$T/home" XDG_DATA_HOME="$T/userdata" "$@"; }
out=$(run "$P/bin/kivdict" suggest adress) || fail "installed kivdict suggest: $out"
grep -qx ADDRESS <<<"$out" || fail "kivdict suggest adress gave: $out"
out=$(run "$P/bin/kivthes" lookup happy) || fail "installed kivthes lookup: $out"
grep -q '^HAPPY,' <<<"$out" || fail "kivthes lookup happy gave: $out"

# The share folder cannot be written (root ignores the mode, so it runs as nobody then).
chmod a-w "$P/share/kivet"
mkdir -p "$T/userdata"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chmod 777 "$T/userdata" "$T/home"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
run "${as_user[@]}" "$P/bin/kivdict" add Kivetword || fail "kivdict add into the user's folder"
[ -s "$T/userdata/kivet/TOVUSER.BIN" ] || fail "TOVUSER.BIN is not in \$XDG_DATA_HOME/kivet"
[ ! -e "$P/share/kivet/TOVUSER.BIN" ] || fail "TOVUSER.BIN was written into the share folder"
out=$(echo "Kivetword adress" | run "${as_user[@]}" "$P/bin/kivdict" list)
[ "$out" = adress ] || fail "the added word is not known to a later run: $out"
echo ok
