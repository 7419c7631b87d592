#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh
ctest --test-dir build --output-on-failure -j "$(nproc)"
scripts/fuzz.sh
# The project stream reader under its own fuzz target, seeded with the
# hand-made streams of every layout.
bash tests/engine/project/test_project_fuzz.sh
