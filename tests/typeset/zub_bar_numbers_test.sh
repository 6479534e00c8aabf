#!/usr/bin/env bash
# Usage: zub_bar_numbers_test.sh ZUB_BINARY INPUT.zub OUTDIR NUMBER...
#
# Runs zub and typesets its output as zub_typeset_test.sh does, then reads
# the bar numbers printed on the page (pdftotext: the lines that hold only
# digits, the numbers over the systems) and checks they are NUMBER..., in
# page order.
set -euo pipefail

fail() { echo "FAIL: $*" >&2; exit 1; }

[[ $# -ge 4 ]] || fail "usage: zub_bar_numbers_test.sh ZUB_BINARY INPUT.zub OUTDIR NUMBER..."
here=$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")
"${here}/zub_typeset_test.sh" "$1" "$2" "$3" >/dev/null
job=$(basename "$2" .zub)
pdf=$3/${job}.pdf
shift 3
printed=$(pdftotext -layout "${pdf}" - | sed -n 's/^ *\([0-9][0-9]*\) *$/\1/p' | tr '\n' ' ')
[[ ${printed% } == "$*" ]] || fail "${job}: the page shows bar numbers '${printed% }', expected '$*'"
echo "${job}: bar numbers $*"
