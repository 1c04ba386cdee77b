#!/bin/sh
# compare.sh <native probe> <probe.exe> <work folder> <wine prefix>
# Runs the probe natively and under Wine, each in an empty folder of its own, and compares what
# they print. Exit 77 (skipped) when Wine is not installed.
native=$1 exe=$2 work=$3 prefix=$4
if ! command -v wine >/dev/null 2>&1; then
  echo "wine is not installed (see the README's set-up): probe not compared"
  exit 77
fi
rm -rf "$work" && mkdir -p "$work/native" "$work/wine" || exit 1
(cd "$work/native" && TINTAMO_DRIVER="${PROBE_DRIVER:-null}" "$native" > ../native.out) || { echo "native probe failed"; exit 1; }
# Probes that make windows need a display: without one, a virtual X server of their own.
display=""
[ -z "$DISPLAY" ] && command -v xvfb-run >/dev/null 2>&1 && display="xvfb-run -a"
(cd "$work/wine" && WINEPREFIX="$prefix" WINEDEBUG=-all $display wine "$exe" > ../wine.raw 2> ../wine.err) ||
  { echo "probe failed under wine"; cat "$work/wine.err"; exit 1; }
tr -d '\r' < "$work/wine.raw" > "$work/wine.out"
if ! diff -u "$work/wine.out" "$work/native.out"; then
  echo "native output (+) differs from wine (-)"
  exit 1
fi
echo "native and wine agree ($(wc -l < "$work/native.out") lines)"
