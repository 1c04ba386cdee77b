#!/usr/bin/env bash
# Runs every fuzz target of the asan build for SECONDS, all at once, each on its corpus in the
# build folder and its seeds, then prints what each did: its runs, executions a second, coverage
# (cov: edges, ft: features) and the failing inputs it wrote in this run.
# Usage: tests/fuzz/run.sh SECONDS [BUILD folder]; FUZZ_TARGETS="a b" runs only those, and
# FUZZ_JOBS=N runs N processes of each on the one corpus (the table sums them).
set -euo pipefail
seconds=${1:?usage: run.sh SECONDS [BUILD folder, build-asan by default]}
source=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${2:-$source/build-asan}" && pwd)
fuzz=$build/tests/fuzz
read -ra targets <<<"${FUZZ_TARGETS:-load_page midi_song dialog_template packed_data read_drawing check_page import_page}"
jobs=${FUZZ_JOBS:-1}
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export LSAN_OPTIONS=suppressions=$source/tests/sanitizers/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Seeds beyond the committed ones, and the inputs' largest size where they are compact.
extra_seeds() {
  case $1 in
    load_page | check_page) echo "$build/play" ;;
    midi_song) echo "$source/tests/fixtures/midi" ;;
  esac
}
max_len() {
  case $1 in
    load_page | check_page | import_page) echo -max_len=4096 ;;
  esac
}

started=$(mktemp)
pids=()
stop() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; rm -f "$started"; }
trap stop EXIT INT TERM
for t in "${targets[@]}"; do
  mkdir -p "$fuzz/corpus_$t" "$fuzz/artifacts_$t"
  rm -f "$fuzz/run_$t".*log
  for ((job = 1; job <= jobs; job++)); do
    # shellcheck disable=SC2046
    nice "$fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
      $(max_len "$t") -artifact_prefix="$fuzz/artifacts_$t/" "$fuzz/corpus_$t" "$source/tests/fuzz/seeds/$t" \
      $(extra_seeds "$t") >"$fuzz/run_$t.$job.log" 2>&1 &
    pids+=($!)
  done
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
pids=()

# A final figure summed over the target's processes, and the largest coverage any of them saw.
sum() { sed -n "s/^stat::$1: *//p" "${logs[@]}" | awk '{ n += $1 } END { if (NR) print n }'; }
most() { grep -ho "$1: [0-9]*" "${logs[@]}" | cut -d' ' -f2 | sort -n | tail -1; }
printf '%-16s %12s %9s %8s %8s %8s\n' target runs exec/s cov ft crashes
for t in "${targets[@]}"; do
  logs=("$fuzz/run_$t".*.log)
  runs=$(sum number_of_executed_units)
  speed=$(sum average_exec_per_sec)
  cov=$(most cov)
  ft=$(most ft)
  crashes=$(find "$fuzz/artifacts_$t" -type f -newer "$started" | wc -l)
  printf '%-16s %12s %9s %8s %8s %8s\n' "$t" "${runs:-?}" "${speed:-?}" "${cov:-?}" "${ft:-?}" "$crashes"
done
echo "logs: $fuzz/run_*.log; failing inputs: $fuzz/artifacts_*/"
exit $failed
