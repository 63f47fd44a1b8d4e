#!/usr/bin/env bash
# Alt+A in the Search box and Ctrl+S typed straight after it, as one burst of keys: the box acts
# on Alt+A itself and is gone, so Ctrl+S reaches the editor and saves the replaced text.
#   replace_then_save.sh KIV
KIV=$1
source "$(dirname "$0")/xsession.sh"
export QT_QPA_PLATFORM=xcb
mkdir "$WORK/data"
printf 'cat and cat\n' >"$WORK/mail.txt"
open_in_kiv mail.txt
xdotool key ctrl+f
box=$(wait_for_window '^Search$' 30)
xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
xdotool type cat
xdotool key Tab
xdotool type dog
xdotool key alt+a ctrl+s
for _ in $(seq 50); do
  cmp -s "$WORK/mail.txt" <(printf 'dog and dog\n') && break
  sleep 0.1
done
cmp -s "$WORK/mail.txt" <(printf 'dog and dog\n') || { echo "FAIL: mail.txt holds $(od -c "$WORK/mail.txt" | head -2)"; cat "$WORK/out"; exit 1; }
exit_with_f3 "$KIV_WIN" "$KIV_PID"
echo "ok"
