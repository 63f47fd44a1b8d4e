#!/usr/bin/env bash
# The real editor under X: three files from the command line, with horizontal tiles chosen in the
# settings file, show as three full-width strips from top to bottom in the order given, and a
# click in a strip makes its document the active one. /V50 through the pipe then tiles them side
# by side and gives the top document half the desktop's width, over its neighbour.
#   tile_three_files.sh KIV KIVCOM
KIV=$1
KIVCOM=$2
source "$(dirname "$0")/xsession.sh"
mkdir "$WORK/data"
export KIVDATA="$WORK/data"
printf '[TILEMODE]\n.=0\n' >"$KIVDATA/KIV.INI"
for name in one two three; do printf '%s\r\n' "$name" >"$WORK/$name.txt"; done

fail() {
  echo "FAIL: $*"
  cat "$WORK/kiv.out"
  exit 1
}

"$KIV" /P "$WORK/one.txt" "$WORK/two.txt" "$WORK/three.txt" >"$WORK/kiv.out" 2>&1 &
XPIDS+=($!)
win=$(wait_for_window '^Kivet Editor v0\.99C - three\.txt$' 60) || fail "the editor did not show three.txt"
xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
eval "$(xdotool getwindowgeometry --shell "$win")"
# The desktop lies between the menu bar and the status bar, each well under 40 pixels high.
top=30
height=$((HEIGHT - 60))

# click X Y NAME: a click at (X, Y) of the main window makes NAME's document the active one.
click() {
  xdotool mousemove --window "$win" "$1" "$2" click 1
  wait_for_window "^Kivet Editor v0\\.99C - $3\\.txt\$" 10 >/dev/null ||
    fail "a click at ($1, $2) did not activate $3.txt: $(xdotool getwindowname "$win")"
}
strip() { echo $((top + height * (2 * $1 + 1) / 6)); }
left=20
right=$((WIDTH - 30))
# Both ends of every strip, the first file at the top; the last click leaves one.txt on top.
click "$right" "$(strip 1)" two
click "$left" "$(strip 0)" one
click "$left" "$(strip 2)" three
click "$left" "$(strip 1)" two
click "$right" "$(strip 2)" three
click "$right" "$(strip 0)" one

"$KIVCOM" --send /V50 || fail "kivcom --send /V50 failed"
middle=$((top + height / 2))
# Columns of a third each; one.txt, on top, now reaches to the middle, over two.txt.
click $((WIDTH * 9 / 10)) "$middle" three
click $((WIDTH * 45 / 100)) "$middle" one
click $((WIDTH * 55 / 100)) "$middle" two
click $((WIDTH * 20 / 100)) "$middle" one
"$KIVCOM" --send /X || fail "kivcom --send /X failed"
echo "ok"
