#!/usr/bin/env bash
# The real editor under a window manager: a print to a port that takes nothing ("|sleep 100")
# leaves the editor answering keys, shows a box whose Cancel ends the print; and the forms and
# message boxes are framed as dialogs, with a title and a close button only, as the window
# manager sees them (_MOTIF_WM_HINTS and _NET_WM_ALLOWED_ACTIONS).
#   print_hang_and_dialog_frames.sh KIV
KIV=$1
source "$(dirname "$0")/xsession.sh"
export QT_QPA_PLATFORM=xcb
mkdir "$WORK/data"
cat >"$WORK/data/KIV.INI" <<INI
[LPT3]
.="|sleep 100"
INI
printf 'first line\n' >"$WORK/hang.txt"

fail() {
  echo "FAIL: $*"
  echo "--- editor output:"; cat "$WORK/out"
  echo "--- file:"; cat "$WORK/hang.txt"
  exit 1
}
# check_frame WINDOW WHAT: a title and a close button, no window menu, minimize or maximize.
check_frame() {
  local hints actions functions decorations
  hints=$(xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/.*= //p')
  actions=$(xprop -id "$1" _NET_WM_ALLOWED_ACTIONS)
  [ -n "$hints" ] || fail "$2 tells the window manager nothing of its frame"
  IFS=', ' read -r _ functions decorations _ <<<"$hints"
  (( (functions & 0x20) != 0 )) || fail "$2 has no close button ($hints)"
  (( (functions & 0x18) == 0 )) || fail "$2 may be minimized or maximized ($hints)"
  (( (decorations & 0x08) != 0 )) || fail "$2 has no title ($hints)"
  (( (decorations & 0x70) == 0 )) || fail "$2 has a window menu, minimize or maximize button ($hints)"
  case "$actions" in *MAXIMIZE*) fail "$2 can be maximized: $actions" ;; esac
  case "$actions" in *CLOSE*) ;; *) fail "$2 cannot be closed: $actions" ;; esac
}

KIVDATA="$WORK/data" "$KIV" "$WORK/hang.txt" >"$WORK/out" 2>&1 &
kiv=$!
win=$(wait_for_window '^Kivet Editor v0\.99C - hang\.txt$' 60) || fail "no editor window"
xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true

# Forms: the Search dialog, and the message box that says nothing was found.
xdotool key ctrl+f
form=$(wait_for_window '^Search$' 30) || fail "no search dialog"
check_frame "$form" "the Search dialog"
xdotool type --delay 30 zzz
xdotool key Return
sleep 0.5
box=$(wait_for_window '^Search$' 30) || fail "no message box"
check_frame "$box" "the message box"
xdotool key Return
# Keys sent while the box is still closing can be lost.
wait_until_gone '^Search$' || fail "Return left the Search box open"

# Print to LPT3, which takes nothing.
win=$(wait_for_window '^Kivet Editor v0\.99C - hang\.txt$' 30) || fail "the editor window went away"
xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
xdotool key ctrl+p
form=$(wait_for_window '^Print File Options$' 30) || fail "no print form"
check_frame "$form" "the print form"
xdotool windowactivate --sync "$form" >/dev/null 2>&1 || true
xdotool key --delay 300 alt+3 Return
progress=$(wait_for_window '^Print$' 30) || fail "no box for the print under way"

# The editor answers keys while the port is blocked: a line typed and saved.
xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
xdotool key ctrl+Home
xdotool type --delay 30 'typed meanwhile '
xdotool key ctrl+s
for _ in $(seq 100); do
  grep -q '^typed meanwhile first line' "$WORK/hang.txt" && break
  sleep 0.1
done
grep -q '^typed meanwhile first line' "$WORK/hang.txt" || fail "the editor took no keys while printing"
xdotool search --onlyvisible --name '^Print$' >/dev/null 2>&1 || fail "the print ended by itself"

# Cancel in the box ends the print at once, with no error.
xdotool windowactivate --sync "$progress" >/dev/null 2>&1 || true
xdotool key Escape
wait_until_gone '^Print$' || fail "the print box stayed"
sleep 0.5
xdotool search --onlyvisible --name '^Error$' >/dev/null 2>&1 && fail "a cancelled print was reported as an error"

exit_with_f3 "$win" "$kiv"
echo "ok"
