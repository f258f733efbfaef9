#!/usr/bin/env bash
# Builds Valdor and starts it from its own folder (VALDOR_HOME, default ~/Valdor), where it keeps the
# registry, the tournament files, the work files and the dictionaries. A rebuild never touches that folder.
# Without a display the program starts under an Xvfb of its own (xvfb-run, installed by the set-up).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
home="${VALDOR_HOME:-$HOME/Valdor}"
mkdir -p "$home"
cp -f build/valdor "$home/valdor"
cd "$home"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: Valdor starts under its own Xvfb (xvfb-run -a)." >&2
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ./valdor "$@"
fi
exec ./valdor "$@"
