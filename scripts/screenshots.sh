#!/usr/bin/env bash
# Takes the README's pictures from the real windows on the offscreen platform into docs/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
mkdir -p docs/screenshots
QT_QPA_PLATFORM=offscreen VALDOR_SCREENSHOTS="$PWD/docs/screenshots" build/test_screenshots --gtest_brief=1
ls docs/screenshots
