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
cmake -S "$top" -B "$build" -G Ninja -DHV_BUILD_BENCH=OFF -DHV_FUZZ=OFF \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" -DCMAKE_SHARED_LINKER_FLAGS="$sanitizers" "${extra[@]}"
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$(nproc)}"
# Faults of system libraries (the X keyboard library, D-Bus) are suppressed by
# library name. libdime, which reads DXF files, frees arrays with the plain
# delete and keeps what it allocates by design; every program that reads a
# drawing meets both (the user interface's programs attach drawings), so its
# leaks are suppressed with the system's (LSan reads one file) and the array
# check is left to the compiler: -Wmismatched-new-delete is part of -Wall.
mkdir -p "$build"
cat "$top/scripts/lsan-system.supp" "$top/scripts/lsan-libdime.supp" > "$build/lsan.supp"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:check_initialization_order=1:strict_string_checks=1}:alloc_dealloc_mismatch=0:suppressions=$top/scripts/asan-x11.supp"
own_lsan="${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$build/lsan.supp:print_suppressions=0$own_lsan"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
if [[ "${1:-}" == --ui ]]; then
  # What CI runs: the programs and the test programs of the user interface
  # (main window, dialogs, end to end, widgets, the programs as processes),
  # each test program run whole, as one process, so that a use after free
  # in a window fails the run. The report's wait window and the PDF written off
  # the window's thread under its progress window (ProjectReportTests,
  # LifecycleTests) are among them.
  ui=(ProgramProcessTests MainWindowTests DialogsTests ObjectDialogTests SmallDialogTests PropertyDialogsTests
      OutlineDialogTests GroupDialogTests GroupsListTests ObjectCommandsTests EndToEndTests WidgetsTests
      ProjectReportTests LifecycleTests)
  cmake --build "$build" --target varizove CatalogKeeper CatalogMerge Tintpick "${ui[@]}"
  status=0
  for program in "${ui[@]}"; do
    binary="$build/bin/$program"
    echo "== $program"
    QT_QPA_PLATFORM=offscreen "$binary" --gtest_brief=1 --gtest_filter='-HelpRoom.*' || status=1
  done
  # The help's room is tried on a laptop's screen, as ctest tries it.
  echo "== EndToEndTests on a laptop's screen"
  QT_QPA_PLATFORM="offscreen:configfile=$build/tests/varizove/screen-1366x768.json" "$build/bin/EndToEndTests" \
    --gtest_brief=1 --gtest_filter='HelpRoom.*' || status=1
  exit "$status"
fi
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure "$@"
