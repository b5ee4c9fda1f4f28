#!/usr/bin/env bash
# Instructions per call of a function in a Google Benchmark program, under callgrind, with what
# the program does before and after its timed loops left out: the benchmark runs twice, for one
# iteration and for more, and the difference of the function's cost is divided by the
# difference of its calls.
#
#   bench/sim/instructions.sh PROGRAM FILTER FUNCTION
#   bench/sim/instructions.sh build/bench/sim/sim_bench 'Step/rules:0/unbounded:1/cycle:0/width:1$' 'sim::AdvanceGeneration('
#
# FILTER should select one benchmark; FUNCTION is the start of the function's demangled name.
# MIN_TIME (seconds, default 0.05) sets the longer run.
set -euo pipefail
if [ $# -ne 3 ]; then
  sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
program=$1 filter=$2 function=$3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Prints the function's inclusive cost and the number of its calls.
cost_and_calls() {
  valgrind --tool=callgrind --callgrind-out-file="$out/callgrind" "$program" --benchmark_min_time="$1" \
    --benchmark_filter="$filter" >/dev/null 2>&1
  callgrind_annotate --inclusive=yes --tree=caller --threshold=100 --show-percs=no "$out/callgrind" |
    awk -v fn="$function" '
      # Call counts of 1,000 and more are printed with commas.
      $2 == "<" { if (match($0, /\(([0-9,]+)x\)/)) { n = substr($0, RSTART + 1, RLENGTH - 3); gsub(",", "", n); calls += n }; next }
      $2 == "*" {
        name = $0; sub(/^[^*]*\*[ ]+[^:]*:/, "", name)
        if (index(name, fn) == 1) { gsub(",", "", $1); print $1, calls; found = 1; exit }
      }
      { calls = 0 }
      END { if (!found) exit 1 }'
}

read -r cost1 calls1 < <(cost_and_calls 0.000001) || { echo "no calls of $function" >&2; exit 1; }
read -r cost2 calls2 < <(cost_and_calls "${MIN_TIME:-0.05}")
if [ "$calls2" -le "$calls1" ]; then
  echo "the longer run made no more calls; raise MIN_TIME" >&2
  exit 1
fi
echo "$(( (cost2 - cost1) / (calls2 - calls1) )) instructions per call ($((calls2 - calls1)) calls apart)"
