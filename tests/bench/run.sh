#!/usr/bin/env bash
# Runs the benchmarks and the measurements of the native program and prints one table of
# figures against their budgets. Not part of ./test.
#   tests/bench/run.sh [BUILD] [--long]
# BUILD: a native build folder (default: build). --long: the timer cases over 5 minutes each
# instead of 60 s. The raw results stay in BUILD/bench-results.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=build
timer_seconds=60
for arg in "$@"; do
  case "$arg" in
    --long) timer_seconds=300 ;;
    *) build=$arg ;;
  esac
done
build=$(cd "$build" && pwd)
"$here/../../scripts/install-deps.sh" bench  # Tux Paint, the peer, among them
bench=$build/tests/bench
out=$build/bench-results
rm -rf "$out"
mkdir -p "$out"
cmake --build "$build" --target bench_coloring bench_message bench_frame bench_pages bench_access timer_lateness \
  present_probe pixel_wait tintamo tintamo_win32 web >/dev/null

# Every start of the program or of the layer gets a runtime folder of its own: copies started by
# others must not count as "another copy".
runtime=$(mktemp -d)
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime TINTAMO_PLAY=$build/play SDL_AUDIODRIVER=dummy

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')," \
  "load $(cut -d' ' -f1-3 /proc/loadavg)" | tee "$out/machine.txt"
reps=(--benchmark_repetitions=5 --benchmark_format=json)
on_display() { xvfb-run -a -s "-screen 0 1920x1080x24" "$@"; }

echo "coloring..." >&2
"$bench/bench_coloring" "${reps[@]}" >"$out/coloring.json"
echo "message check..." >&2
TINTAMO_DRIVER=null "$bench/bench_message" "${reps[@]}" >"$out/message_null.json"
on_display env TINTAMO_DRIVER=sdl "$bench/bench_message" "${reps[@]}" >"$out/message_sdl.json"
echo "frame..." >&2
on_display env TINTAMO_DRIVER=sdl "$bench/bench_frame" "${reps[@]}" >"$out/frame.json"
echo "focus ring..." >&2
on_display env TINTAMO_DRIVER=sdl "$bench/bench_access" "${reps[@]}" >"$out/access.json"
echo "page files..." >&2
(cd "$out" && "$bench/bench_pages" "${reps[@]}" >"$out/pages.json")
echo "the program (start-up, memory, idle, page turns)..." >&2
/usr/bin/python3 "$here/measure_program.py" "$build" "$out/program.json" >&2

echo "fills and clears, native and under Wine..." >&2
/usr/bin/python3 "$here/measure_fills.py" "$build" "$out/fills.json" >&2

echo "timer..." >&2
"$here/measure_timer.sh" "$build" "$out" "$timer_seconds"

/usr/bin/python3 "$here/report.py" "$out" | tee "$out/table.txt"
