#!/usr/bin/env bash
# Fills a front-end folder for trying Kestrune: the emulator beside it as a link, an empty ROM
# folder and two small data files of our own. On the first start the setup wizard reads the
# emulator's full machine list and audits roms/; the machines that need no ROM files at all
# (pong, breakout, …) come out available.
# Usage: make-demo-folder.sh FOLDER
set -euo pipefail
demo="$1"
mkdir -p "$demo/roms"
ln -sfn /usr/games/mame "$demo/mame"

# Categories and the version that added a game, for a handful of the games the demo can run.
if [ ! -e "$demo/catver.ini" ]; then
  printf '%s\r\n' \
    ';; Kestrune demo categories' \
    '' \
    '[Category]' \
    'pong=Sports / Tennis' \
    'pongd=Sports / Tennis' \
    'pongf=Sports / Tennis' \
    'breakout=Ball & Paddle' \
    'rebound=Sports / Volleyball' \
    'gtrak10=Driving / Race' \
    'spacerace=Action / Space' \
    'antiairc=Shooter / Gun' \
    'stuntcyc=Driving / Motorbike' \
    '' \
    '[VerAdded]' \
    'pong=.145' \
    'breakout=.148' \
    'rebound=.160' \
    > "$demo/catver.ini"
fi

# Player counts in the form the list files use.
if [ ! -e "$demo/nplayers.ini" ]; then
  printf '%s\r\n' \
    ';; Kestrune demo player counts' \
    '' \
    '[NPlayers]' \
    'pong=2P sim' \
    'pongd=4P sim' \
    'pongf=2P sim' \
    'breakout=2P alt' \
    'rebound=2P sim' \
    'spacerace=2P sim' \
    'stuntcyc=1P' \
    > "$demo/nplayers.ini"
fi

# A video snap of pong for the Movie tab: the emulator records itself (its AVI), ffmpeg makes
# the MP4 of the moving part that artwork packs ship. A few seconds, once.
if [ ! -e "$demo/videosnaps/pong.mp4" ] && command -v ffmpeg >/dev/null; then
  recording="$(mktemp -d)"
  if /usr/games/mame pong -video none -sound none -nothrottle -seconds_to_run 10 \
       -snapshot_directory "$recording" -aviwrite pong.avi >/dev/null 2>&1; then
    mkdir -p "$demo/videosnaps"
    ffmpeg -hide_banner -loglevel error -nostdin -y -ss 3.6 -i "$recording/pong.avi" \
      -c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac "$demo/videosnaps/pong.mp4" || true
  fi
  rm -rf "$recording"
fi

# The help page and the language files, so that a build that was not installed has them too.
here="$(cd "$(dirname "$0")/.." && pwd)"
mkdir -p "$demo/help" "$demo/lang"
cp "$here/data/help/kestrune.html" "$demo/help/"
for file in "$here"/data/lang/*.lng; do
  if [ -e "$file" ]; then cp "$file" "$demo/lang/"; fi
done
