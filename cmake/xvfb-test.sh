#!/bin/sh
# Runs a test program on a virtual X display of its own (Xvfb, Debian package xvfb, with xauth), its
# screen 1600x1000x24 unless ORV_XVFB_SCREEN names another, under the window manager that
# ORV_XVFB_WM names (cmake/xvfb-wm.sh), else under none. Listing GoogleTest cases needs no display.
# Without Xvfb the program runs offscreen, where tests that need a display skip or fail as they
# decide.
#
# The server picks a free display number itself (-displayfd), so that many tests can start their
# displays at once; xvfb-run -a looks for a free number before it starts the server, and two runs
# started together took the same one. Clients need the cookie of a scratch authority file. The
# server does not reset when its last client leaves: a client that came during a reset (the
# window manager while the script asked whether it is up) was refused.
for arg in "$@"; do
    if [ "$arg" = "--gtest_list_tests" ]; then
        QT_QPA_PLATFORM=offscreen exec "$@"
    fi
done
if ! command -v Xvfb > /dev/null 2>&1 || ! command -v xauth > /dev/null 2>&1; then
    echo "xvfb-test: Xvfb or xauth not found, running without a display" >&2
    QT_QPA_PLATFORM=offscreen exec "$@"
fi
scratch=$(mktemp -d)
: > "$scratch/auth"
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
# A wildcard entry without a display number holds for whichever display the server takes.
printf 'ffff 0000  0000  0012 4d49542d4d414749432d434f4f4b49452d31 0010 %s\n' "$cookie" |
    xauth -q -f "$scratch/auth" nmerge -
Xvfb -displayfd 3 -auth "$scratch/auth" -nolisten tcp -noreset \
    -screen 0 "${ORV_XVFB_SCREEN:-1600x1000x24}" 3> "$scratch/display" > "$scratch/xvfb.log" 2>&1 &
server=$!
waited=0
# The number is complete with its line end: display 12 is written after the server took it, not as
# a 1 first.
while ! od -An -c "$scratch/display" 2> /dev/null | grep -q '\\n'; do
    if ! kill -0 "$server" 2> /dev/null || [ "$waited" -ge 600 ]; then
        echo "xvfb-test: Xvfb did not start" >&2
        cat "$scratch/xvfb.log" >&2
        kill "$server" 2> /dev/null
        rm -rf "$scratch"
        exit 1
    fi
    sleep 0.05
    waited=$((waited + 1))
done
DISPLAY=":$(head -n 1 "$scratch/display")"
XAUTHORITY="$scratch/auth"
QT_QPA_PLATFORM=xcb
export DISPLAY XAUTHORITY QT_QPA_PLATFORM
if [ -n "${ORV_XVFB_WM:-}" ]; then
    sh "$(dirname "$0")/xvfb-wm.sh" "$ORV_XVFB_WM" "$@"
else
    "$@"
fi
code=$?
kill "$server" 2> /dev/null
wait "$server" 2> /dev/null
rm -rf "$scratch"
exit "$code"
