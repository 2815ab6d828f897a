#!/bin/sh
# Builds the CSV reader fuzz target with clang (libFuzzer, ASan, UBSan) and runs it.
#   fuzz/run_fuzz.sh [seconds]      default 180; run from anywhere
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build-fuzz
mkdir -p "$out/corpus"
clang++ -std=c++17 -O1 -g -fno-omit-frame-pointer \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$root" "$root/fuzz/csv_fuzz.cpp" "$root"/table/*.cpp -o "$out/csv_fuzz"
cd "$out"
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ./csv_fuzz -max_total_time="${1:-180}" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
    -dict="$root/fuzz/csv.dict" corpus "$root/fuzz/corpus"
