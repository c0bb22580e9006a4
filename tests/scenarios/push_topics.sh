#!/bin/sh
# Four launches of the real game on one data folder, moving the device between languages and
# time zones; after each, the saved topic values and the subscriptions file are checked.
#   1. French, UTC+1: joins all-fr and all-fr1.
#   2. French, UTC-5: leaves both, joins all-fr and all-fr-5, saves -5.
#   3. Polish (not in the map: "en"), UTC+5:30 (hours 5): one of the two unsubscriptions fails
#      (the local platform's failure rate, seeded), so nothing more happens in this launch.
#   4. The same device again: the move is retried and completes (all-en, all-en5).
# Usage: push_topics.sh RIDEDUZU DATA_DIR
set -u
game="$1"
data="$2"
script="$(dirname "$0")/push_topics/launch.txt"
rm -rf "$data"
failures=0

launch() {  # lang tz expected-language expected-hours topic... (topics: the whole file's list)
    lang="$1"; tz="$2"; want_lang="$3"; want_hours="$4"; shift 4
    if ! "$game" --headless --ads none --lang "$lang" --tz-offset "$tz" --script "$script" --data-dir "$data" >/dev/null; then
        echo "launch --lang $lang --tz-offset $tz: the script failed"; failures=$((failures + 1)); return
    fi
    state="$data/push_state.json"
    grep -q "\"Notification.LanguageCode\": *\"$want_lang\"" "$state" ||
        { echo "launch $lang $tz: saved language is not $want_lang"; failures=$((failures + 1)); }
    grep -q "\"Notification.TimeZoneHours\": *$want_hours[,}]" "$state" ||
        { echo "launch $lang $tz: saved hours are not $want_hours"; failures=$((failures + 1)); }
    topics=$(tr -d ' \n' < "$data/push_topics.json" | sed 's/.*"topics":\[\([^]]*\)\].*/\1/')
    want=$(printf '"%s",' "$@" | sed 's/,$//')
    [ "$topics" = "$want" ] ||
        { echo "launch $lang $tz: topics are [$topics], expected [$want]"; failures=$((failures + 1)); }
    echo "launch --lang $lang --tz-offset $tz: saved $want_lang $want_hours, topics [$topics]"
}

launch fr_FR +1 fr 1 all-fr all-fr1
launch fr_FR -5 fr -5 all-fr all-fr-5
launch pl_PL +5:30 fr -5 all-fr-5
launch pl_PL +5:30 en 5 all-en all-en5
[ "$failures" -eq 0 ]
