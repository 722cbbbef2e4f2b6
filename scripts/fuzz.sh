#!/usr/bin/env bash
# scripts/fuzz.sh SECONDS: builds the fuzz targets with clang's libFuzzer (build/fuzz) and runs each for SECONDS
# from its seed corpus in fuzz/corpus/. New inputs are kept in build/fuzz/corpus/, crashes in build/fuzz/crashes/.
# Needs Debian's clang and libclang-rt-14-dev packages.
# scripts/fuzz.sh --replay: builds the targets and feeds each seed corpus file to its target once (CI runs it):
# with clang's libFuzzer where clang++ is present, else with g++ and a small replay main (build/fuzz-replay).
# FUZZ_CXX=g++ picks the plain build where clang is present.
set -euo pipefail
cd "$(dirname "$0")/.."
targets=(input_script store_loader services)

replay() {
    local cxx="${FUZZ_CXX:-}" dir
    if [ -z "$cxx" ]; then
        if command -v clang++ >/dev/null; then cxx=clang++; else cxx=g++; fi
    fi
    if [ "$cxx" = clang++ ]; then dir=build/fuzz; else dir=build/fuzz-replay; fi
    cmake -S fuzz -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
    cmake --build "$dir" -j "$(nproc)"
    local status=0 target files
    for target in "${targets[@]}"; do
        mapfile -t files < <(find "fuzz/corpus/$target" -type f | LC_ALL=C sort)
        # Files, not the folder: libFuzzer runs each named file once and stops, without fuzzing.
        if "$dir/$target" "${files[@]}" >"$dir/$target.replay.log" 2>&1; then
            echo "fuzz: $target replayed ${#files[@]} seeds ($cxx)"
        else
            echo "fuzz: $target failed on its seed corpus (log: $dir/$target.replay.log):"
            tail -5 "$dir/$target.replay.log"
            status=1
        fi
    done
    return "$status"
}

if [ "${1:-}" = "--replay" ] && [ $# -eq 1 ]; then
    replay
    exit
fi
seconds="${1:-60}"
if [ $# -gt 1 ] || ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
    echo "usage: scripts/fuzz.sh SECONDS (a whole number above 0) | scripts/fuzz.sh --replay" >&2
    exit 2
fi
if ! command -v clang++ >/dev/null; then
    echo "fuzz: clang++ is missing; install it with: sudo apt-get install -y clang libclang-rt-14-dev" >&2
    exit 1
fi
scripts/install-deps.sh >/dev/null
cmake -S fuzz -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build/fuzz -j "$(nproc)"

status=0
for target in "${targets[@]}"; do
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
