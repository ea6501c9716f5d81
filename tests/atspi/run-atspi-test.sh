#!/usr/bin/env bash
# Runs the AT-SPI client against the app: usage run-atspi-test.sh VELOMI CLIENT.
# Starts a private session bus (dbus-run-session), the accessibility bus (at-spi-bus-launcher),
# a virtual display (Xvfb) and the app with its own settings folders and a recording xdg-open.
set -uo pipefail

app=$1
client=$2

. "$(dirname "$0")/../support/desktop-session.sh"
desktop_session_enter "the AT-SPI test cannot run" "$0" "$@"
desktop_session_require Xvfb xdotool /usr/libexec/at-spi-bus-launcher
desktop_session_start

/usr/libexec/at-spi-bus-launcher --launch-immediately 2>"$work/atspi.log" &
pids+=($!)

mkdir -p "$work/config"
desktop_session_fake_desktop
export XDG_CONFIG_HOME="$work/config"
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# A region, so the send screen starts with a calling code (+1).
export LC_ALL=en_US.UTF-8 LANG=en_US.UTF-8
unset LANGUAGE VELOMI_REMOTE_CONFIG_URL VELOMI_TEXT_SIZE VELOMI_REDUCE_MOTION
# Under the sanitizers: libxkbcommon-x11 hands strndup a counted name with no terminator, which
# is valid, but ASan's strict string check reads on to a terminator and reports it.
[ -n "${ASAN_OPTIONS:-}" ] && export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
# The client starts the app once it listens, so no event of the app's can come before.
/usr/bin/python3 "$client" --app "$app" --log "$work/app.log" --opened "$work/opened"
status=$?
if [ $status -ne 0 ]; then
    echo "--- app output"
    cat "$work/app.log"
fi
exit $status
