#!/bin/sh
# Runs a test on the current X display under a window manager: run-with-window-manager.sh WM TEST...
wm=$1
shift
"$wm" >/dev/null 2>&1 &
wm_pid=$!
# The manager is ready once it has claimed the screen with its supporting window.
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    tries=$((tries + 1))
    if [ $tries -gt 300 ]; then
        echo "$wm did not start" >&2
        kill $wm_pid 2>/dev/null
        exit 1
    fi
    sleep 0.1
done
"$@"
status=$?
kill $wm_pid 2>/dev/null
wait $wm_pid 2>/dev/null
exit $status
