#!/usr/bin/env bash
# Builds Telvora for Windows and starts it under Wine.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
cd "$repo"
tools/setup-deps.sh
echo "The Windows program is not built yet; run tools/test.sh for the tests."
