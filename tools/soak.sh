#!/bin/bash
# Plays the whole road RUNS times, one seed after another from FIRST_SEED (default 1), each from a
# fresh data directory, and prints one summary line:
#   soak: R runs, C crashes, S sanitizer reports, U unbalanced ledgers, L levels lost,
#         N roads not won, game time G s, wall time W s
# A crash is an exit by signal; a sanitizer report is an AddressSanitizer, LeakSanitizer or
# undefined-behaviour line in stderr. The output of every run with a crash, a report or an
# unbalanced ledger or a road not won is kept and named. Exits 1 when there was a crash, a
# report or an unbalanced ledger.
# Usage: soak.sh PROGRAM RUNS [FIRST_SEED]    (JOBS=n runs n at once, default 1)
set -u
if [ $# -lt 2 ]; then
  echo "usage: soak.sh PROGRAM RUNS [FIRST_SEED]" >&2
  exit 2
fi
program=$(realpath "$1")
runs=$2
first=${3:-1}
jobs=${JOBS:-1}
work=$(mktemp -d -t soak.XXXXXX) || exit 1
started=$(date +%s)

play() {
  local dir=$work/$1
  mkdir -p "$dir"
  "$program" --headless --autoplay --seed "$1" --data-dir "$dir/data" >"$dir/out" 2>"$dir/err"
  echo $? >"$dir/rc"
  rm -rf "$dir/data"
}
export -f play
export program work

seq "$first" $((first + runs - 1)) | xargs -P "$jobs" -I{} bash -c 'play {}'

failed=0 crashes=0 reports=0 unbalanced=0 lost=0 notWon=0 game=0 kept=""
for ((seed = first; seed < first + runs; seed++)); do
  dir=$work/$seed
  rc=$(cat "$dir/rc" 2>/dev/null || echo 255)
  keep=0
  if [ "$rc" -gt 128 ]; then crashes=$((crashes + 1)); keep=1; fi
  if grep -q -e 'ERROR: AddressSanitizer' -e 'runtime error:' -e 'LeakSanitizer' "$dir/err"; then
    reports=$((reports + 1))
    keep=1
  fi
  if ! grep -q '^autoplay: ledger balances: ' "$dir/out"; then
    unbalanced=$((unbalanced + 1))
    keep=1
  fi
  lost=$((lost + $(grep -c '^autoplay: level .* lost in ' "$dir/out")))
  if ! grep -q '^autoplay: 5 of 5 levels won in ' "$dir/out"; then
    notWon=$((notWon + 1))
    [ $keep = 1 ] || keep=2  # kept to look at, but the game may lose a level three times
  fi
  seconds=$(sed -n 's/^autoplay: [0-9]* of [0-9]* levels won in \([0-9.]*\) s.*/\1/p' "$dir/out")
  game=$(awk -v a="$game" -v b="${seconds:-0}" 'BEGIN { printf "%.1f", a + b }')
  if [ $keep != 0 ]; then kept="$kept $seed"; else rm -rf "$dir"; fi
  [ $keep = 1 ] && failed=1
done

echo "soak: $runs runs, $crashes crashes, $reports sanitizer reports, $unbalanced unbalanced" \
  "ledgers, $lost levels lost, $notWon roads not won, game time $game s," \
  "wall time $(($(date +%s) - started)) s"
if [ -n "$kept" ]; then
  echo "soak: output of seeds$kept kept in $work"
else
  rmdir "$work" 2>/dev/null
fi
exit $failed
