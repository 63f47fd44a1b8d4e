#!/usr/bin/env bash
# The real editor under X with the tool bar on the left (TBLOC 3): a click where the bar's
# geometry puts the Find button opens the search dialog. With KIV_SHOTS naming a directory, the
# bar is then moved to each edge through the View menu and the screen kept as tool_bar_N.png.
#   tool_bar.sh KIV SCREEN_GRAB
KIV=$1
GRAB=$2
source "$(dirname "$0")/xsession.sh"
mkdir "$WORK/data"
printf '[TBLOC]\n.=3\n' >"$WORK/data/KIV.INI"
printf 'find me\n' >"$WORK/doc.txt"

fail() {
  echo "FAIL: $*"
  cat "$WORK/out"
  exit 1
}

KIVDATA="$WORK/data" "$KIV" "$WORK/doc.txt" >"$WORK/out" 2>&1 &
kiv=$!
win=$(wait_for_window '^Kivet Editor v0\.99C - doc\.txt$' 60)
xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$win")" # X, Y, WIDTH, HEIGHT of the main window

# The bar's top edge: its white top line, with the pale grey face below it, one pixel in from
# the window's left edge (the first button starts 2 pixels in).
# The reported position may lie below the window's true top by the title bar's height: look from
# above it.
top=$("$GRAB" "$WORK/screen.png" $((X + 1)) $((Y > 60 ? Y - 60 : 0)) $((Y + HEIGHT - 1)) |
  awk '!found && prev == "ffffff" && $2 == "cccccc" { print prevy; found = 1 } { prev = $2; prevy = $1 }')
[ -n "$top" ] || fail "no tool bar at the left edge of the window at ($X, $Y)"

# The Find button (index 13) sits 2 in from the left and 396 below the bar's top, 30 x 30.
fx=$((X + 2 + 15))
fy=$((top + 396 + 15))
centre=$("$GRAB" "$WORK/screen.png" "$fx" "$fy" "$fy" | awk '{ print $2 }')
[ "$centre" = "00ffff" ] || fail "the Find picture is not at ($fx, $fy): colour $centre"
xdotool mousemove "$fx" "$fy" click 1
dialog=$(wait_for_window '^Search$' 20) || fail "the Find button opened no search dialog"
xdotool windowactivate --sync "$dialog" >/dev/null 2>&1 || true
xdotool key Escape
sleep 0.3

if [ -n "${KIV_SHOTS:-}" ]; then
  xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
  "$GRAB" "$KIV_SHOTS/tool_bar_3.png"
  # View > Toolbar > Top, Right, Bottom, Left.
  for pick in t:2 r:4 b:5 l:3; do
    xdotool key alt+v t "${pick%%:*}"
    sleep 0.5
    "$GRAB" "$KIV_SHOTS/tool_bar_${pick##*:}.png"
  done
fi

exit_with_f3 "$win" "$kiv"
grep -q '^\.=3' <(sed -n '/^\[TBLOC\]/,/^\[/p' "$WORK/data/KIV.INI") || fail "TBLOC changed"
echo "ok"
