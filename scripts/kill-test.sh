#!/bin/sh
# Kills a process saving through the game's code with SIGKILL, over and over,
# and checks after every kill that each save file is its old or its new
# version and that the next start reads it. The suite runs a few dozen kills;
# this runs as many as asked.
#
#   scripts/kill-test.sh [--rounds N] [--seed S] [--build DIR]
set -eu
cd "$(dirname "$0")/.."
rounds=300
seed=
build=build
while [ $# -gt 0 ]; do
    case "$1" in
        --rounds) rounds=$2; shift 2 ;;
        --seed) seed=$2; shift 2 ;;
        --build) build=$2; shift 2 ;;
        *) echo "usage: $0 [--rounds N] [--seed S] [--build DIR]" >&2; exit 2 ;;
    esac
done
[ -x "$build/tests/game/game_tests" ] || { echo "build the tests first: cmake --build $build" >&2; exit 2; }
[ -n "$seed" ] && export KILL_TEST_SEED="$seed"
KILL_TEST_ROUNDS=$rounds EGL_PLATFORM=surfaceless \
    "$build/tests/game/game_tests" --gtest_filter='SaveFilesTest.KilledWhileSaving*'
