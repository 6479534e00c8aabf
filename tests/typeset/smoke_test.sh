#!/usr/bin/env bash
# Typesets musixtex_smoke.tex through typeset.sh in a scratch directory and
# passes only when TeX ran without error, MusiXTeX and zub's macro file were
# both loaded, and the rendered page is not blank.
set -euo pipefail

here=$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")
repo=$(cd "${here}/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/zub-smoke.XXXXXX")
trap 'rm -rf "${work}"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

pngs=$("${here}/typeset.sh" "${here}/musixtex_smoke.tex" "${work}") \
    || fail "typeset.sh failed"
png=$(head -n 1 <<<"${pngs}")
[[ -s ${png} ]] || fail "no PNG produced"

log=${work}/musixtex_smoke.log
grep -q 'MusiXTeX(c) ' "${log}" || fail "MusiXTeX did not load"
grep -qF "${repo}/tex/zub.tex" "${log}" || fail "tex/zub.tex was not the zub.tex loaded"

# Notes and staff lines make dark pixels; a page that lost them (a broken
# dvips/Ghostscript step, missing fonts) renders white.
dark=$(pdftoppm -gray -r 40 -f 1 -l 1 "${work}/musixtex_smoke.pdf" \
    | tail -n +4 | od -An -v -tu1 | tr -s ' ' '\n' | awk '$1 != "" && $1 < 128 { n++ } END { print n + 0 }')
[[ ${dark} -gt 200 ]] || fail "page 1 is (nearly) blank: ${dark} dark pixels"

echo "PASS: typeset ${png##*/} (${dark} dark pixels at 40 dpi)"
