#!/usr/bin/env bash
# Runs the open benchmark on a Release build under a private X server. It installs nothing: a
# peer editor that is missing is skipped, with the line that would install it.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-rel -j2 --target kiv bench_open
exec xvfb-run -a -s "-screen 0 1280x800x24" build-rel/bin/bench_open "$@"
