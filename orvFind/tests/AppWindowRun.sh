#!/bin/sh
# Starts the real program as a user does ("orvFind app") on the display it is given, waits for its
# main window, ends it with Ctrl+Q and checks the exit code and the written configuration file.
# Arguments: the program, a scratch folder for the user's folders.
set -u
program="$1"
home="$2"
# The cache (fontconfig's among others) stays between runs: building it anew under load is slow.
rm -rf "$home" && mkdir -p "$home/config" "$home/data" "$home-cache"
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home-cache"
unset ORVTESTING
if ! command -v xdotool > /dev/null 2>&1; then
    echo "AppWindowRun: xdotool not found" >&2
    exit 1
fi
. "$(dirname "$0")/FirstMessageClose.sh"
"$program" app > "$home/out.txt" 2>&1 &
pid=$!
close_first_message || { kill "$pid" 2> /dev/null; exit 1; }
win=$(timeout 150 xdotool search --sync --onlyvisible --name "Orvane Vireve|^OV " | head -n 1)
if [ -z "$win" ]; then
    echo "AppWindowRun: no main window appeared" >&2
    kill "$pid" 2> /dev/null
    cat "$home/out.txt" >&2
    exit 1
fi
# Without a window manager the window gets the keyboard focus directly; the keys then go through
# the XTEST extension like a real keyboard's.
xdotool windowfocus --sync "$win" 2> /dev/null
sleep 1
xdotool key ctrl+q
waited=0
while kill -0 "$pid" 2> /dev/null; do
    sleep 1
    waited=$((waited + 1))
    # A key that came before the window took the focus is lost: focus and press again.
    if [ $((waited % 15)) -eq 0 ]; then
        xdotool windowfocus --sync "$win" 2> /dev/null
        xdotool key ctrl+q
    fi
    if [ "$waited" -ge 90 ]; then
        echo "AppWindowRun: Ctrl+Q did not end the program" >&2
        kill "$pid"
        cat "$home/out.txt" >&2
        exit 1
    fi
done
wait "$pid"
code=$?
if [ "$code" -ne 0 ]; then
    echo "AppWindowRun: exit code $code" >&2
    cat "$home/out.txt" >&2
    exit 1
fi
config=$(find "$home" -name '*-config.xml' | head -n 1)
if [ -z "$config" ] || ! grep -q '<Config' "$config"; then
    echo "AppWindowRun: no configuration file with the application's settings was written" >&2
    exit 1
fi
echo "AppWindowRun: window '$win' ended with Ctrl+Q, configuration $config"
