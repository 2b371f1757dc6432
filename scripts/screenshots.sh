#!/usr/bin/env bash
# Shows every window of Kestrune in English, Dutch, German and French on a desktop of its own
# (Xvfb with openbox) and writes a picture of each into a folder, to look at by eye.
# Usage: scripts/screenshots.sh [FOLDER]   (default: build/screenshots; the build is made first)
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-build/screenshots}")"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"${CMAKE_BUILD_PARALLEL_LEVEL:-4}" --target kestrune_wm_tests
rm -rf "$out"
KESTRUNE_SCREENSHOTS="$out" bash tests/wm/run-under-wm.sh build/tests/kestrune_wm_tests \
  --gtest_filter='Screenshots.*' --gtest_also_run_disabled_tests
echo "pictures in $out:"
ls "$out"
