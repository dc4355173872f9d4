#!/bin/sh
# Installs what is missing, builds the game and runs it.
set -eu
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
[ "$jobs" -gt 4 ] && jobs=4

./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs" --target engine_demo
# The window host is not there yet: the headless demo draws a few frames.
mkdir -p out/demo
EGL_PLATFORM=surfaceless ./build/bench/engine_demo out/demo
