#!/usr/bin/env bash
# Usage: tex_macros_defined.sh OUTDIR
#
# Every macro name zub's output may contain (src/tex/macro_names.h) must be
# defined once the output's macro files are loaded: musixtex, zub, musixmad
# and the extensions a score may pull in (musixps, musixpoi, musixbbm).
# Writes a TeX file that tests each name with \ifdefined (e-TeX) and fails,
# naming them, when any is missing or TeX reports an error.
set -euo pipefail

fail() { echo "FAIL: $*" >&2; exit 1; }

[[ $# -eq 1 ]] || fail "usage: tex_macros_defined.sh OUTDIR"
repo=$(cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/../.." && pwd)
outdir=$1
mkdir -p "${outdir}"
cd "${outdir}"

names=$(sed -n '/macroNames\[\] = {/,/^};/p' "${repo}/src/tex/macro_names.h" \
    | grep -o '"[^"]*"' | tr -d '"')
count=$(wc -w <<<"${names}")
[[ ${count} -gt 100 ]] || fail "read only ${count} names from macro_names.h"

{
    echo '\input musixtex'
    echo '\input zub'
    echo '\input musixmad'
    echo '\input musixps'
    echo '\input musixpoi'
    echo '\input musixbbm'
    echo '\catcode`\@=11'
    for name in ${names}; do
        echo "\\ifdefined\\${name}\\else\\immediate\\write16{UNDEFINED: ${name}}\\fi"
    done
    echo '\immediate\write16{CHECKED}'
    echo '\bye'
} >macros_defined.tex

TEXINPUTS="${repo}/tex:" etex -interaction=nonstopmode macros_defined.tex </dev/null >etex.out 2>&1 || true
grep -q '^CHECKED' macros_defined.log || { tail -20 macros_defined.log >&2; fail "TeX stopped before the end"; }
if grep -q '^!' macros_defined.log; then
    grep -n -A 3 '^!' macros_defined.log >&2
    fail "TeX errors while loading the macro files"
fi
missing=$(grep '^UNDEFINED: ' macros_defined.log | sed 's/^UNDEFINED: //' | tr '\n' ' ' || true)
[[ -z ${missing} ]] || fail "undefined macros: ${missing}"
echo "PASS: all ${count} macro names are defined"
