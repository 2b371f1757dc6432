#!/usr/bin/env bash
# Sets everything up and starts Kestrune on a ready demo folder. The folder holds the player's
# settings, favourites and play counters, so it lives outside the build tree (cleaning a build
# must not delete them): $KESTRUNE_DEMO_DIR when set, else ${XDG_DATA_HOME:-~/.local/share}/kestrune-demo.
# The build uses $CMAKE_BUILD_PARALLEL_LEVEL jobs when it is set, else one per processor.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/setup.sh"
build="${KESTRUNE_BUILD_DIR:-$here/build}"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target kestrune
demo="${KESTRUNE_DEMO_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/kestrune-demo}"
bash "$here/scripts/make-demo-folder.sh" "$demo"
echo "demo: the front-end folder is $demo"
cd "$demo"
exec "$build/src/app/kestrune"
