#!/usr/bin/env bash
# The import's wall time and peak memory on the real emulator's full list, measured on the
# command-line tool, against the time the emulator takes to print that list, in one run.
# Usage: bench-import.sh [BUILD_DIR]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"
list="${KESTRUNE_LISTXML:-/tmp/mame-listxml.xml}"
[ -s "$list" ] || { /usr/games/mame -listxml > "$list.part" && mv "$list.part" "$list"; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/front/roms"
printf 'rompath                   roms\r\n' > "$work/front/mame.ini"

measure() { # label, command…
  local label="$1"; shift
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" > /dev/null 2> "$work/err" || { cat "$work/err"; exit 1; }
  read -r seconds kb < "$work/time"
  echo "$label: ${seconds} s, peak ${kb} kB"
  eval "${label}_s=$seconds"
}

for round in 1 2 3; do
  measure listxml sh -c '/usr/games/mame -listxml > "$0"' "$work/list.xml"
  measure import "$build/src/tools/kestrune-audit" --list "$list" "$work/front"
  echo "round $round: import / listxml = $(echo "scale=3; $import_s / $listxml_s" | bc)"
done
