#!/usr/bin/env bash
# Builds the whole suite with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-sanitize/ and runs every test there: any memory error, leak or
# undefined behaviour fails the test that meets it. Arguments go to ctest
# (e.g. -R StorageTests: an entry is a test program, or a few suites of one);
# --ui instead builds and runs only the user interface's test programs, as CI
# does. CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL set the
# parallelism (default: every core).
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$top/build-sanitize"
sanitizers="-fsanitize=address,undefined"
flags="$sanitizers -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
extra=()
command -v ccache >/dev/null && extra+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
# Under the sanitizers a program runs two to four times longer: each entry of
# ctest gets half an hour.
cmake -S "$top" -B "$build" -G Ninja -DHV_BUILD_BENCH=OFF -DHV_FUZZ=OFF -DHV_TEST_TIMEOUT=1800 \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" -DCMAKE_SHARED_LINKER_FLAGS="$sanitizers" "${extra[@]}"
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$(nproc)}"
# Faults of system libraries (the X keyboard library, D-Bus) are suppressed by
# library name, and so are the leaks of libdime, which reads DXF files and
# keeps what it allocates by design (LSan reads one file). libdime also frees
# arrays with the plain delete: the programs whose tests read drawings
# (READS_DRAWINGS in tests/CMakeLists.txt) run without the check of new/delete
# pairs, every other program with it.
mkdir -p "$build"
cat "$top/scripts/lsan-system.supp" "$top/scripts/lsan-libdime.supp" > "$build/lsan.supp"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:check_initialization_order=1:strict_string_checks=1}:suppressions=$top/scripts/asan-x11.supp"
own_lsan="${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$build/lsan.supp:print_suppressions=0$own_lsan"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
if [[ "${1:-}" == --ui ]]; then
  # What CI runs: the programs and the test programs of the user interface
  # (main window, dialogs, end to end, widgets, the programs as processes:
  # UI in tests/CMakeLists.txt), each entry a whole test program or a few of
  # its suites, as one process, so that a use after free in a window fails
  # the run; the keys and the help on a desktop with a window manager, as
  # ctest runs them. The report's wait window and the PDF written off the
  # window's thread under its progress window (ProjectReportTests,
  # LifecycleTests) are among them.
  cmake --build "$build" --target varizove CatalogKeeper CatalogMerge Tintpick ui_tests
  exec ctest --test-dir "$build" --output-on-failure -L ui
fi
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure "$@"
