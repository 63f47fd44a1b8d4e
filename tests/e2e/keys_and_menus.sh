#!/usr/bin/env bash
# Keys and menu items of the real editor under X, typed as a user types them: Ctrl+W reaches Write
# to file, View > Statusbar hides the bar and stores VIEWMODE 11, Ctrl+Tab puts spaces into the
# text (it does not switch documents), and Alt+X saves.
#   keys_and_menus.sh KIV
KIV=$1
source "$(dirname "$0")/xsession.sh"
export QT_QPA_PLATFORM=xcb
mkdir "$WORK/data"
printf 'text\n' >"$WORK/mail.txt"
printf 'other\n' >"$WORK/other.txt"
KIVDATA="$WORK/data" "$KIV" "$WORK/other.txt" "$WORK/mail.txt" >"$WORK/out" 2>&1 &
kiv=$!

fail() {
  echo "FAIL: $*"
  echo "--- editor output:"; cat "$WORK/out"
  echo "--- KIV.INI:"; cat "$WORK/data/KIV.INI" 2>/dev/null
  exit 1
}

# wait_for_setting KEY VALUE: the settings file holds VALUE for KEY (section [KEY], entry ".").
wait_for_setting() {
  for _ in $(seq 100); do
    awk -v section="[$1]" -v entry=".=$2" '$0 == section { inside = 1; next } /^\[/ { inside = 0 }
        inside && $0 == entry { found = 1 } END { exit !found }' "$WORK/data/KIV.INI" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

focus() {
  xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
  sleep 0.3
}

win=$(wait_for_window '^Kivet Editor v0\.99C - mail\.txt$' 60) || fail "no main window"
focus "$win"

# Ctrl+W with nothing selected asks whether to write the whole text.
xdotool key ctrl+w
ask=$(wait_for_window '^No Text Selected$' 10) || fail "Ctrl+W opened nothing"
focus "$ask"
xdotool key Escape
wait_until_gone '^No Text Selected$' 5 || true
focus "$win"
grep -q 'Ambiguous shortcut' "$WORK/out" && fail "Qt reports an ambiguous shortcut"

# View > Statusbar from the menu, by its mnemonics.
xdotool key alt+v
sleep 0.5
xdotool key s
wait_for_setting VIEWMODE 11 || fail "VIEWMODE is not 11 after View > Statusbar"

# Ctrl+Tab at the start of the line inserts four spaces into mail.txt, which stays on top.
focus "$win"
xdotool key ctrl+Tab
sleep 0.3
xdotool search --onlyvisible --name '^Kivet Editor v0\.99C - mail\.txt$' >/dev/null || fail "Ctrl+Tab switched documents"
xdotool key alt+x
expect_exit "$kiv"
cmp -s "$WORK/mail.txt" <(printf '    text\n') || fail "mail.txt is $(od -c "$WORK/mail.txt" | head -3)"
cmp -s "$WORK/other.txt" <(printf 'other\n') || fail "other.txt changed"
echo "ok"
