#!/bin/sh
# walk_in_parts.sh WALK_TESTS: runs the screen walk of both programs in three
# parts side by side (placeon's screens split in two, callmark's), each on a
# display of its own (with_window_manager.sh) of 800x600, the smallest screen
# the programs are made for: every window is checked to fit it, and what a
# larger screen shows is checked there too. Every part's output is shown and
# the exit status is 0 only when every part passed.
set -u
tests=$1
here=$(dirname "$0")
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

part() {  # part NAME FILTER PART SCREEN_SIZE
  PLACEON_WALK_PART=$3 SCREEN_SIZE=$4 sh "$here/with_window_manager.sh" "$tests" --gtest_filter="$2" >"$logs/$1" 2>&1
  echo $? >"$logs/$1.status"
}

part placeon-1 'PlaceonWalkTest.*' 0/2 800x600 &
part placeon-2 'PlaceonWalkTest.*' 1/2 800x600 &
part callmark 'CallmarkWalkTest.*' 0/1 800x600 &
wait

failed=0
for name in placeon-1 placeon-2 callmark; do
  echo "== $name"
  cat "$logs/$name"
  [ "$(cat "$logs/$name.status")" = 0 ] || failed=1
done
exit $failed
