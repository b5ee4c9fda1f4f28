#!/usr/bin/env python3
"""A census of Vexa 3D over many rules on Dask: each rule text's soups are split into shards, one
task a shard, run by the workers of a Dask cluster (a local one by default, or the scheduler at
--scheduler), and the records gathered into one table, in the order vexa3d-census gives them.

    python3 examples/dask_census.py 3D4,5/5 S4,5/B5 4555 --soups 1000 --out census.jsonl
    python3 examples/dask_census.py 3D4,5/5 --soups 100000 --scheduler tcp://head:8786

Every worker needs the module vexa3d (installed, or on its PYTHONPATH).
"""
import argparse
import collections
import json
import sys

import vexa3d


def census_shard(rule, soups, part, parts, settings):
    """The records of one shard of one rule, on a worker; the census engine's own, one thread."""
    return vexa3d.census([rule], soups, shard=(part, parts), threads=1, **settings)


def run_census(client, rules, soups, shards, settings):
    """The records of every rule and soup, gathered from the tasks; rules in the given order and
    each one's soups in ascending order, as vexa3d-census writes them."""
    futures = [client.submit(census_shard, rule, soups, part, shards, settings, pure=False)
               for rule in rules for part in range(1, shards + 1)]
    records = [record for shard in client.gather(futures) for record in shard]
    order = {rule: i for i, rule in enumerate(rules)}
    records.sort(key=lambda r: (order[r["rules"]], r["soup"]))
    return records


def record_line(record):
    return json.dumps(record, separators=(",", ":"), ensure_ascii=False)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("rules", nargs="+", help="rule texts: S4,5/B5, 3D4,5/5, 4555, 4,5/5/3, ...")
    parser.add_argument("--soups", type=int, required=True, help="soups 0 .. N - 1 of each rule")
    parser.add_argument("--seed", default="vexa")
    parser.add_argument("--box", type=int, default=10)
    parser.add_argument("--density", default="0.3")
    parser.add_argument("--states", default="1")
    parser.add_argument("--generations", type=int, default=1000)
    parser.add_argument("--wrap", action="store_true")
    parser.add_argument("--neighbours", default="FEC")
    parser.add_argument("--shards", type=int, default=0,
                        help="tasks per rule (default: two per worker)")
    parser.add_argument("--scheduler", help="the address of a running Dask scheduler, tcp://HOST:8786 "
                                            "(default: a local cluster)")
    parser.add_argument("--workers", type=int, default=2, help="workers of the local cluster")
    parser.add_argument("--out", help="the records as JSON lines (default: standard output)")
    o = parser.parse_args(argv)
    for rule in o.rules:
        vexa3d.Rules.from_text(rule)   # a rule no notation reads is refused before any work
    settings = dict(seed=o.seed, box=o.box, density=o.density, states=o.states, generations=o.generations,
                    wrap=o.wrap, neighbours=o.neighbours)

    from dask.distributed import Client, LocalCluster
    if o.scheduler:
        client = Client(o.scheduler)
        cluster = None
    else:
        cluster = LocalCluster(n_workers=o.workers, threads_per_worker=1, dashboard_address=None)
        client = Client(cluster)
    try:
        workers = max(1, len(client.scheduler_info()["workers"]))
        records = run_census(client, o.rules, o.soups, o.shards or 2 * workers, settings)
    finally:
        client.close()
        if cluster:
            cluster.close()

    lines = "".join(record_line(r) + "\n" for r in records)
    if o.out:
        with open(o.out, "w", encoding="utf-8") as f:
            f.write(lines)
    else:
        sys.stdout.write(lines)
    tally = collections.Counter((r["rules"], r["outcome"]) for r in records)
    print(f"{'rules':<16} {'outcome':<11} soups", file=sys.stderr)
    for (rule, outcome), n in sorted(tally.items(), key=lambda kv: (o.rules.index(kv[0][0]), kv[0][1])):
        print(f"{rule:<16} {outcome:<11} {n}", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
