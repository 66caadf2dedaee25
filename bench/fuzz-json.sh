#!/usr/bin/env bash
# Builds the fuzz target of the JSON reader and the script interpreter with clang and runs it
# for 60 s (or the seconds given), printing how many inputs it ran. Inputs reach 256 KiB, the size
# of a large malformed answer: a reader whose error text grew with the square of the input would
# exceed the memory limit there.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
for package in clang libclang-rt-14-dev; do
    dpkg -s "$package" >/dev/null 2>&1 || apt-get install -y "$package"
done
build=build/fuzz
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKQ_TESTS=OFF -DKQ_FUZZ=ON >/dev/null
cmake --build "$build" --target fuzz_json
corpus="$build/corpus"
mkdir -p "$corpus"
cp bench/fuzz/seeds/* "$corpus/"
# A large malformed answer (48 KB of invalid tokens) among the seeds, so that the run starts at
# the sizes where the reader's cost shows.
{ printf '['; printf 'fx,%.0s' $(seq 1 16000); printf 'nul]'; } >"$corpus/malformed-large.json"
export QT_QPA_PLATFORM=offscreen
"$build/bin/fuzz_json" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=262144 -len_control=0 \
    -print_final_stats=1 -dict=bench/fuzz/json.dict "$corpus" 2>&1 | tee "$build/fuzz.log" \
    | grep -E "stat::number_of_executed_units|ERROR|SUMMARY|Done" || true
grep -q "stat::number_of_executed_units" "$build/fuzz.log"
