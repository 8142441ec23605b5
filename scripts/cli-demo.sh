#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The command-line demo that `make run` shows when there is no display.
# Usage: scripts/cli-demo.sh BUILD_CLI DEMO_DIR
#   BUILD_CLI  the winnow2-cli program
#   DEMO_DIR   a directory written by `winnow2-cli demo` (made here when missing)
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_CLI DEMO_DIR" >&2
  exit 2
fi
cli=$1
demo=$2

if [ ! -d "$demo/MS" ]; then
  "$cli" demo "$demo"
fi

echo "== Issues of the demo MetaStock directory ($demo/MS)"
listing=$("$cli" list --type metastock "$demo/MS")
count=$(wc -l <<<"$listing")
head -n 8 <<<"$listing" | tr '\t' '|'
echo "... $count issues in all"
echo

echo "== The same issues as ASCII text files ($demo/ASCII)"
listing=$("$cli" list --type ascii "$demo/ASCII")
head -n 5 <<<"$listing" | tr '\t' '|'
echo

# The screening pipeline: every step reads the worksheet the one before wrote. The status
# texts of the dialogs the commands drive go to standard error and are shown indented.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sheet="$work/picks.wnw"
step() {
  echo "\$ winnow2-cli $*"
  "$cli" "$@" 2> >(sed 's/^/    /' >&2)
}

echo "== Screening pipeline"
# F1, the demo's market index, is row 1: signals labels it "index" for Alpha and Beta.
step add --type metastock "$demo/MS" --all --start-date -o "$sheet"
step signals "$sheet" --index-row 1 --signal Alpha --signal Beta \
  --signal Volatility:10:40 --signal ClosePrice -o "$sheet"
step rank "$sheet" --column Alpha --top 15 --rank-order -o "$sheet"
step filter "$sheet" --buy-volume 5 --greater 0 --column Alpha -o "$sheet" ||
  echo "    (no issue passed both conditions)"
echo
echo "== The issues that passed"
"$cli" show "$sheet"
