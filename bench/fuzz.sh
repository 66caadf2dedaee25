#!/usr/bin/env bash
# Builds a fuzz target with clang and runs it for 60 s (or the seconds given), printing how
# many inputs it ran:  bench/fuzz.sh json|rewrite [seconds]
#   json     the JSON reader and the script interpreter
#   rewrite  the SQL Server to SQLite rewrite
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?json or rewrite}
seconds=${2:-60}
case "$target" in
    json) dict=bench/fuzz/json.dict ;;
    rewrite) dict=bench/fuzz/sql.dict ;;
    *) echo "unknown fuzz target: $target" >&2; exit 2 ;;
esac
for package in clang libclang-rt-14-dev; do
    dpkg -s "$package" >/dev/null 2>&1 || apt-get install -y "$package"
done
build=build/fuzz
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKQ_TESTS=OFF -DKQ_FUZZ=ON >/dev/null
cmake --build "$build" --target "fuzz_$target"
corpus="$build/corpus-$target"
mkdir -p "$corpus"
cp bench/fuzz/seeds/"$target"/* "$corpus/"
export QT_QPA_PLATFORM=offscreen
# a crash leaves its input in the build folder, not in the worktree
"$build/bin/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/" -dict="$dict" "$corpus" 2>&1 \
    | tee "$build/fuzz-$target.log" \
    | grep -E "stat::number_of_executed_units|ERROR|SUMMARY|Done" || true
# a crash, a leak or a time-out also prints the statistics: only a clean end passes
! grep -qE "^==[0-9]+==ERROR|deadly signal|ERROR: libFuzzer" "$build/fuzz-$target.log"
grep -q "stat::number_of_executed_units" "$build/fuzz-$target.log"
