#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Lands a branch on main after checking it as it will be once merged:
#   scripts/land.sh BRANCH           checks BRANCH
#   scripts/land.sh --merge BRANCH   checks BRANCH, then merges it into main (in main's
#                                    checkout, which must be clean and still where it was)
# The checks, in order: every commit of BRANCH that main lacks has a subject of at most 72
# characters and a body saying why, and is no work-in-progress, fixup or squash commit;
# BRANCH merges into main without conflicts; and .ci/run (every gate and test) passes on that
# merge in a fresh clone, so nothing uncommitted, ignored or built beforehand helps it pass.
# LAND_BASE names another base branch than main; JOBS bounds the parallel jobs of .ci/run;
# LAND_KEEP=1 keeps the clone (its path is printed) for a look after a failure.
set -euo pipefail
merge=0
if [ "${1:-}" = "--merge" ]; then
    merge=1
    shift
fi
if [ $# -ne 1 ]; then
    echo "usage: scripts/land.sh [--merge] BRANCH" >&2
    exit 2
fi
branch=$1
base=${LAND_BASE:-main}
root=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
cd "$root"
base_commit=$(git rev-parse --verify "$base^{commit}")
branch_commit=$(git rev-parse --verify "$branch^{commit}")

# The commits' messages.
bad=0
while read -r commit; do
    subject=$(git log -1 --format=%s "$commit")
    body=$(git log -1 --format=%b "$commit" | grep -v '^\s*$' || true)
    problem=""
    if [ "${#subject}" -gt 72 ]; then
        problem="its subject is ${#subject} characters long (at most 72)"
    elif grep -qiE '^(wip\b|fixup!|squash!)' <<< "$subject"; then
        problem="it is a work-in-progress, fixup or squash commit"
    elif [ -z "$body" ]; then
        problem="it has no body saying why"
    fi
    if [ -n "$problem" ]; then
        echo "land: commit $(git rev-parse --short "$commit") \"$subject\": $problem"
        bad=1
    fi
done < <(git rev-list --no-merges "$base_commit..$branch_commit")
if [ "$bad" != 0 ]; then
    echo "land: mend the commits above on $branch (new commits, or before anyone merged them)"
    exit 1
fi

# The merge, on a clone of its own.
work=$(mktemp -d)
if [ "${LAND_KEEP:-0}" = 1 ]; then
    echo "land: the clone stays in $work"
else
    trap 'rm -rf "$work"' EXIT
fi
git clone -q --no-local "$root" "$work/repo"
cd "$work/repo"
git checkout -q --detach "$base_commit"
if ! git -c user.name=land -c user.email=land@localhost merge -q --no-ff --no-edit \
        "$branch_commit" > "$work/merge.log" 2>&1; then
    cat "$work/merge.log"
    echo "land: $branch does not merge into $base without conflicts: merge $base into it first"
    exit 1
fi
echo "land: running .ci/run on $branch ($(git rev-parse --short "$branch_commit")) merged into $base"
./.ci/run

cd "$root"
if [ "$merge" = 0 ]; then
    echo "land: $branch passes; scripts/land.sh --merge $branch merges it"
    exit 0
fi
if [ "$(git symbolic-ref -q --short HEAD || true)" != "$base" ] || [ -n "$(git status --porcelain)" ]; then
    echo "land: run --merge in the checkout of $base, with nothing uncommitted" >&2
    exit 1
fi
if [ "$(git rev-parse HEAD)" != "$base_commit" ]; then
    echo "land: $base moved while $branch was checked: run scripts/land.sh again" >&2
    exit 1
fi
if [ "$(git rev-parse "$branch^{commit}")" != "$branch_commit" ]; then
    echo "land: $branch moved while it was checked: run scripts/land.sh again" >&2
    exit 1
fi
git merge --no-ff --no-edit "$branch"
echo "land: $branch is merged into $base"
