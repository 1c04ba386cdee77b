#!/usr/bin/env bash
# The music timer's lateness while it plays notes through the synth, once on an idle machine and
# once with one busy process per core at normal priority; run as root, both also as an ordinary
# user (nobody), who gets no real-time class. Leaves timer_<case>.txt in OUT.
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

measure() {  # CASE
  SDL_AUDIODRIVER=dummy "$lateness" "$seconds" --music >"$out/timer_$1.txt"
  if [ ${#as_user[@]} != 0 ]; then
    SDL_AUDIODRIVER=dummy "${as_user[@]}" "$lateness" "$seconds" --music >"$out/timer_$1_user.txt"
  fi
}

measure idle
for _ in $(seq "$(nproc)"); do
  sh -c 'while :; do :; done' &
  busy+=($!)
done
measure loaded
stop_busy
