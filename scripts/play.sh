#!/usr/bin/env bash
# Sets up, builds and plays the default road with the runner. Extra arguments go to the runner.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh default
exec build/default/app/quellary --input scenes/roads/default.txt --store build/default/play-store.db "$@"
