#!/usr/bin/env bash
# The census beside the same census written with numpy (numpy_census.py), in one run, on the same
# soups: soups a second of each on one core, and callgrind's instructions a soup, the programs'
# start-up left out (numpy's own time of its loop; the census's run less a run of one soup; each
# count taken for two numbers of soups and the difference divided). numpy's loop lasts seconds;
# the census runs the same soups as often in one process (its rules given again and again, each
# time the same soups) until that takes a second, so that a core's waking from idle, which slows
# the first milliseconds of a process, weighs as little in its time. The two must write the same
# lines; the script fails where they do not. Given a second build (OTHER, for example one of an
# earlier commit), its census runs in turn with this one's and gets a line of its own.
#
#   bench/census/numpy_vs_census.sh [BUILD [SOUPS [OTHER]]]     (default: build, 200 soups)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
soups=${2:-200}
censuses=("$(cd "$build" && pwd)/tools/census/vexa3d-census")
names=("$build")
if [ $# -ge 3 ]; then
  censuses+=("$(cd "$3" && pwd)/tools/census/vexa3d-census")
  names+=("$3")
fi
python=/usr/bin/python3
[ -x "$python" ] || python=python3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cp "$here/../../tests/e2e/rules/START.KFG" "$out/START.KFG"
# The life-like rule as a configuration file: a rule text is made into its table anew for each
# time the rules are given, which would be timed with the soups.
"$(cd "$build" && pwd)/tools/run/vexa3d-run" --make-rules 4555 "$out/4555.KFG" 2>/dev/null

seconds() { date +%s.%N; }
calc() { awk "BEGIN { print ($1) }"; }
# Instructions of a command under callgrind.
instructions() {
  valgrind --tool=callgrind --callgrind-out-file="$out/cg" "$@" >/dev/null 2>&1
  callgrind_annotate "$out/cg" 2>/dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }'
}

printf '%-10s %-24s %12s %14s %8s %16s %16s %8s\n' rules census "numpy soups/s" "census soups/s" ratio \
  "numpy instr/soup" "census instr/soup" ratio
for pair in "START.KFG startup" "4555.KFG S4,5/B5"; do
  set -- $pair
  rules=$1 numpyRules=$2
  # numpy on the soups once, its own time of its loop over them; each census on the same soups
  # `repeats` times in one process, doubled until that takes a second or more, less a run of one
  # soup (its start-up), the censuses taking turns.
  (cd "$out" && "$python" "$here/numpy_census.py" "$numpyRules" --soups "$soups" >numpy.jsonl 2>numpy.time)
  numpyRate=$(awk '{ print $3 / $6 }' "$out/numpy.time")
  repeats=1
  whole=() one=()
  while :; do
    given=()
    for ((i = 0; i < repeats; i++)); do given+=("$rules"); done
    for c in "${!censuses[@]}"; do
      start=$(seconds)
      (cd "$out" && "${censuses[c]}" "${given[@]}" --soups "$soups" --threads 1 --out "census$c.jsonl" >/dev/null)
      middle=$(seconds)
      (cd "$out" && "${censuses[c]}" "$rules" --soups 1 --threads 1 --out one.jsonl >/dev/null)
      whole[c]=$(calc "$middle - $start")
      one[c]=$(calc "$(seconds) - $middle")
    done
    [ "$(calc "${whole[0]} >= 1")" = 1 ] && break
    repeats=$((repeats * 2))
  done
  for c in "${!censuses[@]}"; do
    census=${censuses[c]}
    censusRate=$(calc "($repeats * $soups - 1) / (${whole[c]} - ${one[c]})")
    sed "s|\"rules\":\"$numpyRules\"|\"rules\":\"$rules\"|" "$out/numpy.jsonl" |
      cmp -s - <(head -n "$soups" "$out/census$c.jsonl") ||
      { echo "$rules: the numpy census and ${names[c]}'s vexa3d-census disagree" >&2; exit 1; }
    if [ "$c" = 0 ]; then
      few=5 more=25
      numpyInstr=$(( ($(cd "$out" && instructions "$python" "$here/numpy_census.py" "$numpyRules" --soups $more) -
                      $(cd "$out" && instructions "$python" "$here/numpy_census.py" "$numpyRules" --soups $few)) / (more - few) ))
    fi
    few=50 more=250
    censusInstr=$(( ($(cd "$out" && instructions "$census" "$rules" --soups $more --threads 1) -
                     $(cd "$out" && instructions "$census" "$rules" --soups $few --threads 1)) / (more - few) ))
    printf '%-10s %-24s %12.1f %14.0f %7.0fx %16d %16d %7.0fx\n' "$rules" "${names[c]}" "$numpyRate" "$censusRate" \
      "$(calc "$censusRate / $numpyRate")" "$numpyInstr" "$censusInstr" "$(calc "$numpyInstr / $censusInstr")"
  done
done
