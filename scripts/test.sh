#!/bin/sh
# Installs what is missing, builds the project twice (a normal build and one
# with AddressSanitizer + UndefinedBehaviorSanitizer) and runs every test in both.
#
# JOBS sets how many compilers and tests run at once. By default every core is
# used, as far as the machine's memory allows: each build's tests get at most as
# many jobs as fit in the available memory at the peak of its largest test
# process (measured with scripts/test-memory.py; the figures below leave room
# above them), and compilers at most one per GiB.
set -eu
cd "$(dirname "$0")/.."

# Peak memory of the largest test process, in MiB, with headroom: normal build
# about 270 MiB measured, sanitizer build about 775 MiB measured.
normal_test_mib=400
asan_test_mib=1000
compile_mib=1024

cores=$(nproc 2>/dev/null || echo 2)
avail_mib=$(awk '/^MemAvailable:/ { print int($2 / 1024) }' /proc/meminfo 2>/dev/null || echo 4096)
fit() {  # fit <MiB per job>: the core count, capped by what fits in memory (at least 1)
    n=$((avail_mib / $1))
    [ "$n" -lt 1 ] && n=1
    [ "$n" -gt "$cores" ] && n=$cores
    echo "$n"
}
build_jobs=${JOBS:-$(fit $compile_mib)}
normal_jobs=${JOBS:-$(fit $normal_test_mib)}
asan_jobs=${JOBS:-$(fit $asan_test_mib)}

started=$(date +%s)
phase() {  # phase <name>: prints how long the phase that just ended took
    now=$(date +%s)
    echo "== $1: $((now - started)) s"
    started=$now
}

./scripts/install-deps.sh
phase "install"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_JNI_SEAM=ON >/dev/null
cmake --build build -j "$build_jobs" --target assets
phase "asset pack"
cmake --build build -j "$build_jobs"
phase "normal build"
ctest --test-dir build --output-on-failure -j "$normal_jobs"
phase "normal tests ($normal_jobs jobs)"

# The sanitizer build shares the normal build's asset pack instead of drawing its own.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DENABLE_SANITIZERS=ON \
      -DBUILD_ASSETS=OFF -DBUILD_BENCHMARKS=OFF -DASSET_PACK_DIR="$PWD/build/assets" >/dev/null
cmake --build build-asan -j "$build_jobs"
phase "sanitizer build"
# The leak checker does not scan thread-local storage: scanning the GL driver's
# dynamic thread-local blocks crashed its tracer at exit in the tests that
# draw the most ("Tracer caught signal 11"). The loader's own bookkeeping that
# then looks unreferenced is suppressed by name in tests/support/lsan.supp.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
LSAN_OPTIONS="use_tls=0:suppressions=$PWD/tests/support/lsan.supp" \
    ctest --test-dir build-asan --output-on-failure -j "$asan_jobs"
phase "sanitizer tests ($asan_jobs jobs)"
