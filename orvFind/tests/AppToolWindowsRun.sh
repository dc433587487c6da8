#!/bin/sh
# The real program with its tool windows: a first run writes the configuration, which is then
# marked to open the log and statistics windows; the second run must show the log window beside
# the main window, end with Ctrl+Q and code 0, and write both windows' state back, still open.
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
. "$here/AppRunCommon.sh"
. "$here/FirstMessageClose.sh"
use_scratch_home "$home"
start_app AppToolWindowsRun "$home/out2.txt" || exit 1
log=$(timeout 30 xdotool search --sync --onlyvisible --name "Orv Logger" | head -n 1)
if [ -z "$log" ]; then
    echo "AppToolWindowsRun: no log window beside main window '$win'" >&2
    kill "$pid" 2> /dev/null
    cat "$home/out2.txt" >&2
    exit 1
fi
quit_with_ctrl_q AppToolWindowsRun "$win" "$pid" "$home/out2.txt" || exit 1
# The statistics window wrote its refresh mode when it was built; the log window its bounds and
# level filter. Both were open when Ctrl+Q came, so both are recorded open for the next start.
if ! grep -q '<XStatsWindow[^>]*modeRefresh=' "$config" \
    || ! grep -q '<AppenderGUI[^>]*logFilter=' "$config" \
    || grep -q '<LogWindow[^>]*bounds="0,0,0,0"' "$config" \
    || ! grep -q '<LogWindow[^>]*visible="true"' "$config" \
    || ! grep -q '<XStatsWindow[^>]*visible="true"' "$config"; then
    echo "AppToolWindowsRun: the tool windows' state was not written back" >&2
    grep -n "XStatsWindow\|LogWindow\|AppenderGUI" "$config" >&2
    exit 1
fi
echo "AppToolWindowsRun: log and statistics windows opened and recorded in $config"
