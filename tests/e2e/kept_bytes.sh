#!/usr/bin/env bash
# The real editor under X keeps bytes that come in or stay as they are: the stand-in marks "A␍B␤C"
# pasted into an empty file are saved as those bytes, and a file with CR LF and LF lines, a
# character typed and deleted, is saved unchanged.
KIV=$1
source "$(dirname "$0")/xsession.sh"
mkdir "$WORK/data"

# Opens FILE, presses each group of keys given (waiting a little between them), saves, ends.
edit_and_save() {
  open_in_kiv "$1"
  shift
  for keys in "$@"; do
    xdotool key --delay 50 $keys
    sleep 0.3
  done
  xdotool key ctrl+s
  sleep 0.5
  exit_with_f3 "$KIV_WIN" "$KIV_PID"
}

: >"$WORK/pasted.txt"
printf 'A\xe2\x90\x8dB\xe2\x90\xa4C' | xclip -selection clipboard -loops 0 >/dev/null 2>&1 &
XPIDS+=($!)
sleep 0.5
edit_and_save pasted.txt shift+Insert
cmp "$WORK/pasted.txt" <(printf 'A\xe2\x90\x8dB\xe2\x90\xa4C') || {
  echo "the pasted marks were not saved as themselves:"; od -c "$WORK/pasted.txt"; exit 1; }

printf 'Dear list,\r\nquoted line\n> more\n\r\nRegards\r\n' >"$WORK/mixed.txt"
cp "$WORK/mixed.txt" "$WORK/mixed.orig"
edit_and_save mixed.txt "Down End x" BackSpace
cmp "$WORK/mixed.txt" "$WORK/mixed.orig" || {
  echo "the line ends changed:"; od -c "$WORK/mixed.txt"; exit 1; }
echo "ok"
