#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for a
# bounded time on a seed corpus:
#   storage  the compound-file reader; seeds: files written by gsf and the
#            hand-made version-4 file of the tests
#   rtf      the parsing stage of the rich-text reader; seeds: the files of
#            tests/data/rtf
#   files    every file reader of the engine through its public members;
#            seeds: the fixtures of tests/data behind the byte picking the reader
#   streams  the stream of every persistent engine class; seeds: new objects in
#            every layout and the streams the fixtures of tests/data hold
#   dxf      the whole DXF import (pre-scan, libdime, conversion); seeds: the
#            drawings of tests/data/dxf/make_fixture.py and a few hostile ones.
#            libdime frees with the wrong operator, so this target runs
#            without that check, and leaks by design: leaks with a libdime
#            frame are suppressed (scripts/lsan-libdime.supp), ours are not.
#   templates  the report templates file; seeds: a file of each layout and
#            the damaged sizes of the tests
#   headers  the catalogue manager's photometric header readers; seeds: the
#            header files of tests/data/catalog/headers behind their picking byte
#   jet      the Access (.mdb) reader over libmdb, every table of a database;
#            seeds: the Jet 4 files of tests/data/catalog/jet/make_jet.py
#            (catalogues with the password, one encoded, one Jet 3, a table of
#            every type)
# A target fails on a crash, a leak, a broken promise it checks, an input that
# takes over 10 s, or a single allocation over its limit (the storage inputs
# are at most 32 KB, the rich-text inputs 64 KB, the drawings 512 KB, room for
# one entity of 100,000 records or an LWPOLYLINE past libdime's 32,768
# vertices; an engine stream may describe a grid of up to 10 million
# points). Process memory is capped at 2 GB, the sanitizers' own included.
# HV_FUZZ_SECONDS sets the time per target (default 20); arguments name the
# targets to run (default: all). Findings go to build-fuzz/<target>-artifacts/.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$top/build-fuzz"
seconds="${HV_FUZZ_SECONDS:-20}"
targets=("$@")
((${#targets[@]})) || targets=(storage rtf files streams dxf templates headers jet)

extra=()
command -v ccache >/dev/null && extra+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DHV_FUZZ=ON -DHV_BUILD_UI=OFF \
  -DHV_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo "${extra[@]}" >/dev/null
# Only the fuzz targets: the rest of the tree need not build under clang.
cmake --build "$build" --target storage_fuzz rtf_fuzz engine_files_fuzz engine_streams_fuzz engine_fuzz_seeds dxf_fuzz templates_fuzz headers_fuzz jet_fuzz

storage_seeds() {
  local seeds="$1" src
  src="$(mktemp -d /tmp/hvfuzz-XXXXXX)"
  mkdir -p "$src/IProject/Nested" "$src/IConstraints"
  printf 'constraints' > "$src/IConstraints/Contents"
  head -c 5000 /dev/zero | tr '\0' 'p' > "$src/IProject/Contents"
  printf 'x' > "$src/IProject/Nested/X"
  printf 'root stream' > "$src/Plain"
  (cd "$src" && gsf createole "$seeds/gsf-project.cfb" IProject IConstraints Plain >/dev/null)
  (cd "$src" && gsf createole "$seeds/gsf-small.cfb" IConstraints >/dev/null)
  rm -rf "$src"
  /usr/bin/python3 "$top/tests/data/storage/make_v4.py" "$seeds/v4.cfb"
}

seeds="$build/seeds"
rm -rf "$seeds"
mkdir -p "$seeds/storage"
storage_seeds "$seeds/storage"
mkdir -p "$seeds/rtf"
find "$top/tests/data/rtf" -name '*.rtf' -exec cp {} "$seeds/rtf/" \;
"$build/bin/engine_fuzz_seeds" "$top/tests/data" "$seeds/files" "$seeds/streams"
mkdir -p "$seeds/dxf"
/usr/bin/python3 "$top/tests/data/dxf/make_fixture.py" "$seeds/dxf"
printf 'AC1018\0\0' > "$seeds/dxf/dwg.dxf"
printf '0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nLWPOLYLINE\r\n90\r\n200000000\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n' \
  > "$seeds/dxf/huge_count.dxf"
# Just over libdime's lines: an LWPOLYLINE of 32,769 vertices (328 KB), a
# layer table that says 32,768 entries, a number of 513 digits; an array
# insert of a block and a POLYLINE whose vertices bulge.
/usr/bin/python3 -c 'import sys; n = 32769; sys.stdout.write("0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n90\n%d\n" % n + "".join("10\n%d\n20\n%d\n" % (i % 10, i % 7) for i in range(n)) + "0\nENDSEC\n0\nEOF\n")' \
  > "$seeds/dxf/long_lwpolyline.dxf"
printf '0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n32768\n0\nLAYER\n2\nA\n70\n0\n62\n7\n0\nENDTAB\n0\nENDSEC\n0\nEOF\n' \
  > "$seeds/dxf/table_count.dxf"
/usr/bin/python3 -c 'import sys; sys.stdout.write("0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n" + "1" * 513 + "\n0\nENDSEC\n0\nEOF\n")' \
  > "$seeds/dxf/long_number.dxf"
printf '0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB\n10\n0\n20\n0\n30\n0\n0\nLINE\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nB\n10\n0\n20\n0\n30\n0\n70\n3\n71\n4\n44\n2\n45\n3\n210\n0\n220\n0\n230\n-1\n0\nPOLYLINE\n66\n1\n70\n1\n0\nVERTEX\n10\n0\n20\n0\n42\n1\n0\nVERTEX\n10\n5\n20\n0\n42\n1\n0\nSEQEND\n0\nENDSEC\n0\nEOF\n' \
  > "$seeds/dxf/array_and_bulges.dxf"
# One MTEXT of 80,000 one-letter pieces (320 KB), read in the time of its size.
/usr/bin/python3 -c 'import sys; sys.stdout.write("0\nSECTION\n2\nENTITIES\n0\nMTEXT\n8\n0\n10\n0\n20\n0\n40\n1\n" + "3\nW\n" * 80000 + "1\nE\n0\nENDSEC\n0\nEOF\n")' \
  > "$seeds/dxf/long_mtext.dxf"

mkdir -p "$seeds/templates"
# Current layout: marker, count 1, "Roads", fifteen switches; older layout:
# count 1, "A", fourteen switches; a length of -1; a count of 2^31 - 1.
printf '\377\377\377\377\001\0\0\0\005\0\0\0Roads' > "$seeds/templates/current.ltf"
head -c 30 /dev/zero | tr '\0' '\377' >> "$seeds/templates/current.ltf"
printf '\001\0\0\0\001\0\0\0A' > "$seeds/templates/older.ltf"
head -c 28 /dev/zero >> "$seeds/templates/older.ltf"
printf '\377\377\377\377\001\0\0\0\377\377\377\377' > "$seeds/templates/negative.ltf"
printf '\377\377\377\377\377\377\377\177\001\0\0\0A' > "$seeds/templates/count.ltf"

mkdir -p "$seeds/headers"
# The picking byte: 0 INR, 1 IES, 2 CEN, 3 CIE, 4 CIB, 5 EULUMDAT, 6 PHILLUM.
for f in "$top"/tests/data/catalog/headers/*; do
  case "$f" in
    *.ies) pick='\001' ;; *.cen) pick='\002' ;; *.cib) pick='\004' ;; *) pick='\000' ;;
  esac
  { printf "$pick"; cat "$f"; } > "$seeds/headers/$(basename "$f")"
done

mkdir -p "$seeds/jet"
jet_make="$top/tests/data/catalog/jet/make_jet.py"
for sql in merge_backup bulk_other verify; do
  /usr/bin/python3 "$jet_make" catalogue "$top/catalog/schema.sql" "$top/tests/data/catalog/$sql.sql" "$seeds/jet/$sql.mdb"
done
/usr/bin/python3 "$jet_make" catalogue "$top/catalog/schema.sql" "$top/tests/data/catalog/merge_backup.sql" \
  "$seeds/jet/encoded.mdb" --encode 0x5A3C96E1
/usr/bin/python3 "$jet_make" catalogue "$top/catalog/schema.sql" "$top/tests/data/catalog/merge_backup.sql" \
  "$seeds/jet/jet3.mdb" --jet3
/usr/bin/python3 "$jet_make" types "$seeds/jet/types.mdb"

failed=()
for target in "${targets[@]}"; do
  case "$target" in
    storage) binary=storage_fuzz limits=(-max_len=32768 -malloc_limit_mb=64) ;;
    rtf) binary=rtf_fuzz limits=(-max_len=65536 -malloc_limit_mb=64) ;;
    files) binary=engine_files_fuzz limits=(-max_len=65536 -malloc_limit_mb=512) ;;
    streams) binary=engine_streams_fuzz limits=(-max_len=16384 -malloc_limit_mb=512) ;;
    dxf) binary=dxf_fuzz limits=(-max_len=524288 -malloc_limit_mb=512) ;;
    templates) binary=templates_fuzz limits=(-max_len=16384 -malloc_limit_mb=16) ;;
    headers) binary=headers_fuzz limits=(-max_len=16384 -malloc_limit_mb=64) ;;
    jet) binary=jet_fuzz limits=(-max_len=131072 -malloc_limit_mb=512) ;;
    *) echo "unknown fuzz target: $target (storage, rtf, files, streams, dxf, templates, headers, jet)" >&2; exit 2 ;;
  esac
  corpus="$build/$target-corpus"
  artifacts="$build/$target-artifacts"
  mkdir -p "$corpus" "$artifacts"
  echo "== $target: $seconds s"
  asan="${ASAN_OPTIONS:-}"
  lsan="${LSAN_OPTIONS:-}"
  if [[ "$target" == dxf ]]; then
    asan="alloc_dealloc_mismatch=0${asan:+:$asan}"
    lsan="suppressions=$top/scripts/lsan-libdime.supp:print_suppressions=0${lsan:+:$lsan}"
  fi
  ASAN_OPTIONS="$asan" LSAN_OPTIONS="$lsan" "$build/bin/$binary" "$corpus" "$seeds/$target" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 "${limits[@]}" -artifact_prefix="$artifacts/" -print_final_stats=1 ||
    failed+=("$target")
done
if ((${#failed[@]})); then
  echo "fuzz targets with findings: ${failed[*]} (inputs in $build/<target>-artifacts/)" >&2
  exit 1
fi
