#!/usr/bin/env bash
# Runs Orca, the desktop's screen reader, against the app and lets a script drive both by keys:
# usage run-orca-test.sh VELOMI SCRIPT. Everything lives in a private session bus with its own
# accessibility bus, a virtual display and a home of its own; speech goes to speech-dispatcher's
# silent module while Orca writes what it says to its debug log, which the script reads.
# Exit code 77 (skipped) only where Orca cannot start here at all.
set -uo pipefail

app=$1
script=$2

. "$(dirname "$0")/../support/desktop-session.sh"
desktop_session_enter "Orca cannot start here" "$0" "$@"
desktop_session_require orca speech-dispatcher gsettings Xvfb xdotool /usr/libexec/at-spi-bus-launcher \
    /usr/libexec/at-spi2-registryd
desktop_session_start
mkdir -p "$work/home/.config/speech-dispatcher" "$work/orca"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset LANGUAGE

gsettings set org.gnome.desktop.a11y.applications screen-reader-enabled true 2>>"$work/gsettings.log"
gsettings set org.gnome.desktop.interface toolkit-accessibility true 2>>"$work/gsettings.log"
/usr/libexec/at-spi-bus-launcher --launch-immediately 2>"$work/atspi.log" &
pids+=($!)
/usr/libexec/at-spi2-registryd 2>"$work/registryd.log" &
pids+=($!)

# Speech that makes no sound: the dummy module, and ALSA writing to nowhere.
cat >"$HOME/.config/speech-dispatcher/speechd.conf" <<CONF
AudioOutputMethod "alsa"
AddModule "dummy" "sd_dummy" "dummy.conf"
DefaultModule dummy
CONF
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$HOME/.asoundrc"
# It puts itself in the background: its pid file lets the session end it. It also ends by itself a
# minute after its last client, should that clean-up never run.
speech-dispatcher --spawn --timeout 60 --pid-file "$work/speechd.pid" >"$work/speechd.log" 2>&1

# Orca ends any other Orca of the same user it finds by process name, machine-wide, and buffers its
# log: this copy goes by a name of its own, writes each line at once and logs what it decides and
# says rather than every event (which slows it down on a busy machine).
name="orca$$"
name=${name:0:15}
sed -e "s/setProcessName('orca')/setProcessName('$name')/" \
    -e "s/pgrep -u %s -x orca'/pgrep -u %s -x $name'/" \
    -e "s/open(args.debug_file, 'w')/open(args.debug_file, 'w', buffering=1)/" \
    -e "s/debug.debugLevel = debug.LEVEL_ALL/debug.debugLevel = debug.LEVEL_INFO/" \
    "$(command -v orca)" >"$work/bin/$name"
for changed in "setProcessName('$name')" "-x $name'" "buffering=1" "LEVEL_INFO"; do
    grep -qF -- "$changed" "$work/bin/$name" || {
        echo "FAILED: this Orca's launcher is not the one the test knows how to rename ($changed)"
        exit 1
    }
done
chmod +x "$work/bin/$name"
# Keys are not echoed, typed characters are: what is heard while typing comes from the app's text
# events, not from Orca hearing the keys.
cat >"$work/orca/user-settings.conf" <<JSON
{"general": {}, "pronunciations": {}, "keybindings": {},
 "profiles": {"default": {"profile": ["Default", "default"], "pronunciations": {}, "keybindings": {},
                          "enableKeyEcho": false, "enableEchoByCharacter": true}}}
JSON

# WhatsApp counts as installed, SMS does not.
desktop_session_fake_desktop

"$work/bin/$name" -d braille -u "$work/orca" --debug-file="$work/orca.log" >"$work/orca.out" 2>&1 &
orca=$!
pids+=($orca)

export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset VELOMI_REMOTE_CONFIG_URL VELOMI_TEXT_SIZE VELOMI_REDUCE_MOTION
[ -n "${ASAN_OPTIONS:-}" ] && export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
# A region, so the send screen starts with a calling code (+1); Orca keeps C.UTF-8.
/usr/bin/python3 "$script" --app "$app" --app-locale en_US.UTF-8 --orca-pid "$orca" --orca-log "$work/orca.log" \
    --orca-output "$work/orca.out" --app-log "$work/app.log" --opened "$work/opened"
status=$?
[ $status -eq 77 ] && desktop_session_skip "Orca did not start"
if [ $status -ne 0 ]; then
    echo "--- app output"
    cat "$work/app.log"
    echo "--- speech-dispatcher"
    cat "$work/speechd.log"
fi
exit $status
