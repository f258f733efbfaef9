#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks, then configures and builds Valdor into build/.
#   bash scripts/setup.sh              packages and build/
#   bash scripts/setup.sh --packages   the packages only
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build-essential cmake pkg-config qt6-base-dev libgtest-dev libbenchmark-dev
          xvfb xauth poppler-utils fonts-dejavu fonts-liberation qt6-translations-l10n
          libxlsxwriter-dev python3-openpyxl qt6-svg-dev dpkg-dev desktop-file-utils appstream
          libmicrohttpd-dev libqrencode-dev chromium libminizip-dev zlib1g-dev xdotool time
          clang libclang-rt-14-dev)
t=$SECONDS
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q "${missing[@]}"
fi

[ ${#missing[@]} -eq 0 ] || echo "step packages: $((SECONDS - t)) s" >&2
[ "${1:-}" != --packages ] || exit 0

t=$SECONDS
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
echo "step build: $((SECONDS - t)) s" >&2
