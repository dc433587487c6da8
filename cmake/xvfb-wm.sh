#!/bin/sh
# Runs a program under a window manager on the display it is given (cmake/xvfb-test.sh starts it
# on its Xvfb display when ORV_XVFB_WM names one): the manager frames and places the windows as on a
# desktop. Its settings and files live in a scratch folder that goes with it. A missing manager is
# an error, not a reason to run without one. Arguments: the window manager, the program and its
# arguments.
wm="$1"
shift
if ! command -v "$wm" > /dev/null 2>&1; then
    echo "xvfb-wm: window manager '$wm' not found (Debian package $wm)" >&2
    exit 1
fi
scratch=$(mktemp -d)
mkdir -p "$scratch/wm"
# IceWM's task bar without clock and monitors: nothing on it repaints while a test runs.
printf '%s\n' TaskBarShowClock=0 TaskBarShowCPUStatus=0 TaskBarShowNetStatus=0 \
    TaskBarShowMEMStatus=0 TaskBarShowMailboxStatus=0 > "$scratch/wm/preferences"
HOME="$scratch" ICEWM_PRIVCFG="$scratch/wm" "$wm" > "$scratch/wm.log" 2>&1 &
wm_pid=$!
# The manager is up once it names the current desktop (xdotool, Debian package xdotool).
waited=0
while ! xdotool get_desktop > /dev/null 2>&1; do
    if ! kill -0 "$wm_pid" 2> /dev/null || [ "$waited" -ge 200 ]; then
        echo "xvfb-wm: window manager '$wm' did not start" >&2
        cat "$scratch/wm.log" >&2
        kill "$wm_pid" 2> /dev/null
        rm -rf "$scratch"
        exit 1
    fi
    sleep 0.05
    waited=$((waited + 1))
done
"$@"
code=$?
kill "$wm_pid" 2> /dev/null
wait "$wm_pid" 2> /dev/null
rm -rf "$scratch"
exit "$code"
