#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (build/fuzz) and runs each for SECONDS (default 60) from its seed
# corpus in fuzz/corpus/. New inputs are kept in build/fuzz/corpus/, crashes in build/fuzz/crashes/.
# Needs Debian's clang package; not part of scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
    echo "usage: scripts/fuzz.sh SECONDS (a whole number above 0)" >&2
    exit 2
fi
if ! command -v clang++ >/dev/null; then
    echo "fuzz: clang++ is missing; install it with: sudo apt-get install -y clang" >&2
    exit 1
fi
scripts/install-deps.sh >/dev/null
cmake -S fuzz -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build/fuzz -j "$(nproc)"

status=0
for target in input_script store_loader services; do
    corpus="build/fuzz/corpus/$target"
    crashes="build/fuzz/crashes/$target"
    mkdir -p "$corpus" "$crashes"
    echo "fuzz: $target for ${seconds}s"
    if ! "build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$crashes/" "$corpus" "fuzz/corpus/$target" 2>"build/fuzz/$target.log"; then
        echo "fuzz: $target found a failure: $(ls "$crashes" | head -3) (log: build/fuzz/$target.log)"
        status=1
    fi
    grep -E '^stat::number_of_executed_units' "build/fuzz/$target.log" || true
done
exit "$status"
