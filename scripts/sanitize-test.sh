#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer and UndefinedBehaviorSanitizer in a build
# folder of their own and runs the whole suite, journeys included. Any report fails its test.
# Extra arguments go to ctest (e.g. -R journey_ to run the journeys only).
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
fail() { echo "sanitize-test: $*" >&2; exit 1; }

scripts/install-deps.sh || fail "installing what the build needs failed (see above)"
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
# Leaks are not looked for: Qt and the outside libraries keep memory to the end on purpose.
# The test discovery that runs at build time runs sanitized as well, hence before the build.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=0:halt_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export QT_QPA_PLATFORM=offscreen
build=build/sanitize
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKQ_TESTS=ON -DKQ_SANITIZE=ON \
    >/dev/null || fail "configuring the build (cmake) failed (see above)"
cmake --build "$build" || fail "the build failed (see above)"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 600 "$@" ||
    fail "some tests failed or stopped at a sanitizer's report (see above)"
