#!/usr/bin/env bash
# Sets up, builds the runner (only what it plays) and plays the default road with the runner and the shipped service settings, for 60 s unless
# --seconds or --frames is given. Extra arguments go to the runner.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh default quellary
length=(--seconds 60)
for arg in "$@"; do
    case "$arg" in
    --seconds | --frames) length=() ;;
    esac
done
exec build/default/app/quellary --input scenes/roads/default.txt --services scenes/services/default.json \
    --store build/default/play-store.db "${length[@]}" "$@"
