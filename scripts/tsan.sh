#!/usr/bin/env bash
# Builds the work that runs off the window's thread (platform/jobs, the
# engine's reading, saving and filing of a search on a job, and the joining
# of a PDF's parts written at once) and its tests with
# ThreadSanitizer into build-tsan/ and runs them: a data race between a job
# and the thread that started it, or between the threads of a shared job,
# fails the run. Qt is left out
# (the distribution's Qt is not built for ThreadSanitizer); the painting a
# job does is covered by the AddressSanitizer user-interface tests.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$top/build-tsan"
flags="-fsanitize=thread -fno-omit-frame-pointer"
extra=()
command -v ccache >/dev/null && extra+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S "$top" -B "$build" -G Ninja -DHV_BUILD_UI=OFF -DHV_BUILD_BENCH=OFF -DHV_FUZZ=OFF \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread "${extra[@]}" >/dev/null
cmake --build "$build" --target JobTests SearchJobTests PdfMergeTests
for tests in JobTests SearchJobTests PdfMergeTests; do
  TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}" "$build/bin/$tests" --gtest_brief=1
done
