#!/bin/sh
# Runs a command in a D-Bus session of its own with the desktop's accessibility bus on it, and with
# every Qt program that the command starts publishing its widgets there, as under a screen reader:
#     accessibility-bus.sh COMMAND...
# Readers such as pyatspi find the bus through the session. The session, the bus and its registry
# end with the command.
if [ -z "$QX_ACCESSIBILITY_SESSION" ]; then
    QX_ACCESSIBILITY_SESSION=1 exec dbus-run-session -- sh "$0" "$@"
fi
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

/usr/libexec/at-spi-bus-launcher --launch-immediately &
launcher=$!
tries=0
until dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null 2>&1; do
    tries=$((tries + 1))
    if [ $tries -gt 300 ]; then
        echo "the accessibility bus did not start" >&2
        kill $launcher 2>/dev/null
        exit 1
    fi
    sleep 0.1
done

"$@"
status=$?
kill $launcher 2>/dev/null
wait $launcher 2>/dev/null
exit $status
