# Shared by the try-* scripts: the release build, a virtual display with a window manager, and the
# few xdotool steps they all take. Source it from the repository's root; set $out and
# KELVOR_WINDOWS_DIR before start_virtual_display.

# build_release TARGET...: installs what the tries need and builds the targets in $build
# (build/release); NO_BUILD=1 takes the release build as it stands.
build_release() {
    bash scripts/install-deps.sh --try
    build=build/release
    if [ -z "${NO_BUILD:-}" ]; then
        cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVOR_BENCH=OFF >/dev/null
        cmake --build "$build" -j "${JOBS:-3}" --target "$@"
    fi
}

# writer_programs_folder: planwriter's folder copied afresh into $programs, with its catalogue, plans and
# help, inside a Windows directory of its own (KELVOR_WINDOWS_DIR, removed on exit), so that each try
# starts as a first run and leaves the user's settings alone.
writer_programs_folder() {
    export KELVOR_WINDOWS_DIR
    KELVOR_WINDOWS_DIR=$(mktemp -d)
    programs="$KELVOR_WINDOWS_DIR/programs"
    mkdir -p "$programs/data"
    cp "$build/bin/planwriter" "$programs/"
    [ -d "$build/bin/help" ] && cp -r "$build/bin/help" "$programs/"
    cp data/writer/* "$programs/data/" 2>/dev/null || true
    cp -r data/writer/userdata "$programs/"
}

# start_virtual_display DISPLAY: Xvfb and openbox, both ended (with the program in $app) on exit.
start_virtual_display() {
    Xvfb "$1" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    trap 'kill ${app:-} ${wm:-} $xvfb 2>/dev/null || true; rm -rf "$KELVOR_WINDOWS_DIR"' EXIT
    sleep 1
    # The programs show on this display, also from a shell set up for the offscreen tests.
    export DISPLAY=$1 QT_QPA_PLATFORM=xcb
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

# The window in front: the top of the window manager's stacking order.
topmost() {
    xprop -root _NET_CLIENT_LIST_STACKING | sed -e 's/.*# //' -e 's/, /\n/g' | tail -1
}

# on_top TITLE NAME: waits (up to $WAIT fifths of a second) until the window in front has a title
# matching TITLE and holds the focus, as the user would see it, and answers its id; otherwise takes
# the screenshot NAME-not-on-top and fails, naming the window that is in front instead.
on_top() {
    local id title active
    for _ in $(seq 1 "${WAIT:-50}"); do
        id=$(topmost)
        title=$(xdotool getwindowname "$id" 2>/dev/null || true)
        active=$(xdotool getactivewindow 2>/dev/null || true)
        if [[ $title =~ $1 ]] && [ "$((active))" = "$((id))" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.2
    done
    shot "$2-not-on-top" >&2
    echo "expected '$1' in front with the focus; in front: '$title' (focus on $active)" >&2
    return 1
}

keys() {
    xdotool key --delay 120 "$@"
    sleep 0.6
}
