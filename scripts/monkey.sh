#!/bin/sh
# Plays the game at random from launch for as long as asked: the suite's
# monkey test with a chosen number of events and seed. A failure names the
# seed and the event to replay.
#
#   scripts/monkey.sh [--events N] [--seed S] [--build DIR]
#
# Without --seed it plays the suite's seeds (N events each). For the
# sanitizers, build with -DENABLE_SANITIZERS=ON and pass that folder.
set -eu
cd "$(dirname "$0")/.."
events=100000
seed=
build=build
while [ $# -gt 0 ]; do
    case "$1" in
        --events) events=$2; shift 2 ;;
        --seed) seed=$2; shift 2 ;;
        --build) build=$2; shift 2 ;;
        *) echo "usage: $0 [--events N] [--seed S] [--build DIR]" >&2; exit 2 ;;
    esac
done
[ -x "$build/tests/game/game_tests" ] || { echo "build the tests first: cmake --build $build" >&2; exit 2; }
[ -n "$seed" ] && export MONKEY_SEED="$seed"
MONKEY_EVENTS=$events EGL_PLATFORM=surfaceless LP_NUM_THREADS=${LP_NUM_THREADS:-1} \
    "$build/tests/game/game_tests" --gtest_filter='MonkeyTest.*'
