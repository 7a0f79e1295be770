#!/usr/bin/env bash
# Builds the interpreter (build/kalmir) and starts it with the given arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh build -DCMAKE_BUILD_TYPE=Release
exec build/kalmir "$@"
