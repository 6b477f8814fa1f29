#!/bin/sh
# with_window_manager.sh COMMAND [ARGS...]: runs COMMAND on an X display of
# its own (Xvfb, 1280x1024, or the size SCREEN_SIZE names, such as 800x600)
# managed by openbox, with Qt on that display; both are ended afterwards.
# The exit status is COMMAND's.
set -u
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "${SCREEN_SIZE:-1280x1024}x24" -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 &
xvfb=$!
wm=
trap 'kill $wm $xvfb 2>/dev/null; wait 2>/dev/null; rm -rf "$dir"' EXIT
i=0
until [ -s "$dir/display" ]; do
  i=$((i + 1)); [ $i -gt 100 ] && { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
DISPLAY=:$(cat "$dir/display")
export DISPLAY
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
# The window manager has taken the display once it names itself on the root.
i=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  i=$((i + 1)); [ $i -gt 100 ] && { echo "openbox did not start" >&2; exit 1; }
  sleep 0.1
done
QT_QPA_PLATFORM=xcb "$@"
