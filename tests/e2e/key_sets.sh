#!/usr/bin/env bash
# Keys that must never change or close a text by surprise, typed into the real editor under X.
# On a German layout: Alt with letters that are no mnemonic types nothing, AltGr+Q and AltGr+E
# still type "@" and "€". With [KEYSET] .=1: Ctrl+A then Ctrl+C puts the text on the clipboard
# and leaves the document open, Ctrl+V pastes, F3 does not end the editor, Ctrl+Q does.
#   key_sets.sh KIV
KIV=$1
source "$(dirname "$0")/xsession.sh"
export QT_QPA_PLATFORM=xcb

fail() {
  echo "FAIL: $*"
  echo "--- editor output:"; cat "$WORK/out" 2>/dev/null
  exit 1
}

focus() {
  xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
  sleep 0.3
}

# wait_for_file FILE TEXT: FILE holds exactly TEXT (printf format) within ten seconds.
wait_for_file() {
  for _ in $(seq 100); do
    cmp -s "$1" <(printf "$2") && return 0
    sleep 0.1
  done
  return 1
}

# start DATA-DIR FILE: the editor with its settings in DATA-DIR, editing FILE; sets kiv and win.
start() {
  mkdir -p "$1"
  KIVDATA="$1" "$KIV" "$2" >"$WORK/out" 2>&1 &
  kiv=$!
  local name
  name=$(basename "$2" | sed 's/\./\\./g')
  win=$(wait_for_window "^Kivet Editor v0\\.99C - $name\$" 60) || fail "no main window for $2"
  focus "$win"
}

setxkbmap de || fail "setxkbmap de failed"

# --- Alt letters and AltGr characters, classic keys.
printf 'station\n' >"$WORK/reply.txt"
start "$WORK/classic" "$WORK/reply.txt"
# Select "station" (Shift+End), then Alt with letters that neither a menu nor an accelerator takes.
xdotool key shift+End
for k in q j k z y s s; do xdotool key "alt+$k"; done
sleep 0.3
xdotool key ctrl+s
sleep 0.5
cmp -s "$WORK/reply.txt" <(printf 'station\n') || fail "Alt letters changed the text: $(od -c "$WORK/reply.txt" | head -3)"
# AltGr on the German layout: AltGr+Q is "@", AltGr+E is "€".
xdotool key End
xdotool keydown ISO_Level3_Shift key q key e keyup ISO_Level3_Shift
sleep 0.3
xdotool key alt+x
expect_exit "$kiv"
cmp -s "$WORK/reply.txt" <(printf 'station@\xe2\x82\xac\n') || fail "AltGr did not type: $(od -c "$WORK/reply.txt" | head -3)"
setxkbmap us

# --- The common key set, stored as [KEYSET] .=1.
mkdir "$WORK/common"
printf '[KEYSET]\n.=1\n' >"$WORK/common/KIV.INI"
printf 'hello\n' >"$WORK/mail.txt"
start "$WORK/common" "$WORK/mail.txt"
xdotool key ctrl+a
xdotool key ctrl+c
sleep 0.5
clip=$(xclip -o -selection clipboard 2>/dev/null || true)
[ "$clip" = "hello" ] || fail "Ctrl+A, Ctrl+C left '$clip' on the clipboard"
xdotool search --onlyvisible --name '^Kivet Editor v0\.99C - mail\.txt$' >/dev/null || fail "Ctrl+C closed the document"
grep -q 'Ambiguous shortcut' "$WORK/out" && fail "Qt reports an ambiguous shortcut"
xdotool key ctrl+End
xdotool key ctrl+v
sleep 0.3
xdotool key F3
sleep 0.5
kill -0 "$kiv" 2>/dev/null || fail "F3 ended the editor"
focus "$win"
xdotool key ctrl+s
wait_for_file "$WORK/mail.txt" 'hello\nhello\n' || fail "Ctrl+V, Ctrl+S left $(od -c "$WORK/mail.txt" | head -3)"
xdotool key ctrl+q
expect_exit "$kiv"
echo "ok"
