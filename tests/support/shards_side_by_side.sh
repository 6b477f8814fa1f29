#!/bin/sh
# shards_side_by_side.sh SHARDS TESTS [ARGS...]: runs the GoogleTest binary
# TESTS as SHARDS parts side by side (GTEST_TOTAL_SHARDS), each on a display
# of its own under a window manager (with_window_manager.sh). For a binary
# whose tests mostly wait on timers and other processes: the parts share the
# machine's cores without crowding each other. Every part's output is shown
# and the exit status is 0 only when every part passed.
set -u
shards=$1
shift
here=$(dirname "$0")
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

i=0
while [ "$i" -lt "$shards" ]; do
  (GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$i sh "$here/with_window_manager.sh" "$@" >"$logs/$i" 2>&1
   echo $? >"$logs/$i.status") &
  i=$((i + 1))
done
wait

failed=0
i=0
while [ "$i" -lt "$shards" ]; do
  echo "== part $((i + 1)) of $shards"
  cat "$logs/$i"
  [ "$(cat "$logs/$i.status")" = 0 ] || failed=1
  i=$((i + 1))
done
exit $failed
