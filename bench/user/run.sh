#!/usr/bin/env bash
# The editor timed as a user with a clock would time it, under a private X server with a window
# manager, keys sent by xdotool to the real program:
#   1. ten keys at a typist's pace at the start of one 2 MB paragraph, then Ctrl+S: the time from
#      the first key until the file on disk holds them;
#   2. Replace All of a common word in 20 MB of prose (Ctrl+F, the word, its replacement, Alt+A),
#      then Ctrl+S: the time from Alt+A until the file on disk is what `sed` gives, beside `sed`
#      doing the same replacement in the same round. The saved bytes must equal sed's.
#      The same steps on 20 KB show what the harness itself (xdotool, polling) takes.
# Rounds alternate the order of editor and sed. Prints every run, the median and the spread.
#   bash bench/user/run.sh [ROUNDS] [KIV]   (KIV: default build-rel/bin/kiv, built if missing)
set -euo pipefail
cd "$(dirname "$0")/../.."
ROUNDS=${1:-3}
KIV=${2:-}
if [ -z "$KIV" ]; then
  cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build-rel -j2 --target kiv >/dev/null
  KIV=$PWD/build-rel/bin/kiv
fi
export QT_QPA_PLATFORM=xcb
source tests/e2e/xsession.sh
mkdir -p "$WORK/data"

python3 - "$WORK" <<'PY'
import random, sys
work = sys.argv[1]
random.seed(7)
words = ("the of and to a in is it you that he was for on are with as I his they be at one have "
         "this from or had by word but what some we can out other were all there when up use your "
         "how said an each she which do their time if will way about many then them write would "
         "like so these her long make thing see him two has look more day could go come did number "
         "sound no most people my over know water than call first who may down side been now find "
         "mail letter reply thanks").split()
def prose(size, paragraph_words):
    out, n = [], 0
    while n < size:
        para = " ".join(random.choice(words) for _ in range(paragraph_words))
        out.append(para)
        n += len(para) + 1
    return "\n".join(out) + "\n"
# One paragraph of 2 MB: a single line, as mail programs send long paragraphs.
with open(f"{work}/para.txt", "w") as f:
    f.write(prose(2 << 20, 400000).split("\n")[0] + "\n")
# 20 MB of prose in lines of mail width.
lines = []
n = 0
while n < (20 << 20):
    line = " ".join(random.choice(words) for _ in range(12))
    lines.append(line)
    n += len(line) + 1
with open(f"{work}/prose.txt", "w") as f:
    f.write("\n".join(lines) + "\n")
# The same prose, 20 KB of it: the harness's own time.
with open(f"{work}/small.txt", "w") as f:
    f.write("\n".join(lines[:300]) + "\n")
PY

now_ms() { date +%s%3N; }
# wait_for_bytes FILE EXPECTED-FILE [SECONDS]: waits until FILE equals EXPECTED-FILE.
wait_for_bytes() {
  for _ in $(seq $((${3:-60} * 50))); do
    cmp -s "$1" "$2" && return 0
    sleep 0.02
  done
  return 1
}
median() { sort -n | awk '{a[NR]=$1} END {m=(NR%2)?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2; printf "median %d ms  spread %d-%d ms  (%d)", m, a[1], a[NR], NR}'; }

# run_sed NAME: sed's replacement of NAME.txt, timed into sedrun.
run_sed() {
  local s; s=$(now_ms)
  sed 's/mail/letter/g' "$WORK/$1.txt" >"$WORK/$1.timed"
  sedrun+=($(($(now_ms) - s)))
}
# replace_and_save NAME: opens a copy of NAME.txt, Ctrl+F, "mail", Tab, "letter", then prints the
# time from Alt+A until Ctrl+S has put what sed gives (NAME.sed) on disk.
replace_and_save() {
  cp "$WORK/$1.txt" "$WORK/replace.txt"
  open_in_kiv replace.txt >&2
  sleep 2
  xdotool key ctrl+f
  local box t0
  box=$(wait_for_window '^Search$' 30)
  xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
  xdotool type mail
  xdotool key Tab
  xdotool type letter
  t0=$(now_ms)
  xdotool key alt+a
  # As a user does: Ctrl+S once the box has gone (keys pressed at a closing box go with it).
  for _ in $(seq 6000); do
    xdotool search --onlyvisible --name '^Search$' >/dev/null 2>&1 || break
    sleep 0.02
  done
  xdotool windowactivate --sync "$KIV_WIN" >/dev/null 2>&1 || true
  xdotool key ctrl+s
  wait_for_bytes "$WORK/replace.txt" "$WORK/$1.sed" 120 || { echo "FAIL: the saved file is not what sed gives" >&2; cmp "$WORK/replace.txt" "$WORK/$1.sed" >&2 || true; exit 1; }
  echo $(($(now_ms) - t0))
  xdotool key F3
  expect_exit "$KIV_PID" 60 >&2
}

typing=() replace=() sedrun=() floor=()
# What the editor must save, for comparing.
for f in small prose; do sed 's/mail/letter/g' "$WORK/$f.txt" >"$WORK/$f.sed"; done
for round in $(seq "$ROUNDS"); do
  # 1. Ten keys at the start of the paragraph, then Ctrl+S.
  cp "$WORK/para.txt" "$WORK/typed.txt"
  { printf 'Hello Bob '; cat "$WORK/para.txt"; } >"$WORK/typed.expected"
  open_in_kiv typed.txt
  sleep 1
  t0=$(now_ms)
  xdotool type --delay 120 'Hello Bob '
  xdotool key ctrl+s
  wait_for_bytes "$WORK/typed.txt" "$WORK/typed.expected" 60 || { echo "FAIL: the typed keys did not reach the file"; exit 1; }
  typing+=($(($(now_ms) - t0)))
  xdotool key F3
  expect_exit "$KIV_PID" 60

  # 2. Replace All and Ctrl+S, beside sed; the order alternates. The same steps on 20 KB give
  # the floor of this harness (xdotool and the polling), which is not the editor's time.
  [ $((round % 2)) -eq 0 ] && run_sed prose
  replace+=($(replace_and_save prose))
  [ $((round % 2)) -eq 1 ] && run_sed prose
  floor+=($(replace_and_save small))
  echo "round $round: typing+save ${typing[-1]} ms; Replace All+save ${replace[-1]} ms (20 KB: ${floor[-1]} ms); sed ${sedrun[-1]} ms"
done
echo "ten keys at a typist's pace (120 ms apart) + Ctrl+S, 2 MB paragraph, first key to disk: $(printf '%s\n' "${typing[@]}" | median)  (goal: 3000 ms)"
echo "Replace All 'mail' in 20 MB + Ctrl+S, Alt+A to disk:                            $(printf '%s\n' "${replace[@]}" | median)"
echo "the same steps on 20 KB (the harness's floor):                                $(printf '%s\n' "${floor[@]}" | median)"
echo "sed 's/mail/letter/g' on the same 20 MB:                                       $(printf '%s\n' "${sedrun[@]}" | median)  (goal: editor <= 3x sed)"
