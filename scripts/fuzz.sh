#!/usr/bin/env bash
# The libFuzzer targets of fuzz/, built with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz (KESTRUNE_FUZZ_BUILD_DIR to change it).
#
#   scripts/fuzz.sh list                   the targets
#   scripts/fuzz.sh build                  builds them
#   scripts/fuzz.sh replay                 runs every committed seed of every target once (CI)
#   scripts/fuzz.sh TARGET SECONDS [JOBS]  fuzzes TARGET (a name from the list, or "all", one
#                                          after the other) for SECONDS each, in JOBS parallel
#                                          processes (default 1)
#
# Fuzzing reads the committed seeds in fuzz/corpus/NAME and keeps what it finds in
# build-fuzz/corpus/NAME; crashes go to build-fuzz/crashes/NAME. A crash makes the script fail:
# copy the input into fuzz/corpus/NAME once it is mended, so that CI replays it from then on.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KESTRUNE_FUZZ_BUILD_DIR:-$here/build-fuzz}"
cxx="${KESTRUNE_FUZZ_CXX:-$(command -v clang++ || command -v clang++-14 || true)}"

targets() {
  for f in "$here"/fuzz/fuzz_*.cpp; do
    basename "$f" .cpp
  done
}

build_all() {
  if [ -z "$cxx" ]; then
    echo "fuzz: no clang++ found (scripts/setup.sh installs clang and libfuzzer-14-dev)" >&2
    exit 1
  fi
  cmake -S "$here" -B "$build" -DKESTRUNE_FUZZ=ON -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo ${CMAKE_CXX_COMPILER_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$CMAKE_CXX_COMPILER_LAUNCHER} >/dev/null
  cmake --build "$build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
}

seeds() {
  echo "$here/fuzz/corpus/${1#fuzz_}"
}

# The ini reader tries some two hundred keys on every line, and a machine list is read three
# ways: shorter inputs find as much and run many times as often.
limits() {
  case "${1#fuzz_}" in
    emulatorini) echo "-max_len=1024" ;;
    machinelist) echo "-max_len=4096" ;;
    settings) echo "-max_len=4096" ;;
    *) echo "" ;;
  esac
}

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

case "${1:-}" in
  list)
    targets
    ;;
  build)
    build_all
    ;;
  replay)
    build_all
    for t in $(targets); do
      echo "fuzz: replaying $(seeds "$t")"
      "$build/fuzz/$t" -runs=0 "$(seeds "$t")" 2>&1 | tail -n 3
      [ "${PIPESTATUS[0]}" -eq 0 ] || { echo "fuzz: $t failed on its seeds" >&2; exit 1; }
    done
    ;;
  "" | -h | --help)
    sed -n '2,15p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
    ;;
  *)
    target="$1"
    seconds="${2:?how many seconds?}"
    jobs="${3:-1}"
    build_all
    if [ "$target" = all ]; then
      list="$(targets)"
    else
      list="fuzz_${target#fuzz_}"
      [ -x "$build/fuzz/$list" ] || { echo "fuzz: no target $target (see: scripts/fuzz.sh list)" >&2; exit 1; }
    fi
    status=0
    for t in $list; do
      name="${t#fuzz_}"
      mkdir -p "$build/corpus/$name" "$build/crashes/$name" "$build/logs/$name"
      rm -f "$build/logs/$name"/fuzz-*.log
      echo "fuzz: $t for $seconds s in $jobs process(es)"
      (
        cd "$build/logs/$name"
        # shellcheck disable=SC2046
        "$build/fuzz/$t" $(limits "$t") -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
          -jobs="$jobs" -workers="$jobs" -artifact_prefix="$build/crashes/$name/" \
          "$build/corpus/$name" "$(seeds "$t")" >"$build/logs/$name/run.log" 2>&1
      ) || status=1
      # Each process prints its own count of executions into its fuzz-N.log; the target's total
      # is their sum (run.log repeats them, so it is left out).
      executions=$(cat "$build/logs/$name"/fuzz-*.log | sed -n 's/^stat::number_of_executed_units: *//p' | awk '{s += $1} END {print s + 0}')
      echo "fuzz: $t: $executions executions"
      if ls "$build/crashes/$name"/* >/dev/null 2>&1; then
        echo "fuzz: $t found inputs that fail: $build/crashes/$name" >&2
        status=1
      fi
    done
    exit $status
    ;;
esac
