#!/usr/bin/env bash
# Runs every fuzzer in DIR for SECONDS each, first over its kept regression inputs.
set -euo pipefail
dir=$1
seconds=$2
root="$(cd "$(dirname "$0")/.." && pwd)"
status=0
for fuzzer in "$dir"/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  corpus="$root/fuzz/corpus/$name"
  work="$(mktemp -d)"
  mkdir -p "$corpus"
  echo "== $name: ${seconds}s"
  if ! "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
       -artifact_prefix="$work/" "$work" "$corpus" > "$work/log" 2>&1; then
    tail -n 60 "$work/log"
    echo "FAILED: $name (artifacts in $work)"
    status=1
  fi
done
exit $status
