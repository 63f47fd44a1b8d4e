#!/usr/bin/env bash
# A remote edit as a mail program runs it: a hidden editor serves the pipe; kivcom, started by a
# program with a window of its own, hands it a file; keys are typed into the editor and Alt+X saves
# it, replies "OK" and switches back to that program's window. Then the same again for a program in
# a terminal, whose window belongs to an ancestor of kivcom's caller.
#   remote_edit.sh KIV KIVCOM COMPANION
KIV=$1
KIVCOM=$2
COMPANION=$3
source "$(dirname "$0")/xsession.sh"
mkdir "$WORK/data"
export KIVDATA="$WORK/data"

fail() {
  echo "FAIL: $*"
  echo "--- editor output:"; cat "$WORK/kiv.out" 2>/dev/null; echo
  for f in "$WORK"/companion*.out; do echo "--- $f:"; cat "$f"; done
  exit 1
}

# wait_for_line FILE REGEX [SECONDS]
wait_for_line() {
  for _ in $(seq $((${3:-20} * 10))); do
    grep -Eq "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# wait_until_active WINDOW [SECONDS]
wait_until_active() {
  for _ in $(seq $((${2:-10} * 10))); do
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

editor_visible() { xdotool search --onlyvisible --name '^Kivet Editor' >/dev/null 2>&1; }

"$KIV" /P /- >"$WORK/kiv.out" 2>&1 &
kiv=$!
for _ in $(seq 300); do [ -S "$XDG_RUNTIME_DIR/KIVcom.pip" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/KIVcom.pip" ] || fail "the editor does not serve the pipe"
sleep 0.5
editor_visible && fail "the editor started with /- is visible"

# A window the focus would fall back to if the editor merely hid itself.
"$COMPANION" "Decoy window" >"$WORK/companion-decoy.out" 2>&1 &
XPIDS+=($!)
decoy=$(wait_for_window '^Decoy window$') || fail "no decoy window"

# edit ROUND TITLE FILE COMMAND...: runs COMMAND from a companion window (its process id is left in
# $companion), types into the editor, ends the edit with Alt+X and checks the reply and the way back.
edit() {
  local round=$1 title=$2 file=$3
  shift 3
  "$COMPANION" "$title" "$@" >"$WORK/companion$round.out" 2>&1 &
  companion=$!
  XPIDS+=($companion)
  local back
  back=$(wait_for_window "^$title\$") || fail "round $round: no companion window"
  local win
  win=$(wait_for_window '^Kivet Editor v0\.99C - ' 30) || fail "round $round: the editor did not show the file"
  # /+ brings the editor to the front with the focus, without any help.
  wait_until_active "$win" || fail "round $round: the editor shown by /+ is not the active window"
  # The user looks elsewhere and comes back: the window manager's own fallback would now be the decoy.
  xdotool windowactivate --sync "$decoy" >/dev/null 2>&1 || true
  xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
  wait_until_active "$win" || fail "round $round: the editor cannot be activated"
  xdotool type --delay 20 "Dear Bob, "
  sleep 0.3
  xdotool key alt+x
  wait_for_line "$WORK/companion$round.out" '^exit ' 30 || fail "round $round: kivcom did not end"
  grep -q '^exit 0$' "$WORK/companion$round.out" || fail "round $round: kivcom did not receive OK"
  cmp -s "$file" <(printf 'Dear Bob, Hello\r\n') || fail "round $round: file holds $(od -c "$file")"
  wait_until_active "$back" || fail "round $round: active is $(xdotool getactivewindow), not the caller $back"
  editor_visible && fail "round $round: the editor did not hide again"
  return 0
}

printf 'Hello\r\n' >"$WORK/one.txt"
edit 1 "Mail program" "$WORK/one.txt" "$KIVCOM" "$WORK/one.txt"
grep -q "pid = $companion (0)" "$WORK/kiv.out" || fail "round 1: the edit did not end for caller $companion"

# A mail program in a terminal: kivcom's parent is a shell without a window; the window is its parent's.
printf 'Hello\r\n' >"$WORK/two.txt"
edit 2 "Terminal" "$WORK/two.txt" sh -c '"$0" "$1"; status=$?; exit $status' "$KIVCOM" "$WORK/two.txt"

"$KIVCOM" --send /X || fail "kivcom --send /X failed"
expect_exit "$kiv"
echo "ok"
