# Sourced by the end-to-end tests: a private X server with a window manager, removed on exit.
# Sets DISPLAY and WORK (a scratch directory).
set -euo pipefail
WORK=$(mktemp -d)
XPIDS=()
cleanup() {
  for p in "${XPIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT
Xvfb -displayfd 7 -screen 0 1280x800x24 -nolisten tcp 7>"$WORK/display" 2>/dev/null &
XPIDS+=($!)
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$WORK/display")"
openbox >"$WORK/openbox.log" 2>&1 &
XPIDS+=($!)
# Windows mapped while the window manager starts may stay unmanaged: wait until it has finished
# starting, which it shows by publishing its client list.
wm_ready=0
for _ in $(seq 300); do
  xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q 'window id' && { wm_ready=1; break; }
  sleep 0.1
done
[ "$wm_ready" = 1 ] || { echo "the window manager did not start" >&2; cat "$WORK/openbox.log" >&2; xprop -root >&2; exit 1; }
export XDG_RUNTIME_DIR="$WORK/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Recovery records of these runs stay in the scratch directory.
export XDG_STATE_HOME="$WORK/state"

# wait_for_window TITLE-REGEX [SECONDS]: prints the window id once a visible window matches.
wait_for_window() {
  local id
  for _ in $(seq $((${2:-20} * 10))); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  echo "no window matching '$1'; windows:" >&2
  for w in $(xdotool search --name "$1" 2>/dev/null); do xwininfo -id "$w" | grep -E "Map State|Absolute|Width" >&2; done
  xprop -root _NET_CLIENT_LIST _NET_ACTIVE_WINDOW >&2 || true
  cat "$WORK/openbox.log" >&2; for p in $(pgrep openbox); do echo "openbox $p $(cat /proc/$p/wchan) $(grep State /proc/$p/status)" >&2; done
  return 1
}

# wait_until_gone TITLE-REGEX [SECONDS]: returns once no visible window matches; 1 if one stays.
# Keys sent while a box is still closing can be lost, so wait for it before the next key.
wait_until_gone() {
  for _ in $(seq $((${2:-10} * 10))); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

# wait_for_exit PID [SECONDS]: the exit status of a background process, or 124 when it keeps running.
wait_for_exit() {
  for _ in $(seq $((${2:-20} * 10))); do
    if ! kill -0 "$1" 2>/dev/null; then
      wait "$1"
      return $?
    fi
    sleep 0.1
  done
  return 124
}

# expect_exit PID [SECONDS [OUTPUT]]: the background editor must end, with status 0; otherwise the
# test fails and shows the editor's output (OUTPUT, or $WORK/out when there is one).
expect_exit() {
  local status
  set +e
  wait_for_exit "$1" "${2:-30}"
  status=$?
  set -e
  [ "$status" -eq 0 ] && return 0
  echo "FAIL: kiv ended with $status"
  local output=${3:-$WORK/out}
  [ -f "$output" ] && cat "$output"
  exit 1
}

# exit_with_f3 WINDOW PID: F3 in the editor's window; the editor must end with status 0.
exit_with_f3() {
  xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
  xdotool key F3
  expect_exit "$2"
}

# open_in_kiv FILE: starts $KIV on $WORK/FILE with its data in $WORK/data and output in $WORK/out,
# waits for its window and activates it; sets KIV_PID and KIV_WIN.
open_in_kiv() {
  KIVDATA="$WORK/data" "$KIV" "$WORK/$1" >"$WORK/out" 2>&1 &
  KIV_PID=$!
  KIV_WIN=$(wait_for_window "^Kivet Editor v0\\.99C - ${1//./\\.}\$" 60)
  xdotool windowactivate --sync "$KIV_WIN" >/dev/null 2>&1 || true
}
