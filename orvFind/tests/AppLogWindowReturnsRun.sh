#!/bin/sh
# The real program as a user runs it twice: in the first run the log window is opened with its
# key (Ctrl+L) and the program ended with Ctrl+Q; the second run must open the log window again by
# itself, beside the main window.
# Arguments: the program, a scratch folder for the user's folders.
set -u
program="$1"
home="$2"
here=$(dirname "$0")
. "$here/AppRunCommon.sh"
. "$here/FirstMessageClose.sh"
use_fresh_scratch_home "$home"

# Says why the run failed, ends the program and shows its output ($2); the run ends with 1.
fail() {
    echo "AppLogWindowReturnsRun: $1" >&2
    kill "$pid" 2> /dev/null
    [ -n "$2" ] && cat "$2" >&2
    exit 1
}

start_app AppLogWindowReturnsRun "$home/out1.txt" || exit 1
if xdotool search --onlyvisible --name "Orv Logger" > /dev/null 2>&1; then
    fail "the log window was open before it was asked for" ""
fi
# Ctrl+L toggles the log window; a key before the window has the focus is lost: press again.
log=""
for attempt in 1 2 3; do
    xdotool windowfocus --sync "$win" 2> /dev/null
    sleep 1
    xdotool key ctrl+l
    log=$(timeout 20 xdotool search --sync --onlyvisible --name "Orv Logger" | head -n 1)
    [ -n "$log" ] && break
done
[ -n "$log" ] || fail "Ctrl+L opened no log window" "$home/out1.txt"
quit_with_ctrl_q AppLogWindowReturnsRun "$win" "$pid" "$home/out1.txt" || exit 1
config=$(find "$home" -name '*-config.xml' | head -n 1)
if [ -z "$config" ] || ! grep -q '<LogWindow[^>]*visible="true"' "$config"; then
    echo "AppLogWindowReturnsRun: the open log window was not recorded as open in '$config'" >&2
    [ -n "$config" ] && grep -n "LogWindow\|AppenderGUI" "$config" >&2
    exit 1
fi

start_app AppLogWindowReturnsRun "$home/out2.txt" || exit 1
log=$(timeout 30 xdotool search --sync --onlyvisible --name "Orv Logger" | head -n 1)
[ -n "$log" ] || fail "the log window did not come back at the next start" "$home/out2.txt"
quit_with_ctrl_q AppLogWindowReturnsRun "$win" "$pid" "$home/out2.txt" || exit 1
echo "AppLogWindowReturnsRun: the log window opened with Ctrl+L came back at the next start"
