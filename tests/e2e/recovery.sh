#!/usr/bin/env bash
# The real editor killed after typing: the file is untouched, a private record of the typing is
# left under $XDG_STATE_HOME, and the next start on the same file offers it back in a "Recover"
# box; Return takes it, Ctrl+S saves it, and after the editor ends no record is left.
KIV=$1
source "$(dirname "$0")/xsession.sh"
export QT_QPA_PLATFORM=xcb
mkdir "$WORK/data"
export KIVDATA="$WORK/data"
records="$XDG_STATE_HOME/kivet/recovery"
printf 'Dear Bob,\nsee you\n' >"$WORK/mail.txt"

"$KIV" "$WORK/mail.txt" >"$WORK/out" 2>&1 &
kiv=$!
win=$(wait_for_window '^Kivet Editor v0\.99C - mail\.txt' 60)
xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
xdotool key Down
xdotool type --delay 30 'thanks, '
sleep 2
kill -9 "$kiv"
wait "$kiv" 2>/dev/null || true

cmp -s "$WORK/mail.txt" <(printf 'Dear Bob,\nsee you\n') || { echo "FAIL: the file changed"; exit 1; }
shopt -s nullglob
left=("$records"/rec-*.kivrec)
[ "${#left[@]}" -eq 1 ] || { echo "FAIL: ${#left[@]} records in $records"; ls -la "$records"; exit 1; }
[ "$(stat -c %a "${left[0]}")" = 600 ] || { echo "FAIL: record mode $(stat -c %a "${left[0]}")"; exit 1; }
[ "$(stat -c %a "$records")" = 700 ] || { echo "FAIL: folder mode $(stat -c %a "$records")"; exit 1; }
[ "$(stat -c %u "${left[0]}")" = "$(id -u)" ] || { echo "FAIL: record owner"; exit 1; }

"$KIV" "$WORK/mail.txt" >"$WORK/out" 2>&1 &
kiv=$!
box=$(wait_for_window '^Recover$' 60)
xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
xdotool key Return
wait_until_gone '^Recover$' || { echo "FAIL: Return left the Recover box open"; exit 1; }
win=$(wait_for_window '^Kivet Editor v0\.99C - mail\.txt' 30)
xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
cmp -s "$WORK/mail.txt" <(printf 'Dear Bob,\nsee you\n') || { echo "FAIL: recovering wrote the file"; exit 1; }
xdotool key ctrl+s
expected=$(printf 'Dear Bob,\nthanks, see you\n' | od -c)
for _ in $(seq 100); do
  [ "$(od -c <"$WORK/mail.txt")" = "$expected" ] && break
  sleep 0.1
done
[ "$(od -c <"$WORK/mail.txt")" = "$expected" ] || { echo "FAIL: saved"; od -c "$WORK/mail.txt"; cat "$WORK/out"; exit 1; }
exit_with_f3 "$win" "$kiv"
left=("$records"/rec-*.kivrec)
[ "${#left[@]}" -eq 0 ] || { echo "FAIL: records left: ${left[*]}"; exit 1; }
echo "ok"
