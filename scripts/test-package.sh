#!/usr/bin/env bash
# Builds the Debian package and tries it the way a player would: lintian finds no error in it,
# apt-get installs it, the installed programs answer from /usr/games and find the installed
# help page and language files, apt-get removes it, and nothing of it is left.
# It changes the machine's packages, so it runs as root (CI does) and only where Kestrune is
# not installed already; whatever happens, the package is removed again.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
fail() { echo "test-package: $*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || fail "needs root: it installs and removes the package"
if dpkg-query -W -f='${Status}' kestrune 2>/dev/null | grep -q 'ok installed'; then
  fail "kestrune is installed on this machine already; the test would remove it"
fi

deb="$(bash "$here/scripts/package.sh" | tail -n 1)"
[ -f "$deb" ] || fail "scripts/package.sh made no package"
version="$(dpkg-deb -f "$deb" Version)"
case "$(basename "$deb")" in
  "kestrune_${version}_$(dpkg --print-architecture).deb") ;;
  *) fail "$(basename "$deb") is not named kestrune_<version>_<architecture>.deb" ;;
esac
echo "test-package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
echo "test-package: Depends: $(dpkg-deb -f "$deb" Depends)"

echo "test-package: lintian"
lintian --fail-on error "$deb" || fail "lintian reports errors"

work="$(mktemp -d)"
installed=""
finish() {
  if [ -n "$installed" ]; then
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -q kestrune >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap finish EXIT

# Everything the package needs is on the machine already (scripts/setup.sh), so this reaches
# no network; the recommended packages are left out for the same reason.
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$deb" >"$work/install.log" 2>&1 \
  || { cat "$work/install.log" >&2; fail "apt-get install failed"; }
installed=yes
dpkg -L kestrune >"$work/files"

expect() { # expect DESCRIPTION TEXT OUTPUT
  grep -qF -- "$2" <<<"$3" || { printf '%s\n' "$3" >&2; fail "$1: no \"$2\" in the output above"; }
}
# No display: the answers come before any window system is touched.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
expect "kestrune --version" "kestrune $version" "$(/usr/games/kestrune --version)"
expect "kestrune-audit --help" "Usage: kestrune-audit" "$(/usr/games/kestrune-audit --help)"
expect "kestrune-audit --version" "kestrune-audit $version" "$(/usr/games/kestrune-audit --version)"
expect "kestrune-start --help" "KESTRUNE_FOLDER" "$(HOME="$work" /usr/games/kestrune-start --help)"
[ ! -e "$work/arcade" ] || fail "kestrune-start --help made a front-end folder"
expect "kestrune-start --version" "kestrune $version" "$(/usr/games/kestrune-start --version)"

# The manual pages are where man looks.
for page in kestrune kestrune-audit kestrune-start; do
  [ "$(man -w "$page" 2>/dev/null)" = "/usr/share/man/man6/$page.6.gz" ] || fail "man -w $page does not find the installed page"
done

# In an empty front-end folder the installed help page and language files are the ones found.
mkdir "$work/front"
help="$(cd "$work/front" && /usr/games/kestrune --help)"
expect "kestrune --help" "help page         /usr/share/kestrune/help/kestrune.html" "$help"
languages="$(cd "$here/data/lang" && ls -1 ./*.lng | sed 's|^\./||; s|\.lng$||' | sort | paste -sd, | sed 's/,/, /g')"
expect "kestrune --help" "languages         /usr/share/kestrune/lang: $languages" "$help"

# The window program itself starts from the installed files and keeps running until stopped.
set +e
(cd "$work/front" && HOME="$work" XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=offscreen \
  timeout 5 /usr/games/kestrune >"$work/run.log" 2>&1)
status=$?
set -e
[ "$status" -eq 124 ] || { cat "$work/run.log" >&2; fail "the installed kestrune ended with status $status within 5 seconds"; }

# Removed, nothing of it is left: every file is gone, and every folder it made is gone too
# unless another package still owns it.
DEBIAN_FRONTEND=noninteractive apt-get remove -y -q kestrune >"$work/remove.log" 2>&1 \
  || { cat "$work/remove.log" >&2; fail "apt-get remove failed"; }
installed=""
if dpkg-query -W -f='${Status}' kestrune 2>/dev/null | grep -q 'ok installed\|config-files'; then
  fail "dpkg still lists kestrune after apt-get remove"
fi
left=0
while IFS= read -r path; do
  [ "$path" = "/." ] && continue
  if [ -d "$path" ] && [ ! -L "$path" ]; then
    dpkg -S "$path" >/dev/null 2>&1 && continue
    echo "left behind: folder $path" >&2
    left=1
  elif [ -e "$path" ] || [ -L "$path" ]; then
    echo "left behind: $path" >&2
    left=1
  fi
done <"$work/files"
[ "$left" -eq 0 ] || fail "apt-get remove left files of the package behind"
echo "test-package: $(grep -c . "$work/files") paths installed and removed"
