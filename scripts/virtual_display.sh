# Shared by the try-* scripts: a virtual display with a window manager, and the few xdotool steps
# they all take. Source it after setting $out and KELVOR_WINDOWS_DIR; call start_virtual_display.

# start_virtual_display DISPLAY: Xvfb and openbox, both ended (with the program in $app) on exit.
start_virtual_display() {
    Xvfb "$1" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    trap 'kill ${app:-} ${wm:-} $xvfb 2>/dev/null || true; rm -rf "$KELVOR_WINDOWS_DIR"' EXIT
    sleep 1
    export DISPLAY=$1
    openbox >/dev/null 2>&1 &
    wm=$!
    sleep 1
}

# shot NAME [WINDOW]: the screen as a PNG to look at, made of each window's own picture (the root
# dump of this virtual display shows Qt's windows black or stale), with the root dump kept raw for
# comparisons; and the given window's own picture too.
shot() {
    sleep 0.5
    python3 scripts/screen_shot.py "$out/$1.png" "$out/$1.xwd"
    echo "screenshot $out/$1.png"
    if [ -n "${2:-}" ]; then
        xwd -id "$2" -silent | python3 scripts/xwd_to_png.py "$out/$1-window.png"
        echo "screenshot $out/$1-window.png"
    fi
}

# Waits for a window whose title matches (up to $WAIT fifths of a second), and answers its id.
window() {
    for _ in $(seq 1 "${WAIT:-50}"); do
        if id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1) && [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.2
    done
    echo "no window '$1'" >&2
    return 1
}

keys() {
    xdotool key --delay 120 "$@"
    sleep 0.6
}
