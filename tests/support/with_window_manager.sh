#!/bin/sh
# with_window_manager.sh COMMAND [ARGS...]: runs COMMAND on an X display of
# its own (Xvfb, 1280x1024, or the size SCREEN_SIZE names, such as 800x600)
# managed by openbox, with Qt on that display; both are ended afterwards.
# The exit status is COMMAND's.
#
# Each start is waited for as long as a loaded two-core machine needs
# (PLACEON_START_WAIT seconds, 120 unless set), checking ten times a second;
# a start that does not come says what was waited for and for how long, and
# the run ends with status 1 without running COMMAND.
set -u
dir=$(mktemp -d)
limit=${PLACEON_START_WAIT:-120}

# wait_for WHAT PID CONDITION...: waits until the command CONDITION
# succeeds, while the program PID runs; returns 1 if the program ends first.
wait_for() {
  what=$1
  pid=$2
  shift 2
  tries=0
  until "$@"; do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "with_window_manager.sh: the program ended while waiting for $what" >&2
      return 1
    fi
    tries=$((tries + 1))
    if [ $tries -gt $((limit * 10)) ]; then
      echo "with_window_manager.sh: waited ${limit} s for $what, in vain" >&2
      exit 1
    fi
    sleep 0.1
  done
  [ $tries -gt 50 ] && echo "with_window_manager.sh: waited $((tries / 10)) s for $what" >&2
  return 0
}

display_named() { [ -s "$dir/display" ]; }
wm_named() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

Xvfb -displayfd 3 -screen 0 "${SCREEN_SIZE:-1280x1024}x24" -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 &
xvfb=$!
wm=
trap 'kill $wm $xvfb 2>/dev/null; wait 2>/dev/null; rm -rf "$dir"' EXIT
wait_for "Xvfb to name its display" $xvfb display_named || exit 1
DISPLAY=:$(cat "$dir/display")
export DISPLAY
# The window manager has taken the display once it names itself on the root.
# On a loaded machine with other displays starting beside this one, openbox
# has been seen to end at its start: it is started again, at most three
# times, and what it said is shown.
starts=0
until [ -n "$wm" ] && kill -0 "$wm" 2>/dev/null && wm_named; do
  starts=$((starts + 1))
  if [ $starts -gt 3 ]; then
    echo "with_window_manager.sh: openbox ended at each of three starts on $DISPLAY; it said:" >&2
    cat "$dir/openbox.log" >&2
    exit 1
  fi
  openbox --sm-disable >"$dir/openbox.log" 2>&1 &
  wm=$!
  wait_for "openbox to name itself on the root window of $DISPLAY" $wm wm_named || cat "$dir/openbox.log" >&2
done
QT_QPA_PLATFORM=xcb "$@"
