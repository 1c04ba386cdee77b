#!/bin/sh
# compare_test.sh <compare.sh> <work folder>
# compare.sh against a native probe and a wine that print what each case says: it fails on a
# changed line and on a marked line answered the other side's way, and passes the expected output.
compare=$1 work=$2
rm -rf "$work" && mkdir -p "$work" || exit 1
cat > "$work/expected.out" <<'EOF'
GetTickCount 1
windows| DeleteObject selected 0
wine| DeleteObject selected 1
Escape 2
EOF
printf '#!/bin/sh\ncat "%s"\n' "$work/native.says" > "$work/native"
printf '#!/bin/sh\ncat "%s"\n' "$work/wine.says" > "$work/wine"
chmod +x "$work/native" "$work/wine"

as_windows='GetTickCount 1\nDeleteObject selected 0\nEscape 2\n'
as_wine='GetTickCount 1\nDeleteObject selected 1\nEscape 2\n'
faults=0
# what the native probe prints | what wine prints | compare.sh's exit code
while IFS='|' read -r native wine code; do
  printf "$native" > "$work/native.says"
  printf "$wine" > "$work/wine.says"
  DISPLAY=:0 PROBE_WINE="$work/wine" sh "$compare" "$work/native" "$work/expected.out" "$work/run" probe.exe "$work/prefix" \
    > "$work/said" 2>&1
  got=$?
  if [ "$got" != "$code" ]; then
    echo "native '$native', wine '$wine': compare.sh answered $got, not $code:"
    cat "$work/said"
    faults=$((faults + 1))
  fi
done <<EOF
$as_windows|$as_wine|0
GetTickCount 2\nDeleteObject selected 0\nEscape 2\n|$as_wine|1
$as_windows|GetTickCount 1\nDeleteObject selected 1\n|1
$as_wine|$as_wine|1
$as_windows|$as_windows|1
$as_windows|$as_wine\nextra\n|1
EOF

# Without an expected file the probe fails, whatever it prints.
printf "$as_windows" > "$work/native.says"
if sh "$compare" "$work/native" "$work/none.out" "$work/run" > "$work/said" 2>&1; then
  echo "a probe without an expected file passed"
  faults=$((faults + 1))
fi
# Without an exe only the native output is compared.
printf 'other\n' > "$work/native.says"
if sh "$compare" "$work/native" "$work/expected.out" "$work/run" > "$work/said" 2>&1; then
  echo "a changed native output passed where there is no exe"
  faults=$((faults + 1))
fi
[ "$faults" = 0 ] && echo "compare.sh caught every changed line"
[ "$faults" = 0 ]
