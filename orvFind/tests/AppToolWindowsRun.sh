#!/bin/sh
# The real program with its tool windows: a first run writes the configuration, which is then
# marked to open the log and statistics windows; the second run must show the log window beside
# the main window, end with Ctrl+Q and code 0, and write both windows' state back.
# Arguments: the program, a scratch folder for the user's folders.
set -u
program="$1"
home="$2"
here=$(dirname "$0")
sh "$here/AppWindowRun.sh" "$program" "$home" > /dev/null || exit 1
config=$(find "$home" -name '*-config.xml' | head -n 1)
sed -i -e 's|<LogWindow bounds="0,0,0,0" visible="false" >|<LogWindow bounds="0,0,0,0" visible="true" >|' \
    -e 's|<XTools>|<XTools><XStatsWindow visible="true" />|' "$config"
grep -q '<XStatsWindow visible="true"' "$config" || { echo "AppToolWindowsRun: no XTools node" >&2; exit 1; }
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home-cache"
unset ORVTESTING
. "$here/FirstMessageClose.sh"
"$program" app > "$home/out2.txt" 2>&1 &
pid=$!
close_first_message || { kill "$pid" 2> /dev/null; exit 1; }
win=$(timeout 150 xdotool search --sync --onlyvisible --name "Orvane Vireve|^OV " | head -n 1)
log=$(timeout 30 xdotool search --sync --onlyvisible --name "Orv Logger" | head -n 1)
if [ -z "$win" ] || [ -z "$log" ]; then
    echo "AppToolWindowsRun: main window '$win' or log window '$log' missing" >&2
    kill "$pid" 2> /dev/null
    cat "$home/out2.txt" >&2
    exit 1
fi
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
        echo "AppToolWindowsRun: Ctrl+Q did not end the program" >&2
        kill "$pid"
        cat "$home/out2.txt" >&2
        exit 1
    fi
done
wait "$pid"
code=$?
if [ "$code" -ne 0 ]; then
    echo "AppToolWindowsRun: exit code $code" >&2
    cat "$home/out2.txt" >&2
    exit 1
fi
# The statistics window wrote its refresh mode when it was built; the log window its bounds and
# level filter. Ctrl+Q closes the tool windows too, so their visibility is the program's choice.
if ! grep -q '<XStatsWindow[^>]*modeRefresh=' "$config" \
    || ! grep -q '<AppenderGUI[^>]*logFilter=' "$config" \
    || grep -q '<LogWindow[^>]*bounds="0,0,0,0"' "$config"; then
    echo "AppToolWindowsRun: the tool windows' state was not written back" >&2
    grep -n "XStatsWindow\|LogWindow\|AppenderGUI" "$config" >&2
    exit 1
fi
echo "AppToolWindowsRun: log and statistics windows opened and recorded in $config"
