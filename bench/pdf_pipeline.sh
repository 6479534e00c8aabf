#!/usr/bin/env bash
# The whole way from a score to its PDF, on generated scores of 16, 100 and
# 600 bars: zubpdf beside the four commands run by hand (zub, etex, dvips,
# ps2pdf), with the time of every stage.  A benchmark, never a test.
#
#   bench/pdf_pipeline.sh BUILD_DIR [REPS] [STAVES]
#
# BUILD_DIR holds zub, zubpdf and bench/zub_gen_score (a Release build gives
# the figures that count).  Each figure is the median of REPS runs (default
# 5) after one run that is not counted; zubpdf runs with a cache of its own,
# so its first run dumps the format and the counted ones reuse it.
# On 600 bars the whole zubpdf pipeline should take no longer than the
# target printed beside it (875 ms on the machine it was set on).
set -euo pipefail

build=$(cd "${1:?usage: pdf_pipeline.sh BUILD_DIR [REPS] [STAVES]}" && pwd)
reps=${2:-5}
staves=${3:-2}
src=$(cd "$(dirname "$0")/.." && pwd)
readonly target_ms=875

for tool in "${build}/zub" "${build}/zubpdf" "${build}/bench/zub_gen_score"; do
    [[ -x ${tool} ]] || { echo "pdf_pipeline.sh: ${tool} is not built" >&2; exit 1; }
done

work=$(mktemp -d /tmp/zub-bench-pdf.XXXXXX)
trap 'rm -rf "${work}"' EXIT
export XDG_CACHE_HOME=${work}/cache
export TEXINPUTS=${src}/tex:

# now_us: the wall clock in microseconds.
now_us() { local t=${EPOCHREALTIME}; echo $((${t/./})); }

# median of the numbers on stdin.
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# timed FILE COMMAND...: runs COMMAND quietly and appends its milliseconds to FILE.
timed() {
    local file=$1 start
    shift
    start=$(now_us)
    "$@" >/dev/null 2>&1 || { echo "pdf_pipeline.sh: failed: $*" >&2; exit 1; }
    echo $((($(now_us) - start) / 1000)) >>"${file}"
}

printf '%-6s %-24s %6s %6s %6s %7s %7s %8s\n' bars route zub etex dvips ps2pdf pdftex "total ms"
for bars in 16 100 600; do
    dir=${work}/${bars}
    mkdir -p "${dir}"
    "${build}/bench/zub_gen_score" --bars "${bars}" --staves "${staves}" --triplets 0 >"${dir}/score.zub"
    cd "${dir}"

    # The four commands by hand.
    rm -f ./*.ms
    for ((i = 0; i <= reps; ++i)); do
        start=$(now_us)
        timed zub.ms "${build}/zub" score
        timed etex.ms etex -interaction=nonstopmode score.tex
        timed dvips.ms dvips -q score
        timed ps2pdf.ms ps2pdf score.ps
        echo $((($(now_us) - start) / 1000)) >>total.ms
        if ((i == 0)); then rm -f ./*.ms; fi
    done
    printf '%-6s %-24s %6s %6s %6s %7s %7s %8s\n' "${bars}" "zub+etex+dvips+ps2pdf" \
        "$(median <zub.ms)" "$(median <etex.ms)" "$(median <dvips.ms)" "$(median <ps2pdf.ms)" - "$(median <total.ms)"

    # zubpdf: its own stage lines give the times of its stages.
    rm -f ./*.ms score.pdf
    for ((i = 0; i <= reps; ++i)); do
        start=$(now_us)
        "${build}/zubpdf" score >out.txt 2>&1 || { cat out.txt >&2; exit 1; }
        echo $((($(now_us) - start) / 1000)) >>total.ms
        sed -n 's/^zubpdf: zub wrote .* (\([0-9]*\) ms)$/\1/p' out.txt >>zub.ms
        sed -n 's/^zubpdf: pdftex wrote .* (\([0-9]*\) ms)$/\1/p' out.txt >>pdftex.ms
        if ((i == 0)); then
            dump=$(sed -n 's/^zubpdf: dumped the format .* (\([0-9]*\) ms)$/\1/p' out.txt)
            rm -f ./*.ms
        fi
    done
    total=$(median <total.ms)
    printf '%-6s %-24s %6s %6s %6s %7s %7s %8s\n' "${bars}" "zubpdf" \
        "$(median <zub.ms)" - - - "$(median <pdftex.ms)" "${total}"
    if [[ -n ${dump:-} ]]; then echo "       (the first run dumped the format in ${dump} ms)"; fi
    if ((bars == 600)); then
        verdict=$([[ ${total} -le ${target_ms} ]] && echo "met" || echo "NOT met")
        echo "600 bars: zubpdf ${total} ms, target ${target_ms} ms: ${verdict}"
    fi
    cd "${work}"
done
