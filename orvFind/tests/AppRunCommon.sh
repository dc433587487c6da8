# Sourced by the scripts that start the real program as a user does.

# The user's folders all under the scratch folder $1, so the run never touches the real ones.
use_scratch_home() {
    export HOME="$1" XDG_CONFIG_HOME="$1/config" XDG_DATA_HOME="$1/data" XDG_CACHE_HOME="$1-cache"
    unset ORVTESTING
}

# The same on a scratch folder made anew. The cache beside it (fontconfig's among others) stays
# between runs: building it anew under load is slow.
use_fresh_scratch_home() {
    rm -rf "$1" && mkdir -p "$1/config" "$1/data" "$1-cache"
    use_scratch_home "$1"
}

# Starts "$program app" as a user does, its output in $2, closes the first-start message and sets
# $pid and $win (the main window). When no main window comes it says so, ends the program, shows
# its output and returns 1. Arguments: the caller's name for messages, the output file.
# Needs close_first_message (FirstMessageClose.sh).
start_app() {
    "$program" app > "$2" 2>&1 &
    pid=$!
    if ! close_first_message; then
        echo "$1: the first-start message stayed" >&2
        kill "$pid" 2> /dev/null
        return 1
    fi
    win=$(timeout 150 xdotool search --sync --onlyvisible --name "Orvane Vireve|^OV " | head -n 1)
    if [ -z "$win" ]; then
        echo "$1: no main window appeared" >&2
        kill "$pid" 2> /dev/null
        cat "$2" >&2
        return 1
    fi
}

# Ends the program with Ctrl+Q in its main window and checks it exits with code 0.
# Arguments: the caller's name for messages, the window, the program's pid, its output file.
quit_with_ctrl_q() {
    who="$1"
    qwin="$2"
    qpid="$3"
    qout="$4"
    # Without a window manager the window gets the keyboard focus directly; the keys then go
    # through the XTEST extension like a real keyboard's.
    xdotool windowfocus --sync "$qwin" 2> /dev/null
    sleep 1
    xdotool key ctrl+q
    waited=0
    while kill -0 "$qpid" 2> /dev/null; do
        sleep 1
        waited=$((waited + 1))
        # A key that came before the window took the focus is lost: focus and press again.
        if [ $((waited % 15)) -eq 0 ]; then
            xdotool windowfocus --sync "$qwin" 2> /dev/null
            xdotool key ctrl+q
        fi
        if [ "$waited" -ge 90 ]; then
            echo "$who: Ctrl+Q did not end the program" >&2
            kill "$qpid"
            cat "$qout" >&2
            return 1
        fi
    done
    wait "$qpid"
    code=$?
    if [ "$code" -ne 0 ]; then
        echo "$who: exit code $code" >&2
        cat "$qout" >&2
        return 1
    fi
}
