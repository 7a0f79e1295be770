#!/usr/bin/env bash
# Configures and builds one build tree: scripts/build.sh [dir] [cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build}"; shift || true
scripts/setup-deps.sh
cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
cmake --build "$dir"
