#!/usr/bin/env bash
# Every command and option a program's --help lists is in its man page: the first word of each
# line that starts with two spaces ("  rewrap [-w N]", "  /R", "  --version"), each of "a | b"
# alternatives, leaving out placeholders in capitals (FILE).
set -euo pipefail
BIN=$1
MAN=$2
failures=0
for program in kiv kivcom kivfmt kivdict kivthes; do
  help=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ASAN_OPTIONS=detect_leaks=0 \
    timeout 20 "$BIN/$program" --help)
  page=$(LC_ALL=C MANWIDTH=200 man -l "$MAN/$program.1" 2>/dev/null | col -b)
  [ -n "$page" ] || { echo "FAIL: no man page $MAN/$program.1"; exit 1; }
  entries=$(sed -n 's/^  \([^ ].*\)$/\1/p' <<<"$help" | sed 's/  .*//')
  count=0
  while IFS= read -r entry; do
    while IFS= read -r alternative; do
      word=${alternative%% *}
      [[ -n $word && ! $word =~ ^[A-Z_]+$ ]] || continue
      count=$((count + 1))
      grep -qwF -- "$word" <<<"$page" || {
        echo "FAIL: $program --help lists $word; man $program does not"
        failures=$((failures + 1))
      }
    done < <(sed 's/ | /\n/g' <<<"$entry")
  done <<<"$entries"
  [ "$count" -ge 3 ] || { echo "FAIL: found only $count entries in $program --help"; failures=$((failures + 1)); }
done
[ "$failures" -eq 0 ] || exit 1
echo ok
