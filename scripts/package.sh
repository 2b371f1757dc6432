#!/usr/bin/env bash
# Builds the Debian package kestrune_<version>_<architecture>.deb from a Release build of its
# own (build-package/, or $KESTRUNE_PACKAGE_BUILD_DIR), with Debian's hardening flags, the
# programs in /usr/games and the dependencies that dpkg-shlibdeps finds. Prints the package's
# path last. The build uses $CMAKE_BUILD_PARALLEL_LEVEL jobs when it is set, else one per
# processor, and ccache when it is installed.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/setup.sh" >&2
build="${KESTRUNE_PACKAGE_BUILD_DIR:-$here/build-package}"

options=(
  -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX=/usr
  -DKESTRUNE_PROGRAM_DIR=games
  -DBUILD_TESTING=OFF
)
if command -v ccache >/dev/null; then
  options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# The flags every Debian package is built with: stack protector, fortified functions,
# read-only relocations bound at start. The source folder is mapped to "." so that the
# programs do not carry this machine's paths.
export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS) -ffile-prefix-map=$here=."
ldflags="$(dpkg-buildflags --get LDFLAGS)"
# The same source gives the same package: the manual pages' and About box's date is the last
# commit's.
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && git -C "$here" rev-parse --git-dir >/dev/null 2>&1; then
  SOURCE_DATE_EPOCH="$(git -C "$here" log -1 --format=%ct)"
  export SOURCE_DATE_EPOCH
fi

cmake -S "$here" -B "$build" "${options[@]}" -DCMAKE_CXX_FLAGS="$cxxflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >&2
cmake --build "$build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >&2
rm -f "$build"/kestrune_*.deb
(cd "$build" && cpack -G DEB >&2)
ls "$build"/kestrune_*.deb
