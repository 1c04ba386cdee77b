#!/usr/bin/env bash
# The music timer's lateness while it plays notes through the synth, once on an idle machine and
# once with one busy process per core at normal priority, each in a session of its own as a
# separate program would be (in the measured program's session they would share its CPU share);
# run as root, both also as an ordinary user (nobody), who gets no real-time class. Leaves
# timer_<case>.txt in OUT, with the load average before and after.
#   tests/bench/measure_timer.sh BUILD OUT [SECONDS]   (default 60)
set -euo pipefail
build=$(cd "$1" && pwd)
out=$2
seconds=${3:-60}
lateness=$build/tests/bench/timer_lateness
mkdir -p "$out"

as_user=()
if [ "$(id -u)" = 0 ]; then
  chmod o+rx "$lateness"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi

busy=()
stop_busy() {
  [ ${#busy[@]} = 0 ] || kill "${busy[@]}" 2>/dev/null || true
  busy=()
}
trap stop_busy EXIT

load() { cut -d' ' -f1 /proc/loadavg; }

measure_as() {  # FILE COMMAND...
  local file=$1 before
  shift
  before=$(load)
  SDL_AUDIODRIVER=dummy "$@" "$lateness" "$seconds" --music >"$file"
  echo "load_average $before $(load)" >>"$file"
}

measure() {  # CASE
  measure_as "$out/timer_$1.txt"
  if [ ${#as_user[@]} != 0 ]; then measure_as "$out/timer_$1_user.txt" "${as_user[@]}"; fi
}

measure idle
for _ in $(seq "$(nproc)"); do
  setsid sh -c 'while :; do :; done' &
  busy+=($!)
done
measure loaded
stop_busy
