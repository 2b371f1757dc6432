#!/usr/bin/env bash
# Makes data/screenshots/main-window.png, the picture software centres show (see
# data/io.github.kestrune.Kestrune.metainfo.xml): the demo folder, with snapshots the emulator
# takes of two games that need no ROM files, in Kestrune's main window on a virtual desktop
# (Xvfb with openbox), Breakout selected. Needs a build in build/ (or $KESTRUNE_BUILD_DIR),
# xdotool and ffmpeg.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KESTRUNE_BUILD_DIR:-$here/build}"
out="${1:-$here/data/screenshots/main-window.png}"
for tool in xdotool ffmpeg; do
  command -v "$tool" >/dev/null || { echo "make-screenshot: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

if [ -z "${KESTRUNE_SCREENSHOT_DESKTOP:-}" ]; then
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  bash "$here/scripts/make-demo-folder.sh" "$work/demo"
  # A snapshot of frame 400 of each game, at the size artwork packs use.
  printf '%s\n' 'local frames = 0' 'emu.register_frame_done(function()' \
    '  frames = frames + 1' '  if frames == 400 then manager.machine.video:snapshot() end' 'end)' >"$work/snap.lua"
  mkdir -p "$work/demo/snap"
  for game in pong breakout; do
    # The emulator may crash on its way out once the snapshot is written: only the file counts.
    (timeout 60 /usr/games/mame "$game" -video none -sound none -nothrottle -seconds_to_run 10 \
      -snapsize 640x480 -snapshot_directory "$work/snaps" -autoboot_script "$work/snap.lua") >/dev/null 2>&1 || true
    cp "$work/snaps/$game/0000.png" "$work/demo/snap/$game.png"
  done
  KESTRUNE_SCREENSHOT_DESKTOP="$work" exec bash "$here/tests/wm/run-under-wm.sh" bash "$0" "$out"
fi

# On the virtual desktop from here on.
work="$KESTRUNE_SCREENSHOT_DESKTOP"
cd "$work/demo"
"$build/src/app/kestrune" >"$work/kestrune.log" 2>&1 &
kestrune=$!
trap 'kill "$kestrune" 2>/dev/null || true' EXIT
# The first start's wizard: Next reads the emulator's machine list and audits the ROM folder.
xdotool search --sync --name '^Setup - Kestrune' >/dev/null
sleep 1
xdotool key Return
for _ in $(seq 1 240); do
  xdotool search --name '^Setup - Kestrune' >/dev/null 2>&1 || break
  sleep 0.5
done
window="$(xdotool search --sync --name '^Kestrune [0-9.]*$' | head -n 1)"
xdotool windowsize "$window" 1200 760 windowmove "$window" 40 40
sleep 1
# Breakout is the tenth row of the list sorted by name.
xdotool mousemove --window "$window" 80 248 click 1 mousemove 1270 1010
sleep 1.5
read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
ffmpeg -loglevel error -y -f x11grab -video_size 1280x1024 -i "$DISPLAY" -frames:v 1 \
  -vf "crop=$((1200 + left + right)):$((760 + top + bottom)):$((40 - left)):$((40 - top))" "$out"
echo "make-screenshot: $out"
