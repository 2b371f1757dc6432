#!/usr/bin/env bash
# Fills a front-end folder for trying Kestrune: the emulator beside it as a link.
# Usage: make-demo-folder.sh FOLDER
set -euo pipefail
demo="$1"
mkdir -p "$demo"
ln -sfn /usr/games/mame "$demo/mame"
