#!/bin/sh
# The bot plays the whole road headless from a fresh data directory, twice with the same seed.
# Passes when both runs win all five levels with a balanced money ledger (the program exits 0
# only then; a level counts as lost past ten minutes of game time) and print the same lines.
# Usage: autoplay_road.sh PROGRAM [SEED]
set -u
program=$1
seed=${2:-7}
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT

for run in first second; do
  if ! "$program" --headless --autoplay --seed "$seed" --data-dir "$work/$run" \
      > "$work/$run.out" 2> "$work/$run.err"; then
    echo "the $run run did not win the road:"
    grep '^autoplay:' "$work/$run.out"
    tail -5 "$work/$run.err"
    exit 1
  fi
  grep '^autoplay:' "$work/$run.out" > "$work/$run.lines"
done

cat "$work/first.lines"
for level in 1 2 3 4 5; do
  grep -q "^autoplay: level $level won in " "$work/first.lines" || {
    echo "level $level was not won"
    exit 1
  }
done
grep -q '^autoplay: 5 of 5 levels won in ' "$work/first.lines" || { echo "no summary of 5 wins"; exit 1; }
grep -q '^autoplay: ledger balances: ' "$work/first.lines" || { echo "the money ledger does not balance"; exit 1; }
if ! diff "$work/first.lines" "$work/second.lines"; then
  echo "the same seed gave different lines"
  exit 1
fi
