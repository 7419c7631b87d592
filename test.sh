#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, then the
# programs and the user interface's test programs again under AddressSanitizer
# and UndefinedBehaviorSanitizer (scripts/sanitize.sh --ui), the work that
# runs off the window's thread under ThreadSanitizer (scripts/tsan.sh), then
# every fuzz target for a bounded time (scripts/fuzz.sh).
#   ./test.sh --sanitize [ctest arguments]   instead builds the whole suite with
#   AddressSanitizer and UndefinedBehaviorSanitizer in build-sanitize/ and runs
#   it there (scripts/sanitize.sh).
set -euo pipefail
cd "$(dirname "$0")"
case "${1:-}" in
  "") ;;
  --sanitize) shift; scripts/deps.sh; exec scripts/sanitize.sh "$@" ;;
  *) echo "usage: $0 [--sanitize [ctest arguments]]" >&2; exit 2 ;;
esac
# Each stage says how long it took, so that a run's time can be told apart.
stage() {
  local start=$SECONDS
  "$@"
  echo "== stage '$*' took $((SECONDS - start)) s"
}
stage scripts/deps.sh
stage scripts/build.sh
stage ctest --test-dir build --output-on-failure -j "$(nproc)"
stage scripts/sanitize.sh --ui
stage scripts/tsan.sh
stage scripts/fuzz.sh
