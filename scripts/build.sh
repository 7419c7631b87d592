#!/usr/bin/env bash
# Configures and builds into build/ (warnings are errors under CI).
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
extra=()
[[ -n "${CI:-}" ]] && extra+=(-DHV_WERROR=ON)
# A compiler cache, where the machine has one, makes rebuilds of other clones cheap.
command -v ccache >/dev/null && extra+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S "$top" -B "$top/build" -G Ninja "${extra[@]}" "$@"
cmake --build "$top/build" -j "$(nproc)"
