#!/usr/bin/env bash
# Usage: zub_typeset_test.sh ZUB_BINARY INPUT.zub OUTDIR [ZUB_ARG...]
#
# Copies INPUT.zub into a fresh OUTDIR, runs `ZUB_BINARY [ZUB_ARG...] job.zub`
# there, and typesets the job.tex it writes with typeset.sh. Fails when zub
# fails, writes no job.tex, or the TeX does not typeset cleanly. OUTDIR keeps
# the .tex, log, PDF and PNGs for inspection.
set -euo pipefail

fail() { echo "FAIL: $*" >&2; exit 1; }

[[ $# -ge 3 ]] || fail "usage: zub_typeset_test.sh ZUB_BINARY INPUT.zub OUTDIR [ZUB_ARG...]"
here=$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")
zub=$(readlink -f "$1")
input=$(readlink -f "$2")
outdir=$3
shift 3
[[ -x ${zub} ]] || fail "not an executable: ${zub}"
[[ -f ${input} ]] || fail "no such file: ${input}"

job=$(basename "${input}" .zub)
rm -rf "${outdir}"
mkdir -p "${outdir}"
cp "${input}" "${outdir}/${job}.zub"

(cd "${outdir}" && "${zub}" "$@" "${job}.zub") || fail "zub failed on ${job}.zub"
[[ -s ${outdir}/${job}.tex ]] || fail "zub wrote no ${job}.tex"
"${here}/typeset.sh" "${outdir}/${job}.tex" || fail "${job}.tex did not typeset cleanly"
