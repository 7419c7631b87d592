#!/usr/bin/env bash
# Builds the compound-file reader's libFuzzer target with clang in build-fuzz/
# and runs it for a bounded time on a seed corpus of valid files made by other
# writers. Exits non-zero when the fuzzer finds a crash, a leak, a hang or an
# allocation beyond 64 MB (the inputs are at most 32 KB: the reader must never
# allocate more than what a file can hold). HV_FUZZ_SECONDS overrides the time.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$top/build-fuzz"
seconds="${HV_FUZZ_SECONDS:-60}"

CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja \
  -DHV_FUZZ=ON -DHV_BUILD_UI=OFF -DHV_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Only the fuzz target: the rest of the tree need not build under clang.
cmake --build "$build" --target storage_fuzz

# Seeds: small valid files of gsf (version 3, mini and regular streams,
# nested storages) and the hand-made version-4 file of the tests.
seeds="$build/storage-seeds"
corpus="$build/storage-corpus"
artifacts="$build/storage-artifacts"
rm -rf "$seeds"
mkdir -p "$seeds" "$corpus" "$artifacts"
src="$(mktemp -d /tmp/hvfuzz-XXXXXX)"
trap 'rm -rf "$src"' EXIT
mkdir -p "$src/IProject/Nested" "$src/IConstraints"
printf 'constraints' > "$src/IConstraints/Contents"
head -c 5000 /dev/zero | tr '\0' 'p' > "$src/IProject/Contents"
printf 'x' > "$src/IProject/Nested/X"
printf 'root stream' > "$src/Plain"
(cd "$src" && gsf createole "$seeds/gsf-project.cfb" IProject IConstraints Plain >/dev/null)
(cd "$src" && gsf createole "$seeds/gsf-small.cfb" IConstraints >/dev/null)
/usr/bin/python3 "$top/tests/data/storage/make_v4.py" "$seeds/v4.cfb"

"$build/bin/storage_fuzz" "$corpus" "$seeds" \
  -max_total_time="$seconds" -max_len=32768 -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=64 \
  -artifact_prefix="$artifacts/" -print_final_stats=1
