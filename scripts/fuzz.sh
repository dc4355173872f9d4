#!/bin/sh
# Fuzzes every loader of outside files: builds the libFuzzer targets of
# tests/fuzz with clang and the sanitizers (in build-fuzz/), replays the kept
# corpus of each target (every input that once found a fault stays there),
# then fuzzes each target for the given number of seconds.
#
#   scripts/fuzz.sh SECONDS [TARGET...]      e.g. scripts/fuzz.sh 10, scripts/fuzz.sh 300 png mp3
#
# Without clang it says so and does nothing. A finding is written to
# build-fuzz/findings/<target>/ and the script fails; once mended, copy the
# input into tests/fuzz/corpus/<target>/ so it is replayed on every run.
set -eu
cd "$(dirname "$0")/.."
[ $# -ge 1 ] || { echo "usage: $0 SECONDS [TARGET...]" >&2; exit 2; }
seconds=$1
shift
if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz.sh: clang++ is not installed (apt-get install clang); no fuzzing" >&2
    exit 0
fi
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
[ "$jobs" -gt 4 ] && jobs=4

targets=$*
if [ -z "$targets" ]; then
    for f in tests/fuzz/*_fuzz.cpp; do
        n=$(basename "$f" _fuzz.cpp)
        targets="$targets $n"
    done
fi

if [ ! -f build-fuzz/build.ninja ]; then
    # The fuzz targets need no asset pack; the tests configured alongside get
    # the normal build's when there is one.
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DBUILD_FUZZERS=ON -DENABLE_SANITIZERS=ON -DBUILD_BENCHMARKS=OFF -DBUILD_ASSETS=OFF \
        -DASSET_PACK_DIR="$PWD/build/assets" >/dev/null
fi
names=
for t in $targets; do names="$names ${t}_fuzz"; done
# shellcheck disable=SC2086
cmake --build build-fuzz -j "$jobs" --target $names

status=0
for t in $targets; do
    bin=build-fuzz/tests/fuzz/${t}_fuzz
    kept=tests/fuzz/corpus/$t
    work=build-fuzz/corpus/$t
    findings=build-fuzz/findings/$t
    mkdir -p "$work" "$findings"
    case $t in
        mp3|png|jpeg) maxlen=16384 ;;
        *) maxlen=8192 ;;
    esac
    opts="-timeout=10 -rss_limit_mb=2048 -max_len=$maxlen -artifact_prefix=$findings/"
    if [ -d "$kept" ] && [ -n "$(ls -A "$kept")" ]; then
        echo "== $t: replaying $(ls "$kept" | wc -l) kept inputs"
        # shellcheck disable=SC2086
        if ! "$bin" $opts "$kept"/* >"$findings/replay.log" 2>&1; then
            echo "== $t: a kept input fails again; see $findings/replay.log" >&2
            status=1
            continue
        fi
        cp "$kept"/* "$work"/
    fi
    echo "== $t: fuzzing for $seconds s"
    # shellcheck disable=SC2086
    if ! "$bin" $opts -max_total_time="$seconds" -print_final_stats=1 "$work" >"$findings/fuzz.log" 2>&1; then
        echo "== $t: FOUND A FAULT; see $findings/fuzz.log and the input in $findings/" >&2
        status=1
    else
        grep -E "^stat::number_of_executed_units" "$findings/fuzz.log" | sed "s/^/   /" || true
    fi
done
exit $status
