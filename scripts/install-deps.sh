#!/usr/bin/env bash
# Installs the Debian packages the build and the README's commands need (the sqlite3 shell for the roads that read
# a store and the soak, clang with libFuzzer's runtime for scripts/fuzz.sh), only those that are missing. Safe to
# run again.
set -euo pipefail

packages=(libglm-dev libbullet-dev librecast-dev nlohmann-json3-dev libcli11-dev libfmt-dev
          libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev pkg-config cmake ninja-build g++
          sqlite3 clang libclang-rt-14-dev)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "install-deps: all packages present"
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "install-deps: missing packages; run as root:"
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}"
    exit 1
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}"
