#!/bin/sh
# Runs a test of the Win32 windows on a virtual screen of its own:
#   on_screen.sh COMMAND [ARGUMENT ...]
# Wine's desktop takes the display of the first program of a Wine session,
# and the session lasts while any program of the prefix runs, and a few
# seconds more. A session begun without a screen (the suite's other tests)
# or on a screen already gone would leave the windows nowhere: so the
# windows' tests have a prefix of their own (WINEPREFIX), each begins once
# the last session has ended and ends its own before it returns.
# The screen is 1280×1024 unless SONGHUO_SCREEN gives another (WIDTHxHEIGHTxDEPTH).
set -u
wineserver -w
xvfb-run -a -s "-screen 0 ${SONGHUO_SCREEN:-1280x1024x24}" "$@"
status=$?
wineserver -w
exit $status
