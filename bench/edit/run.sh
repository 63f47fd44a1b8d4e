#!/usr/bin/env bash
# Runs an edit benchmark on a Release build under a private X server: bench_edit, or the
# engine beside QPlainTextEdit with BENCH=bench_engine.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-rel -j2 --target bench_edit
cmake --build build-rel -j2 --target bench_engine
exec xvfb-run -a -s "-screen 0 1280x800x24" build-rel/bin/"${BENCH:-bench_edit}" "$@"
