#!/usr/bin/env python3
"""The cost of a Python call: Universe.run(rules, 1) against the bare step (sim::Advance, measured
by bare_step_bench on the same universe and rules), and one generation of a long run. Times are
the least of several rounds taken in turn in one run; with --instructions, callgrind's counts of
instructions beside them.

    PYTHONPATH=build/python python3 bench/python/call_cost.py build/bench/python/bare_step_bench
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
import timeit

import numpy as np

import vexa3d

RULE = "S2,3/B3"   # a soup of 28 x 28 x 28 stays alive and changing under it


def universe(path):
    rng = np.random.default_rng(27)
    u = vexa3d.Universe.empty(28, 28, 28)
    u.cells[...] = rng.random((28, 28, 28)) < 0.35
    u.save(path)


def python_times(path, rules, calls):
    """Microseconds per call of run(rules, 1) and per generation of run(rules, calls)."""
    u = vexa3d.Universe.load(path)
    one = timeit.timeit(lambda: u.run(rules, 1), number=calls) / calls
    u = vexa3d.Universe.load(path)
    long = timeit.timeit(lambda: u.run(rules, calls), number=1) / calls
    return one * 1e6, long * 1e6


def bare_time(bench, env):
    out = subprocess.run([bench, "--benchmark_format=json", "--benchmark_min_time=0.3"], env=env,
                         capture_output=True, text=True, check=True).stdout
    return json.loads(out)["benchmarks"][0]["real_time"]   # microseconds


def instructions(command, env):
    """Instructions callgrind counts for the whole command."""
    with tempfile.TemporaryDirectory() as d:
        out = os.path.join(d, "callgrind.out")
        subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", *command], env=env,
                       capture_output=True, check=True)
        for line in open(out):
            if line.startswith("summary:") or line.startswith("totals:"):
                return int(line.split()[1])
    raise RuntimeError("callgrind wrote no totals")


def instructions_per_call(path, calls_each):
    """Instructions of run(rules, 1), of a generation of a long run, and of the bare step: the
    difference between two counts of the same program with more and fewer calls, per call."""
    script = ("import sys, vexa3d; u = vexa3d.Universe.load(sys.argv[1]); r = vexa3d.Rules.from_text(sys.argv[2]);\n"
              "n = int(sys.argv[3]); long = sys.argv[4] == 'long'\n"
              "u.run(r, n) if long else [u.run(r, 1) for _ in range(n)]")
    few, many = calls_each
    counts = {}
    for kind in ("one", "long"):
        low = instructions([sys.executable, "-c", script, path, RULE, str(few), kind], os.environ)
        high = instructions([sys.executable, "-c", script, path, RULE, str(many), kind], os.environ)
        counts[kind] = (high - low) / (many - few)
    return counts


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("bench", help="the bare_step_bench program")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--calls", type=int, default=2000)
    parser.add_argument("--instructions", action="store_true", help="count instructions with callgrind too")
    o = parser.parse_args()
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "SOUP.BLD")
        universe(path)
        rules = vexa3d.Rules.from_text(RULE)
        env = dict(os.environ, VEXA_BENCH_IMAGE=path, VEXA_BENCH_RULE=RULE)
        one, long, bare = [], [], []
        for _ in range(o.rounds):
            a, b = python_times(path, rules, o.calls)
            one.append(a)
            long.append(b)
            bare.append(bare_time(o.bench, env))
        print(f"28 x 28 x 28 soup, {RULE}, least of {o.rounds} rounds taken in turn:")
        print(f"  run(rules, 1), one call       {min(one):8.2f} us")
        print(f"  run(rules, {o.calls}) / {o.calls:<8}  {min(long):8.2f} us a generation")
        print(f"  bare step (sim::Advance)      {min(bare):8.2f} us")
        print(f"  a call costs {min(one) - min(bare):.2f} us more than the step it makes "
              f"({min(one) / min(bare):.2f} x)")
        if o.instructions:
            counts = instructions_per_call(path, (20, 220))
            bare_counts = subprocess.run(
                ["bash", os.path.join(os.path.dirname(__file__), "..", "sim", "instructions.sh"), o.bench,
                 "BareStep", "sim::Advance("], env=env, capture_output=True, text=True, check=True).stdout
            print(f"  instructions: run(rules, 1) {counts['one']:,.0f} a call, run(rules, N) {counts['long']:,.0f} "
                  f"a generation; bare step: {bare_counts.strip()}")


if __name__ == "__main__":
    main()
