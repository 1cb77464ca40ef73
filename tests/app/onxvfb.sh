#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a program on a 1366 x 768 Xvfb display under a window manager
# (withwm.sh), on the first free display from FROM. Where the display or its
# manager does not come up (a server that fails to start, a display taken
# between xvfb-run's look and the server's start), the program never ran:
# it is started again on a display further on, twice at most. A program that
# ran answers with its own status, whatever it is.
# Usage: onxvfb.sh FROM PROGRAM [ARGS...]
from=$1
shift
started=$(mktemp) || exit 1
for attempt in 1 2 3; do
  rm -f "$started"
  KOLMIRA_PROGRAM_STARTED=$started xvfb-run -a -n "$from" -s "-screen 0 1366x768x24" \
    sh "$(dirname "$0")/withwm.sh" "$@"
  status=$?
  [ -e "$started" ] && break
  echo "onxvfb.sh: the display did not come up (try $attempt, from :$from)" >&2
  from=$((from + 3))
  sleep 1
done
rm -f "$started"
exit "$status"
