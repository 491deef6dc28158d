# Starts what window tests and the program need around them: a virtual X
# display when there is none, one persistent wineserver, and Wine's own
# background processes, started with no pipes of ours. Sourced; call
# start_display_and_wineserver, and stop_session from an EXIT trap.

XVFB_PID=""
# start_xvfb N: starts a virtual display :N unless one holds its lock, and
# waits until it answers (STARTED_XVFB_PID); returns 1 when it does not.
STARTED_XVFB_PID=""
start_xvfb() {
    local n="$1" i
    [ -e "/tmp/.X$n-lock" ] && return 1
    Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    STARTED_XVFB_PID=$!
    for i in $(seq 50); do DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
    kill "$STARTED_XVFB_PID" 2>/dev/null || true
    return 1
}
DESKTOP_KEEPER_PID=""
start_display_and_wineserver() {
    if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
        local n
        for n in $(seq 90 140); do
            start_xvfb "$n" || continue
            XVFB_PID=$STARTED_XVFB_PID
            export DISPLAY=":$n"
            break
        done
        [ -n "$XVFB_PID" ] || fail "could not start Xvfb"
        say "virtual display $DISPLAY (Xvfb)"
    fi
    # One wineserver for the whole run (scripts/common.sh). In wine-run's
    # diagnosis mode its complaints (protocol errors) are kept.
    local server_err=/dev/null
    [ -n "${ORVANTA_WINE_STATUS_DIR:-}" ] && server_err="$ORVANTA_WINE_STATUS_DIR/wineserver.stderr"
    start_wineserver "$server_err"
    # The same holds for the desktop process (explorer.exe /desktop), which
    # Wine starts for the first program that asks for the desktop window,
    # with that program's standard error, and ends a second after its last
    # other user ended: wineboot's is gone by the time the tests begin. A
    # keeper holds the desktop for the whole session, with no pipes
    # (tests/support/session_desktop.cpp); without it the first window test
    # of a run passed and then waited for its time-out.
    start_desktop_keeper "$BUILD/session-desktop.ready"
    DESKTOP_KEEPER_PID=$STARTED_KEEPER_PID
}

# start_desktop_keeper READY: starts the desktop's keeper on DISPLAY in
# WINEPREFIX and waits until it has written the file READY (at most ten
# seconds); STARTED_KEEPER_PID is its process, empty when the build has no
# keeper.
start_desktop_keeper() {
    local keeper="$BUILD/tests/support/session_desktop.exe" ready="$1" i
    STARTED_KEEPER_PID=
    [ -f "$keeper" ] || return 0
    rm -f "$ready"
    "$ROOT/scripts/wine-run" "$keeper" "Z:$ready" </dev/null >/dev/null 2>&1 &
    STARTED_KEEPER_PID=$!
    for i in $(seq 100); do [ -e "$ready" ] && break; sleep 0.1; done
    [ -e "$ready" ] || say "the desktop keeper of $DISPLAY did not start: a window test may keep its output open"
}

# Extra seats for the tests that must be alone on a display (they move the
# real pointer, press real keys, take the activation or read the screen):
# each seat is a virtual display, a copy of the Wine prefix and a wineserver
# of its own, so a test there shares no pointer, focus, activation or
# top-most window with the tests on the main display, which go on meanwhile.
# start_seats N starts up to N of them; SEAT_DISPLAYS lists their display
# numbers. ./test announces them to CTest (ORVANTA_SEATS, the count), which
# hands each such test one seat in turn (ORVANTA_SEAT, from 1) and runs the
# tests of one seat one at a time; scripts/wine-run puts the test there.
SEAT_XVFB_PIDS=()
SEAT_KEEPER_PIDS=()
SEAT_PREFIXES=()
SEAT_DISPLAYS=()
start_seats() {
    local count="$1" n prefix recipe
    for n in $(seq 90 140); do
        [ ${#SEAT_DISPLAYS[@]} -ge "$count" ] && break
        start_xvfb "$n" || continue
        SEAT_XVFB_PIDS+=("$STARTED_XVFB_PID")
        # Made once per build folder and seat (1, 2, ...), from the same
        # template as the build's own prefix (scripts/wine-prefix.sh). Named
        # by the seat, not by its display: the free display numbers differ
        # from run to run on a shared machine, and a copy (700 MB) per
        # number ever used filled the disk.
        prefix="$WINEPREFIX-seat$(( ${#SEAT_DISPLAYS[@]} + 1 ))"
        recipe="$(cd "$WINE_TEMPLATE" && ls -d .orvanta-* 2>/dev/null | head -1)"
        if [ -z "$recipe" ] || [ ! -f "$prefix/$recipe" ]; then
            rm -rf "$prefix"
            step "copy the Wine prefix for seat :$n" cp -a "$WINE_TEMPLATE" "$prefix"
        fi
        SEAT_PREFIXES+=("$prefix")
        # The seat's server is ended by stop_session through SEAT_PREFIXES,
        # not as the main display's (the subshell keeps WINESERVER_OURS).
        (export DISPLAY=":$n" WINEPREFIX="$prefix"; start_wineserver)
        DISPLAY=":$n" WINEPREFIX="$prefix" start_desktop_keeper "$prefix/session-desktop.ready"
        [ -n "$STARTED_KEEPER_PID" ] && SEAT_KEEPER_PIDS+=("$STARTED_KEEPER_PID")
        command -v xdotool >/dev/null && DISPLAY=":$n" xdotool mousemove 1919 1079 || true
        SEAT_DISPLAYS+=("$n")
    done
    [ ${#SEAT_DISPLAYS[@]} -gt 0 ] || return 1
    say "${#SEAT_DISPLAYS[@]} extra seat(s) for the tests that run alone on a display"
}

stop_session() {
    local pid prefix
    for pid in "${SEAT_KEEPER_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    for prefix in "${SEAT_PREFIXES[@]}"; do WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true; done
    for pid in "${SEAT_XVFB_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    [ -n "$DESKTOP_KEEPER_PID" ] && kill "$DESKTOP_KEEPER_PID" 2>/dev/null || true
    [ "$WINESERVER_OURS" = 1 ] && wineserver -k 2>/dev/null || true
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
}
