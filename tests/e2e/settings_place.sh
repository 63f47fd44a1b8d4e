#!/usr/bin/env bash
# The real editor started in some work tree, as git starts it through kivcom: its settings go to
# ~/.config/kivet/KIV.INI and never into the current directory, the recent file is stored with its
# absolute path, and a main window maximized through the window manager comes back maximized.
KIV=$(realpath "$1")
source "$(dirname "$0")/xsession.sh"
mkdir "$WORK/tree" "$WORK/home"
cd "$WORK/tree"
export HOME="$WORK/home"
unset XDG_CONFIG_HOME KIVDATA TOVDATA
printf 'note\n' >note.txt

maximized() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q '_NET_WM_STATE_MAXIMIZED_HORZ'; }
# quit PID OUTPUT: F3 ends the editor cleanly, and no KIV.INI is left in the current directory.
quit() {
  xdotool key F3
  expect_exit "$1" 30 "$2"
  [ ! -e KIV.INI ] || { echo "KIV.INI was left in the current directory"; exit 1; }
}

"$KIV" note.txt >"$WORK/out" 2>&1 &
kiv=$!
win=$(wait_for_window '^Kivet Editor v0\.99C - note\.txt$' 60)
xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
# A double click on the title bar, just above the window's inside, maximizes in openbox.
x=$(xwininfo -id "$win" | sed -n 's/.*Absolute upper-left X: *//p')
y=$(xwininfo -id "$win" | sed -n 's/.*Absolute upper-left Y: *//p')
xdotool mousemove $((x + 100)) $((y - 10))
sleep 0.3
xdotool click 1
sleep 0.1
xdotool click 1
for _ in $(seq 100); do maximized "$win" && break; sleep 0.1; done
maximized "$win" || { echo "the window manager did not maximize the window"; xprop -id "$win" _NET_WM_STATE; exit 1; }
sleep 0.5
quit "$kiv" "$WORK/out"
ini="$HOME/.config/kivet/KIV.INI"
[ -f "$ini" ] || { echo "no $ini"; find "$WORK" -name KIV.INI; exit 1; }
grep -qF "$WORK/tree/note.txt" "$ini" || { echo "recent file not stored with its absolute path"; cat "$ini"; exit 1; }

"$KIV" >"$WORK/out2" 2>&1 &
kiv=$!
win=$(wait_for_window '^Kivet Editor v0\.99C$' 60)
for _ in $(seq 50); do maximized "$win" && break; sleep 0.1; done
maximized "$win" || { echo "the main window did not come back maximized"; cat "$ini"; exit 1; }
xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
quit "$kiv" "$WORK/out2"
echo "ok"
