#!/usr/bin/env bash
# Sets everything up and starts Kestrune on a ready demo folder under the build tree.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/setup.sh"
build="${KESTRUNE_BUILD_DIR:-$here/build}"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target kestrune
demo="$build/demo"
bash "$here/scripts/make-demo-folder.sh" "$demo"
cd "$demo"
exec "$build/src/app/kestrune"
