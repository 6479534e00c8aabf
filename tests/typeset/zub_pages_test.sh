#!/usr/bin/env bash
# Usage: zub_pages_test.sh ZUB_BINARY INPUT.zub OUTDIR PAGES
#
# Runs zub and typesets its output as zub_typeset_test.sh does, then checks
# what TeX drew: exactly PAGES pages (nothing pushed onto a page zub did
# not plan) and no overfull vertical box.
set -euo pipefail

fail() { echo "FAIL: $*" >&2; exit 1; }

[[ $# -eq 4 ]] || fail "usage: zub_pages_test.sh ZUB_BINARY INPUT.zub OUTDIR PAGES"
here=$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")
"${here}/zub_typeset_test.sh" "$1" "$2" "$3" >/dev/null
job=$(basename "$2" .zub)
log=$3/${job}.log
pages=$(sed -n 's/^Output written on .* (\([0-9]*\) pages\{0,1\},.*/\1/p' "${log}")
[[ ${pages} == "$4" ]] || fail "${job}: TeX drew ${pages:-no} pages, zub planned $4"
if grep -n '^Overfull \\vbox' "${log}" >&2; then fail "${job}: an overfull page"; fi
echo "${job}: $4 page(s)"
