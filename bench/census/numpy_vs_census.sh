#!/usr/bin/env bash
# The census beside the same census written with numpy (numpy_census.py), in one run, on the same
# soups: soups a second of each on one core, and callgrind's instructions a soup, the programs'
# start-up left out (numpy's own time of its loop; the census's runs less runs of one soup; each
# count taken for two numbers of soups and the difference divided). The two must write the same
# lines; the script fails where they do not.
#
#   bench/census/numpy_vs_census.sh [BUILD [SOUPS]]     (default: build, 200 soups)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
soups=${2:-200}
census="$(cd "$build" && pwd)/tools/census/vexa3d-census"
python=/usr/bin/python3
[ -x "$python" ] || python=python3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cp "$here/../../tests/e2e/rules/START.KFG" "$out/START.KFG"

seconds() { date +%s.%N; }
calc() { awk "BEGIN { print ($1) }"; }
# Instructions of a command under callgrind.
instructions() {
  valgrind --tool=callgrind --callgrind-out-file="$out/cg" "$@" >/dev/null 2>&1
  callgrind_annotate "$out/cg" 2>/dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }'
}

printf '%-10s %12s %14s %8s %16s %16s %8s\n' rules "numpy soups/s" "census soups/s" ratio "numpy instr/soup" \
  "census instr/soup" ratio
for pair in "START.KFG startup" "4555 S4,5/B5"; do
  set -- $pair
  rules=$1 numpyRules=$2
  # numpy on the soups once, its own time of its loop over them; the census on the same soups as
  # often as it takes a second or more, less as many runs of one soup (its start-up).
  (cd "$out" && "$python" "$here/numpy_census.py" "$numpyRules" --soups "$soups" >numpy.jsonl 2>numpy.time)
  numpyRate=$(awk '{ print $3 / $6 }' "$out/numpy.time")
  runs=0 whole=0 one=0
  while :; do
    start=$(seconds)
    (cd "$out" && "$census" "$rules" --soups "$soups" --threads 1 --out census.jsonl >/dev/null)
    middle=$(seconds)
    (cd "$out" && "$census" "$rules" --soups 1 --threads 1 --out one.jsonl >/dev/null)
    whole=$(calc "$whole + $middle - $start")
    one=$(calc "$one + $(seconds) - $middle")
    runs=$((runs + 1))
    [ "$(calc "$whole >= 1")" = 1 ] && break
  done
  censusRate=$(calc "$runs * ($soups - 1) / ($whole - $one)")
  sed "s|\"rules\":\"$numpyRules\"|\"rules\":\"$rules\"|" "$out/numpy.jsonl" | cmp -s - "$out/census.jsonl" ||
    { echo "$rules: the numpy census and vexa3d-census disagree" >&2; exit 1; }

  few=5 more=25
  numpyInstr=$(( ($(cd "$out" && instructions "$python" "$here/numpy_census.py" "$numpyRules" --soups $more) -
                  $(cd "$out" && instructions "$python" "$here/numpy_census.py" "$numpyRules" --soups $few)) / (more - few) ))
  few=50 more=250
  censusInstr=$(( ($(cd "$out" && instructions "$census" "$rules" --soups $more --threads 1) -
                   $(cd "$out" && instructions "$census" "$rules" --soups $few --threads 1)) / (more - few) ))
  printf '%-10s %12.1f %14.0f %7.0fx %16d %16d %7.0fx\n' "$rules" "$numpyRate" "$censusRate" \
    "$(calc "$censusRate / $numpyRate")" "$numpyInstr" "$censusInstr" "$(calc "$numpyInstr / $censusInstr")"
done
