# Sourced by the scripts that start the real program. At each start, until the user saves a
# choice, the first-start message comes before the main window: close_first_message waits for
# whichever comes first and closes the message with Escape, as a user can.
close_first_message() {
    first=$(timeout 150 xdotool search --sync --onlyvisible --name "^Hint$|Orvane Vireve|^OV " | head -n 1)
    [ -n "$first" ] || return 0
    tries=0
    while xdotool search --onlyvisible --name "^Hint$" > /dev/null 2>&1; do
        hint=$(xdotool search --onlyvisible --name "^Hint$" | head -n 1)
        xdotool windowfocus --sync "$hint" 2> /dev/null
        xdotool key Escape
        sleep 1
        tries=$((tries + 1))
        if [ "$tries" -ge 30 ]; then
            echo "close_first_message: the first-start message stayed open" >&2
            return 1
        fi
    done
}
