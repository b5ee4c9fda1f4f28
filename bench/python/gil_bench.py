#!/usr/bin/env python3
"""Universe.run releases the GIL: four universes run in four Python threads against the same four
runs one after another, in turn in one run, the least and the median wall time of each.

    PYTHONPATH=build/python python3 bench/python/gil_bench.py
"""
import argparse
import os
import statistics
import threading
import time

import numpy as np

import vexa3d

RULE = "S2,3/B3"   # a soup of 28 x 28 x 28 stays alive and changing under it


def universes(count):
    rng = np.random.default_rng(4)
    made = []
    for _ in range(count):
        u = vexa3d.Universe.empty(28, 28, 28)
        u.cells[...] = rng.random((28, 28, 28)) < 0.35
        made.append(u)
    return made


def one_after_another(us, rules, generations):
    start = time.perf_counter()
    for u in us:
        u.run(rules, generations)
    return time.perf_counter() - start


def in_threads(us, rules, generations):
    threads = [threading.Thread(target=u.run, args=(rules, generations)) for u in us]
    start = time.perf_counter()
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--universes", type=int, default=4)
    parser.add_argument("--generations", type=int, default=30000)
    parser.add_argument("--rounds", type=int, default=5)
    o = parser.parse_args()
    rules = vexa3d.Rules.from_text(RULE)
    start = universes(o.universes)
    alone, together = [], []
    for _ in range(o.rounds):
        alone.append(one_after_another([u.copy() for u in start], rules, o.generations))
        together.append(in_threads([u.copy() for u in start], rules, o.generations))
    cores = len(os.sched_getaffinity(0))
    print(f"{o.universes} universes of 28 x 28 x 28 under {RULE}, {o.generations} generations each, {cores} cores, "
          f"{o.rounds} rounds:")
    print(f"  one after another  least {min(alone):.3f} s  median {statistics.median(alone):.3f} s")
    print(f"  {o.universes} threads          least {min(together):.3f} s  median {statistics.median(together):.3f} s")
    print(f"  the threads take {min(together) / min(alone):.2f} of the time ({min(alone) / min(together):.2f} x as fast)")


if __name__ == "__main__":
    main()
