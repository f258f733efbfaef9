#!/usr/bin/env bash
# Builds Valdor and starts it from its own folder (VALDOR_HOME, default ~/Valdor), where it keeps the
# registry, the tournament files, the work files and the dictionaries. A rebuild never touches that folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
home="${VALDOR_HOME:-$HOME/Valdor}"
mkdir -p "$home"
cp -f build/valdor "$home/valdor"
cd "$home"
exec ./valdor "$@"
