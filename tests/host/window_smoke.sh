#!/bin/sh
# Opens the desktop window on a virtual display for a few frames and checks
# the picture it showed. Skipped (exit 77) where no virtual display can start.
# usage: window_smoke.sh PROGRAM SCRATCH_FOLDER
set -u
program=$1
scratch=$2
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run not installed: skipped"; exit 77; }
rm -rf "$scratch" && mkdir -p "$scratch/home"
if ! xvfb-run -a -s '-screen 0 1280x1024x24' true >/dev/null 2>&1; then
    echo "no virtual display could start: skipped"
    exit 77
fi
# Under AddressSanitizer the display libraries (X11, D-Bus, the GL driver, all
# loaded and unloaded by SDL) leave allocations behind that are not ours; the
# leak check of our own code runs in the headless tests.
ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0"
export ASAN_OPTIONS
check() {
    # check NAME EXPECTED_SIZE ARGS...
    name=$1; want=$2; shift 2
    HOME="$scratch/home" SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x1024x24' \
        "$program" --data-dir "$scratch/data" --frames 20 --shot "$scratch/$name.png" "$@" \
        >"$scratch/$name.log" 2>&1
    rc=$?
    if [ $rc -ne 0 ]; then echo "$name: exit $rc"; cat "$scratch/$name.log"; exit 1; fi
    [ -s "$scratch/$name.png" ] || { echo "$name: no screenshot"; cat "$scratch/$name.log"; exit 1; }
    size=$(od -An -tu1 -j16 -N8 "$scratch/$name.png" | awk '{printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    [ "$size" = "$want" ] || { echo "$name: frame $size, want $want"; exit 1; }
    grep -q '#136 setNuvraNativeAndroidVersion("2") -> "Y"' "$scratch/$name.log" ||
        { echo "$name: the bridge log line is missing"; cat "$scratch/$name.log"; exit 1; }
    echo "$name: $size"
}
# The screen is 1280 x 1024: the frames are scaled down to fit, keeping their shape.
check phone 682x1024
check tall 472x1024 --frame tall
check tablet 768x1024 --frame tablet
check small 300x400 --frame 300x400 --lang zh --dpi 240 --seed 7 --mute
# A bad flag is refused before any window opens.
if "$program" --frame nonsense >/dev/null 2>&1; then echo "a bad flag was accepted"; exit 1; fi
echo "window smoke test passed"
