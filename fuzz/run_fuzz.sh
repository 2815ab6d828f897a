#!/bin/sh
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) in build-fuzz/ and runs each in
# turn: the CSV reader, then the whole way from CSV text to an image.
#   fuzz/run_fuzz.sh [seconds]      seconds for each target, default 180; run from anywhere
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build-fuzz
seconds=${1:-180}
cmake -S "$root" -B "$out" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DKORVANE_FUZZ=ON -DKORVANE_TESTS=OFF -DKORVANE_BENCH=OFF \
    >/dev/null
cmake --build "$out" --target csv_fuzz pipeline_fuzz -j"$(nproc)"
cd "$out"
for target in csv_fuzz pipeline_fuzz; do
    mkdir -p "corpus/$target"
    echo "== $target for $seconds s"
    QT_QPA_PLATFORM=offscreen UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=4096 -print_final_stats=1 -dict="$root/fuzz/csv.dict" \
        "corpus/$target" "$root/fuzz/corpus"
done
