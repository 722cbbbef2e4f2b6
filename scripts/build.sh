#!/usr/bin/env bash
# Installs what is missing, then configures and builds one preset (default: "default"): every target, or
# only the targets named after the preset.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
shift || true
targets=()
if [ $# -gt 0 ]; then
    targets=(--target "$@")
fi
scripts/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" "${targets[@]}"
