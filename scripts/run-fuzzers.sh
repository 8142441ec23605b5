#!/usr/bin/env bash
# Runs every fuzzer in DIR for SECONDS each. Each fuzzer grows its own corpus in
# DIR/corpus/NAME, starting from the seed inputs kept in fuzz/corpus/NAME, which it only
# reads; the inputs that crash are kept in DIR/artifacts/NAME.
set -euo pipefail
dir=$1
seconds=$2
root="$(cd "$(dirname "$0")/.." && pwd)"
status=0
for fuzzer in "$dir"/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  seeds="$root/fuzz/corpus/$name"
  corpus="$dir/corpus/$name"
  artifacts="$dir/artifacts/$name"
  mkdir -p "$corpus" "$artifacts"
  inputs=("$corpus")
  [ -d "$seeds" ] && inputs+=("$seeds")
  log="$artifacts/last-run.log"
  echo "== $name: ${seconds}s"
  if ! "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
       -artifact_prefix="$artifacts/" "${inputs[@]}" > "$log" 2>&1; then
    tail -n 60 "$log"
    echo "FAILED: $name (artifacts in $artifacts)"
    status=1
  fi
done
exit $status
