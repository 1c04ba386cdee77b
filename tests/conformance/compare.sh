#!/bin/sh
# compare.sh <native probe> <expected output> <work folder> [<probe.exe> <wine prefix>]
# Runs the probe natively, and its exe under Wine where there is one, each in an empty folder of
# its own, and compares what each prints with the expected output (README.md: its marked lines).
# PROBE_WINE names another wine to run (the check's own test).
native=$1 expected=$2 work=$3 exe=$4 prefix=$5
wine=${PROBE_WINE:-wine}
[ -f "$expected" ] || { echo "no expected output $expected: write it from the probe's wine output"; exit 1; }
rm -rf "$work" && mkdir -p "$work/native" "$work/wine" || exit 1
sed -e '/^wine| /d' -e 's/^windows| //' "$expected" > "$work/native.expected"
sed -e '/^windows| /d' -e 's/^wine| //' "$expected" > "$work/wine.expected"

(cd "$work/native" && TINTAMO_DRIVER="${PROBE_DRIVER:-null}" "$native" > ../native.out) || { echo "native probe failed"; exit 1; }
if ! diff -u "$work/native.expected" "$work/native.out"; then
  echo "native output (+) differs from $expected (-)"
  exit 1
fi
echo "native output as expected ($(wc -l < "$work/native.out") lines)"

if [ -z "$exe" ]; then
  echo "no exe (MinGW is not installed): wine not compared"
  exit 0
fi
if ! command -v "$wine" >/dev/null 2>&1; then
  echo "wine is not installed (see the README's set-up): wine not compared"
  exit 0
fi
# Probes that make windows need a display: without one, a virtual X server of their own.
display=""
[ -z "$DISPLAY" ] && command -v xvfb-run >/dev/null 2>&1 && display="xvfb-run -a"
(cd "$work/wine" && WINEPREFIX="$prefix" WINEDEBUG=-all $display "$wine" "$exe" > ../wine.raw 2> ../wine.err) ||
  { echo "probe failed under wine"; cat "$work/wine.err"; exit 1; }
tr -d '\r' < "$work/wine.raw" > "$work/wine.out"
if ! diff -u "$work/wine.expected" "$work/wine.out"; then
  echo "wine output (+) differs from $expected (-)"
  exit 1
fi
echo "wine output as expected ($(wc -l < "$work/wine.out") lines)"
