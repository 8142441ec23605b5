#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every fuzzer in DIR for SECONDS each, FUZZ_JOBS of them at a time (default 2: a fuzzer
# keeps one core busy, and the continuous integration's machine has two). Each fuzzer grows
# its own corpus in DIR/corpus/NAME, starting from the seed inputs kept in fuzz/corpus/NAME,
# which it only reads; the inputs that crash are kept in DIR/artifacts/NAME. What each run
# says is printed whole when it ends, so runs side by side do not mix their lines.
set -euo pipefail
dir=$1
seconds=$2
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs=${FUZZ_JOBS:-2}
# FUZZ_SEED, when set, fixes the fuzzers' random seed, so that a short run sees the same
# inputs on every machine (the continuous integration's smoke run); longer runs leave it unset.
# Without it, the power schedule also weighs each input's execution time, so that the few
# inputs that expand to a reader's largest files are mutated less often than the quick ones
# (that weighing follows the clock, so a seeded run goes without it).
run_args=(-entropic_scale_per_exec_time=1)
[ -n "${FUZZ_SEED:-}" ] && run_args=(-seed="$FUZZ_SEED")

# The longest input each fuzzer is given: long enough for the files its reader must survive
# at their largest, short enough to keep the executions per second up. The MASTER and QMASTER
# listers reach their largest files (255 records after the header, rows past the 65,536 of
# the issue list) through the few short inputs they expand by repeating a record.
max_len_of() {
  case $1 in
    fuzz_master_lister | fuzz_qmaster_lister) echo 1024 ;;
    fuzz_text_price_file | fuzz_cached_text_price_file) echo 16384 ;;
    fuzz_worksheet_file) echo 65536 ;;
    fuzz_journal_file) echo 65536 ;;
    fuzz_binary_price_file) echo 8192 ;;
    fuzz_price_numbers) echo 512 ;;
    *) echo 4096 ;;
  esac
}

# Runs one fuzzer, saying how it went; returns 1 when it failed.
run_one() {
  local fuzzer=$1 failed=0
  name=$(basename "$fuzzer")
  seeds="$root/fuzz/corpus/$name"
  corpus="$dir/corpus/$name"
  artifacts="$dir/artifacts/$name"
  mkdir -p "$corpus" "$artifacts"
  inputs=("$corpus")
  [ -d "$seeds" ] && inputs+=("$seeds")
  log="$artifacts/last-run.log"
  max_len=$(max_len_of "$name")
  # A temporary directory of the fuzzer's own, which it must leave empty: a target or reader
  # that leaves a file or folder behind per run (or per input) would fill the disk.
  scratch="$dir/tmp/$name"
  rm -rf "$scratch"
  mkdir -p "$scratch"
  echo "== $name: ${seconds}s, inputs up to $max_len bytes"
  if ! TMPDIR="$scratch" "$fuzzer" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
       -rss_limit_mb=2048 -print_final_stats=1 "${run_args[@]}" \
       -artifact_prefix="$artifacts/" "${inputs[@]}" > "$log" 2>&1; then
    tail -n 60 "$log"
    echo "FAILED: $name (artifacts in $artifacts)"
    failed=1
  else
    grep -h "stat::number_of_executed_units\|stat::average_exec_per_sec" "$log" | tr '\n' ' '
    echo
  fi
  if [ -n "$(ls -A "$scratch")" ]; then
    ls -A "$scratch" | head -n 5
    echo "FAILED: $name left these in its temporary directory $scratch"
    failed=1
  fi
  return $failed
}

# Each fuzzer runs in a subshell of its own, which writes its report and status into
# DIR/reports; at most $jobs run at once.
reports="$dir/reports"
rm -rf "$reports"
mkdir -p "$reports"
names=()
active=0
for fuzzer in "$dir"/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  names+=("$name")
  if [ "$active" -ge "$jobs" ]; then
    wait -n || true
    active=$((active - 1))
  fi
  (
    if run_one "$fuzzer" > "$reports/$name.txt" 2>&1; then echo 0; else echo 1; fi \
      > "$reports/$name.status"
  ) &
  active=$((active + 1))
done
wait

status=0
for name in "${names[@]}"; do
  cat "$reports/$name.txt"
  [ "$(cat "$reports/$name.status")" = 0 ] || status=1
done
exit $status
