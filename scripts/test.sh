#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite (preset "default", or the one given: asan, release).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
scripts/build.sh "$preset"
ctest --preset "$preset"
