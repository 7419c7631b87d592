#!/usr/bin/env bash
# Configures and builds into build/ (warnings are errors under CI).
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
extra=()
[[ -n "${CI:-}" ]] && extra+=(-DHV_WERROR=ON)
cmake -S "$top" -B "$top/build" -G Ninja "${extra[@]}" "$@"
cmake --build "$top/build" -j "$(nproc)"
