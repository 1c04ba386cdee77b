#!/usr/bin/env bash
# Deliberate faults, one at a time, in a scratch copy of the tree; the unit and app tests must
# catch every one. Usage: tests/mutants/run.sh [-jN] [--reuse SCRATCH] [name-filter]
# (--reuse: the scratch folder a run printed, brought up to date and built incrementally)
set -euo pipefail
cd "$(dirname "$0")/../.."
exec python3 tests/mutants/run.py "$@"
