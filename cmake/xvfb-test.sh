#!/bin/sh
# Runs a test program on a virtual X display (xvfb-run, Debian package xvfb, with xauth), its
# screen 1600x1000x24 unless ORV_XVFB_SCREEN names another, under the window manager that
# ORV_XVFB_WM names (cmake/xvfb-wm.sh), else under none. Listing GoogleTest cases needs no display.
# Without xvfb-run the program runs offscreen, where tests that need a display skip or fail as they
# decide.
for arg in "$@"; do
    if [ "$arg" = "--gtest_list_tests" ]; then
        QT_QPA_PLATFORM=offscreen exec "$@"
    fi
done
if ! command -v xvfb-run > /dev/null 2>&1; then
    echo "xvfb-test: xvfb-run not found, running without a display" >&2
    QT_QPA_PLATFORM=offscreen exec "$@"
fi
screen="-screen 0 ${ORV_XVFB_SCREEN:-1600x1000x24}"
if [ -n "${ORV_XVFB_WM:-}" ]; then
    QT_QPA_PLATFORM=xcb exec xvfb-run -a -s "$screen" sh "$(dirname "$0")/xvfb-wm.sh" \
        "$ORV_XVFB_WM" "$@"
fi
QT_QPA_PLATFORM=xcb exec xvfb-run -a -s "$screen" "$@"
