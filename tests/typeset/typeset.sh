#!/usr/bin/env bash
# Usage: typeset.sh TEXFILE [OUTDIR]
#
# Typesets a TeX file written by zub the way the project does it:
#   TEXINPUTS=<repo>/tex: etex -interaction=nonstopmode job.tex
# then dvips, ps2pdf and pdftoppm -png -r 80. Everything is written to OUTDIR
# (default: the TeX file's directory), and the PNG pages are printed one path
# per line on stdout.
#
# Fails, printing the offending log lines, when TeX reports an error (a log
# line starting with "!", an undefined control sequence among them), an
# overfull box (the black mark at a line too long; zub.tex lets sub-point
# excesses pass), when no DVI comes out, or when a later step fails or dvips
# misses a font.
# TYPESET_TIMEOUT (seconds, default 120) bounds the etex run.
set -euo pipefail

die() { echo "typeset.sh: $*" >&2; exit 1; }

[[ $# -ge 1 && $# -le 2 ]] || die "usage: typeset.sh TEXFILE [OUTDIR]"
[[ -f $1 ]] || die "no such file: $1"

repo=$(cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/../.." && pwd)
tex=$(readlink -f "$1")
texdir=$(dirname "${tex}")
job=$(basename "${tex}" .tex)
outdir=${2:-${texdir}}
mkdir -p "${outdir}"
outdir=$(readlink -f "${outdir}")

# Files the TeX file inputs by relative name must still be found when it is
# typeset somewhere else.
texinputs="${repo}/tex:"
if [[ ${outdir} != "${texdir}" ]]; then texinputs="${repo}/tex:${texdir}:"; fi

cd "${outdir}"
rm -f "${job}.dvi" "${job}.log" "${job}.ps" "${job}.pdf" "${job}"-*.png

etex_rc=0
TEXINPUTS=${texinputs} timeout "${TYPESET_TIMEOUT:-120}" \
    etex -interaction=nonstopmode "${tex}" </dev/null >"${job}.etex.out" 2>&1 || etex_rc=$?

log=${outdir}/${job}.log
[[ -f ${log} ]] || { cat "${job}.etex.out" >&2; die "etex wrote no log (exit ${etex_rc})"; }

failed=false
if grep -q -e '^!' -e 'Undefined control sequence' "${log}"; then
    echo "typeset.sh: TeX errors in ${log}:" >&2
    # Each error with the lines that show where it happened.
    grep -n -A 3 -e '^!' -e 'Undefined control sequence' "${log}" >&2
    failed=true
fi
if [[ ! -s ${job}.dvi ]]; then
    echo "typeset.sh: no DVI produced (etex exit ${etex_rc})" >&2
    grep -n -e 'No pages of output' -e 'job aborted' -e 'Emergency stop' "${log}" >&2 || true
    failed=true
fi
if [[ ${etex_rc} -eq 124 ]]; then
    echo "typeset.sh: etex timed out after ${TYPESET_TIMEOUT:-120} s" >&2
    failed=true
fi
if grep -q -e '^Overfull \\hbox' -e '^Overfull \\vbox' "${log}"; then
    echo "typeset.sh: overfull boxes in ${log}:" >&2
    grep -n -e '^Overfull \\hbox' -e '^Overfull \\vbox' "${log}" >&2
    failed=true
fi
${failed} && exit 1

dvips -q -o "${job}.ps" "${job}.dvi" >"${job}.dvips.out" 2>&1 \
    || { cat "${job}.dvips.out" >&2; die "dvips failed"; }
# A missing font leaves glyphs out of the picture without failing dvips.
if grep -i -e 'not found' -e "can't find" "${job}.dvips.out" >&2; then
    die "dvips could not find every font"
fi
ps2pdf "${job}.ps" "${job}.pdf" || die "ps2pdf failed"
pdftoppm -png -r 80 "${job}.pdf" "${job}" || die "pdftoppm failed"

shopt -s nullglob
pngs=("${outdir}/${job}"-*.png)
[[ ${#pngs[@]} -gt 0 ]] || die "pdftoppm produced no PNG"
printf '%s\n' "${pngs[@]}"
