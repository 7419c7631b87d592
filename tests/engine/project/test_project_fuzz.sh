#!/usr/bin/env bash
# Builds the libFuzzer target of the project's stream reader with clang (the
# engine's and the storage layer's sources compiled in with the fuzzer's
# instrumentation) in build-project-fuzz/ and runs it for a bounded time on the
# hand-made Contents streams of tests/data/project/files. Exits non-zero when
# the fuzzer finds a crash, a leak, a hang or an allocation beyond 512 MB (a generated grid may hold up to 10 million points).
# HV_FUZZ_SECONDS overrides the time (default 60).
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
build="$top/build-project-fuzz"
seconds="${HV_FUZZ_SECONDS:-60}"
mkdir -p "$build/obj" "$build/corpus" "$build/artifacts"

flags=(-std=c++20 -O1 -g -I"$top" -ffp-contract=off -fsanitize=fuzzer-no-link,address,undefined
       -fno-sanitize-recover=undefined)
objects=()
while IFS= read -r -d '' src; do
  obj="$build/obj/$(echo "${src#$top/}" | tr '/' '_').o"
  if [[ ! -f "$obj" || "$src" -nt "$obj" ]]; then
    clang++ "${flags[@]}" -c "$src" -o "$obj" &
    while (( $(jobs -r | wc -l) >= 8 )); do wait -n; done
  fi
  objects+=("$obj")
done < <(find "$top/engine" "$top/platform/storage" -maxdepth 3 -name '*.cpp' -not -path '*/fuzz/*' -print0)
wait
clang++ "${flags[@]}" -fsanitize=fuzzer "$top/tests/engine/project/test_project_fuzz.cc" \
  "${objects[@]}" -o "$build/project_fuzz"

"$build/project_fuzz" "$build/corpus" "$top/tests/data/project/files" \
  -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 \
  -artifact_prefix="$build/artifacts/" -print_final_stats=1
