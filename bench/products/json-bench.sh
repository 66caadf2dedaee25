#!/usr/bin/env bash
# Installs nlohmann-json (for this benchmark only), builds bench_json in Release and runs it.
set -euo pipefail
cd "$(dirname "$0")/../.."
dpkg -s nlohmann-json3-dev >/dev/null 2>&1 || apt-get install -y nlohmann-json3-dev
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKQ_TESTS=OFF -DKQ_BENCH=ON \
    >/dev/null
cmake --build build/bench --target bench_json
build/bench/bin/bench_json
