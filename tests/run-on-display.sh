#!/bin/sh
# Runs a test on the current X display once the server answers, optionally under a window manager:
#     run-on-display.sh [--window-manager WM] TEST...
# A program started before the server takes clients fails at once with "could not connect to
# display"; the server must run with -noreset, or the check's own leaving would reset it.
wm=
if [ "$1" = --window-manager ]; then
    wm=$2
    shift 2
fi

# wait_for WHAT COMMAND...: retries COMMAND for up to 30 s.
wait_for() {
    what=$1
    shift
    tries=0
    until "$@" >/dev/null 2>&1; do
        tries=$((tries + 1))
        if [ $tries -gt 300 ]; then
            echo "$what" >&2
            return 1
        fi
        sleep 0.1
    done
}

wait_for "the X server on $DISPLAY does not answer" xprop -root || exit 1
if [ -z "$wm" ]; then
    exec "$@"
fi

"$wm" >/dev/null 2>&1 &
wm_pid=$!
# The manager is ready once it has claimed the screen with its supporting window.
if ! wait_for "$wm did not start" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'; then
    kill $wm_pid 2>/dev/null
    exit 1
fi
"$@"
status=$?
kill $wm_pid 2>/dev/null
wait $wm_pid 2>/dev/null
exit $status
