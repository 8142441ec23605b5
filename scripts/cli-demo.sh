#!/usr/bin/env bash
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
