#!/usr/bin/env bash
# Runs the AT-SPI client against the app: usage run-atspi-test.sh VELOMI CLIENT.
# Starts a private session bus (dbus-run-session), the accessibility bus (at-spi-bus-launcher),
# a virtual display (Xvfb) and the app with its own settings folders and a recording xdg-open.
set -uo pipefail

app=$1
client=$2

if [ -z "${VELOMI_ATSPI_INSIDE:-}" ]; then
    if ! command -v dbus-run-session >/dev/null || ! dbus-run-session -- true 2>/dev/null; then
        echo "SKIPPED: no D-Bus session bus can be started here (dbus-run-session is missing or fails)"
        exit 77
    fi
    VELOMI_ATSPI_INSIDE=1 exec dbus-run-session -- "$0" "$@"
fi

missing=()
for tool in Xvfb xdotool /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || missing+=("python3-pyatspi")
if [ ${#missing[@]} -gt 0 ]; then
    echo "FAILED: missing ${missing[*]}; run scripts/install-deps.sh"
    exit 1
fi

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 800x1000x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "FAILED: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

/usr/libexec/at-spi-bus-launcher --launch-immediately 2>"$work/atspi.log" &
pids+=($!)

mkdir -p "$work/bin" "$work/config" "$work/data/applications" "$work/runtime"
chmod 700 "$work/runtime"
# The desktop "opens" links by writing them down; WhatsApp counts as installed.
cat >"$work/bin/xdg-open" <<SH
#!/bin/sh
echo "\$1" >>"$work/opened"
SH
chmod +x "$work/bin/xdg-open"
cat >"$work/data/applications/whatsapp.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=WhatsApp
Exec=true %u
MimeType=x-scheme-handler/whatsapp;
DESKTOP

export PATH="$work/bin:$PATH" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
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
