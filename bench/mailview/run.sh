#!/usr/bin/env bash
# Runs the mail view benchmark on a Release build under a private X server.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release >/dev/null
buildslot cmake --build build-rel -j2 --target bench_mailview kivdict_data
exec xvfb-run -a -s "-screen 0 1280x800x24" build-rel/bin/bench_mailview "$@"
