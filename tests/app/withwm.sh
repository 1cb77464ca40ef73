#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a program on the X display under a window manager (openbox), so that
# window frames and title bars count as they do on a user's desktop.
# Usage (inside xvfb-run): withwm.sh PROGRAM [ARGS...]
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
# The manager is ready once it has claimed the root window.
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  tries=$((tries + 1))
  if [ "$tries" -gt 100 ] || ! kill -0 "$wm" 2>/dev/null; then
    echo "withwm.sh: openbox did not start" >&2
    kill "$wm" 2>/dev/null
    exit 1
  fi
  sleep 0.1
done
# Whoever started this learns that the program ran (onxvfb.sh).
if [ -n "$KOLMIRA_PROGRAM_STARTED" ]; then
  : >"$KOLMIRA_PROGRAM_STARTED"
fi
"$@"
status=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit "$status"
