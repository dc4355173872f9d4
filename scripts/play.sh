#!/bin/sh
# Installs what is missing, builds the game with its asset pack and opens the
# desktop window. Extra arguments go to the game (see ./build/host/princess --help).
set -eu
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
[ "$jobs" -gt 4 ] && jobs=4

./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets="princess"
if cmake --build build --target help 2>/dev/null | grep -q '^assets:'; then targets="$targets assets"; fi
# shellcheck disable=SC2086
cmake --build build -j "$jobs" --target $targets

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display here, so no window can open. To play on a virtual display, run:"
    echo "  xvfb-run -a -s '-screen 0 1280x1024x24' ./build/host/princess $*"
    echo "(xvfb-run comes with the xvfb package; take screenshots with F12, or pass --frames N --shot FILE)."
    exit 0
fi
exec ./build/host/princess "$@"
