#!/bin/sh
# Starts the real program as a user does ("orvFind app") on the display it is given, waits for its
# main window, ends it with Ctrl+Q and checks the exit code and the written configuration file.
# Arguments: the program, a scratch folder for the user's folders.
set -u
program="$1"
home="$2"
here=$(dirname "$0")
. "$here/AppRunCommon.sh"
. "$here/FirstMessageClose.sh"
use_fresh_scratch_home "$home"
if ! command -v xdotool > /dev/null 2>&1; then
    echo "AppWindowRun: xdotool not found" >&2
    exit 1
fi
start_app AppWindowRun "$home/out.txt" || exit 1
quit_with_ctrl_q AppWindowRun "$win" "$pid" "$home/out.txt" || exit 1
config=$(find "$home" -name '*-config.xml' | head -n 1)
if [ -z "$config" ] || ! grep -q '<Config' "$config"; then
    echo "AppWindowRun: no configuration file with the application's settings was written" >&2
    exit 1
fi
echo "AppWindowRun: window '$win' ended with Ctrl+Q, configuration $config"
