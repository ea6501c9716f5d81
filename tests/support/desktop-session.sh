# Sourced by the tests that run the app in a desktop of their own (the AT-SPI client and Orca): a
# private session bus, a work folder removed on exit with every process started for it, a virtual
# display, and a desktop that writes down the links it is asked to open and has a WhatsApp handler.

# Ends the test as skipped (exit 77), saying why; under CI, which must run it, as failed.
desktop_session_skip() {
    if [ -n "${CI:-}" ]; then
        echo "FAILED: $1 (CI must run this test)"
        exit 1
    fi
    echo "SKIPPED: $1"
    exit 77
}

# Runs the calling script again inside a private session bus; where none can start, the test is
# skipped and says why. Usage: desktop_session_enter "what cannot run" "$0" "$@"
desktop_session_enter() {
    local what=$1
    shift
    [ -n "${VELOMI_DESKTOP_SESSION:-}" ] && return
    if ! command -v dbus-run-session >/dev/null || ! dbus-run-session -- true 2>/dev/null; then
        desktop_session_skip "$what: no D-Bus session bus (dbus-run-session is missing or fails)"
    fi
    VELOMI_DESKTOP_SESSION=1 exec dbus-run-session -- "$@"
}

# Fails the test, naming what is missing, unless every tool given and pyatspi are here.
desktop_session_require() {
    local missing=() tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || missing+=("$tool")
    done
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || missing+=("python3-pyatspi")
    if [ ${#missing[@]} -gt 0 ]; then
        echo "FAILED: missing ${missing[*]}; run scripts/install-deps.sh"
        exit 1
    fi
}

# $work: the folder, with the session's data and runtime folders; $pids: what to end on exit,
# beside any daemon that named itself in a $work/*.pid file. Then the display, whose number goes
# to DISPLAY once Xvfb accepts clients.
desktop_session_start() {
    work=$(mktemp -d)
    pids=()
    trap desktop_session_end EXIT
    mkdir -p "$work/bin" "$work/data/applications" "$work/runtime"
    chmod 700 "$work/runtime"
    export XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
    Xvfb -displayfd 3 -screen 0 800x1000x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    pids+=($!)
    for _ in $(seq 300); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || { echo "FAILED: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
    export DISPLAY=":$(head -n1 "$work/display")"
}

desktop_session_end() {
    local pid file
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    for file in "$work"/*.pid; do
        [ -s "$file" ] && kill "$(cat "$file")" 2>/dev/null
    done
    wait 2>/dev/null
    rm -rf "$work"
}

# The desktop "opens" links by writing them to $work/opened; WhatsApp counts as installed.
desktop_session_fake_desktop() {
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
    export PATH="$work/bin:$PATH"
}
