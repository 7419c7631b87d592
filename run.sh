#!/usr/bin/env bash
# Installs what is missing, builds everything and starts the main program.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh
if [[ -x build/bin/varizove ]]; then
  exec build/bin/varizove "$@"
fi
echo "Everything is built (build/bin). The main program does not exist yet; run ./test.sh to check the engine."
