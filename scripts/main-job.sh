#!/usr/bin/env bash
# The main job: builds the libraries and shows what they do, in a scratch
# working directory (both libraries keep "CONVERSOR.ini" in the working
# directory, and the demo saves the receipt it rendered there as "receipt.png").
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/native >/dev/null
cmake --build build/native -j"$(nproc)" --target kv-demo KV410DLL TKDRX >/dev/null
work=${KV_DEMO_DIR:-$(mktemp -d)}
cd "$work"
echo "working directory: $work"
exec "$OLDPWD/build/native/bin/kv-demo" "$OLDPWD/build/native/lib"
