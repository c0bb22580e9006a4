#!/bin/sh
# The autoplay bot over every level, on foot from every launch point and on three vehicles, with
# the house ads on (it closes them as a player would). Checks that every run reached its results
# screen in time, that every level's median score on foot is above zero, that every hazard kind
# went into action in some run, and that a second run of one level prints the same lines.
# Usage: autoplay.sh RIDEDUZU DATA_DIR
set -u
game="$1"
data="$2"
rm -rf "$data"
mkdir -p "$data"
failures=0
fail() { echo "$1"; failures=$((failures + 1)); }

"$game" --autoplay --ads local --seed 7 --data-dir "$data/all" --fresh-data > "$data/all.txt" 2>&1 ||
    fail "autoplay over every level exited non-zero"
runs=$(grep -c "^level .* results hazards" "$data/all.txt")
summaries=$(grep -c "^summary level" "$data/all.txt")
[ "$summaries" -eq 21 ] || fail "expected 21 level summaries, found $summaries"
[ "$runs" -eq $((21 * 11)) ] || fail "expected $((21 * 11)) runs ending in their results, found $runs"
grep -q "NO-RESULTS" "$data/all.txt" && fail "a run did not reach its results screen within 30 s"
grep "^summary level" "$data/all.txt" | grep -q "median score on foot 0," &&
    fail "a level's median score on foot is zero"
for kind in bow arrow_wall arrow_trap bomb timed_bomb missile latching_missile meteor meteor_shower \
            saw hammer boost_pad wind sliding_platform attacker_drone attacker_ship button door_opened; do
    grep "^level " "$data/all.txt" | grep -q "hazards .*\b$kind:" || fail "no run set off a $kind"
done

"$game" --autoplay-level 9 --ads local --seed 7 --data-dir "$data/one" --fresh-data > "$data/one.txt" 2>&1 ||
    fail "autoplay of level 9 exited non-zero"
# A second fresh data folder: the same seed, the same lines.
"$game" --autoplay-level 9 --ads local --seed 7 --data-dir "$data/two" --fresh-data > "$data/two.txt" 2>&1
cmp -s "$data/one.txt" "$data/two.txt" || fail "the same seed printed different lines"
[ "$(grep -c "^level 09" "$data/one.txt")" -eq 11 ] || fail "level 9 alone did not play 11 runs"

[ "$failures" -eq 0 ] && echo "autoplay: every check passed" || cat "$data/all.txt" | grep "^summary"
exit "$failures"
