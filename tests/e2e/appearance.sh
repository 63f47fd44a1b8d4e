#!/usr/bin/env bash
# The Options menu in the real editor, by keyboard: Tabstops set to 8 is stored; colours picked
# in the colour form with the arrow keys are stored when (with one document) they go to all, and
# a restart reads them back.
KIV=$1
source "$(dirname "$0")/xsession.sh"
mkdir "$WORK/data"
printf 'a\tb\r\n' >"$WORK/tabs.txt"

fail() {
  echo "FAIL: $*"
  echo "--- editor output:"; cat "$WORK/out"
  echo "--- KIV.INI:"; cat "$WORK/data/KIV.INI" 2>/dev/null
  exit 1
}
# wait_for_entry NAME VALUE: until KIV.INI holds NAME = VALUE.
wait_for_entry() {
  for _ in $(seq 100); do
    awk -v name="[$1]" -v value=".=$2" '$0 == name { on = 1; next } on && $0 == value { found = 1 } /^\[/ { on = 0 } END { exit !found }' "$WORK/data/KIV.INI" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}
start_editor() {
  KIVDATA="$WORK/data" "$KIV" "$WORK/tabs.txt" >"$WORK/out" 2>&1 &
  kiv=$!
  win=$(wait_for_window '^Kivet Editor v0\.99C - tabs\.txt$' 60) || fail "no editor window"
  xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
}
stop_editor() {
  win=$(wait_for_window '^Kivet Editor v0\.99C - tabs\.txt$' 30) || fail "the editor window went away"
  exit_with_f3 "$win" "$kiv"
}

start_editor
xdotool key --delay 200 alt+o t
dialog=$(wait_for_window '^Set Tabstops$' 30) || fail "no tab stop dialog"
xdotool windowactivate --sync "$dialog" >/dev/null 2>&1 || true
xdotool key --delay 100 ctrl+a 8 Return
wait_for_entry TABS 8 || fail "TABS is not 8"

# Black text on white: Right picks blue (1) for the text; then the background, white, and Down
# picks dark grey (8). One document: no "Apply changes" form.
win=$(wait_for_window '^Kivet Editor v0\.99C - tabs\.txt$' 30) || fail "the editor window went away"
xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
xdotool key --delay 200 alt+o c
form=$(wait_for_window '^Color selection$' 30) || fail "no colour form"
xdotool windowactivate --sync "$form" >/dev/null 2>&1 || true
xdotool key --delay 300 Right alt+b
sleep 0.5
xdotool key --delay 300 Down Return
wait_for_entry FCOLOR 1 || fail "FCOLOR is not blue"
wait_for_entry BCOLOR 8 || fail "BCOLOR is not dark grey"
stop_editor

start_editor
stop_editor
wait_for_entry FCOLOR 1 || fail "the colours did not survive a restart"
wait_for_entry TABS 8 || fail "the tab stop did not survive a restart"
echo "ok"
