#!/usr/bin/env bash
# Fuzzes zub for a while: the corpus is seeded with the example scores, the
# typesetting fixtures, the regression inputs and, when $ZUB_E2E_CORPUS names
# a directory, the scores the e2e tests ran.  Inputs that add coverage are
# kept in <work>/corpus; a crash is written to <work>/artifacts and fails
# the run.
# usage: fuzz.sh <zub_fuzz> <source dir> <work dir> [seconds] [libFuzzer flags...]
set -euo pipefail
fuzzer=$1
src=$(cd "$2" && pwd)
mkdir -p "$3"
work=$(cd "$3" && pwd)
seconds=${4:-60}
shift $(($# < 4 ? $# : 4))

rm -rf "$work/seeds"
mkdir -p "$work/corpus" "$work/seeds" "$work/artifacts"
cp "$src"/examples/*.zub "$src"/tests/typeset/*.zub "$src"/tests/fuzz/regressions/*.zub "$work/seeds/"
dirs=("$work/corpus" "$work/seeds")
if [ -n "${ZUB_E2E_CORPUS:-}" ] && [ -d "$ZUB_E2E_CORPUS" ]; then dirs+=("$(cd "$ZUB_E2E_CORPUS" && pwd)"); fi

exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
  -dict="$src/tests/fuzz/zub.dict" -artifact_prefix="$work/artifacts/" -print_final_stats=1 \
  "$@" "${dirs[@]}"
