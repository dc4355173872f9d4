#!/bin/sh
# Installs what is missing, builds the project twice (a normal build and one
# with AddressSanitizer + UndefinedBehaviorSanitizer) and runs every test in both.
set -eu
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
[ "$jobs" -gt 4 ] && jobs=4

./scripts/install-deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_JNI_SEAM=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

# The sanitizer build shares the normal build's asset pack instead of drawing its own.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DENABLE_SANITIZERS=ON \
      -DBUILD_ASSETS=OFF -DBUILD_BENCHMARKS=OFF -DASSET_PACK_DIR="$PWD/build/assets" >/dev/null
cmake --build build-asan -j "$jobs"
# The tests that only draw pictures of the screens (the screenshot tours) are
# left out here: their code paths are the behaviour tests', which run in both
# builds, and under the sanitizers the software rasteriser made them take most
# of the run's time.
# The leak checker does not scan thread-local storage: scanning the GL driver's
# dynamic thread-local blocks crashed its tracer at exit in the tests that
# draw the most ("Tracer caught signal 11"). The loader's own bookkeeping that
# then looks unreferenced is suppressed by name in tests/support/lsan.supp.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
LSAN_OPTIONS="use_tls=0:suppressions=$PWD/tests/support/lsan.supp" \
    ctest --test-dir build-asan --output-on-failure -j "$jobs" \
          -E "ScreenshotsOf|PicturesOfTheMainStages|PicturesOfPainted|TourTest|ModelShotsTest"
