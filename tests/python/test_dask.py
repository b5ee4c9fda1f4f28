"""The census on Dask (examples/dask_census.py), on a local cluster of two workers, gives the
records of vexa3d-census for the same rules, seed and soups: by the scheduler address of a
LocalCluster the test starts, and with the cluster the script starts itself when it is given
none. Starting the clusters takes most of the seconds this test runs."""
import json
import os
import subprocess
import sys

import pytest

from conftest import HERE
from test_census import command_census

EXAMPLE = HERE.parents[1] / "examples" / "dask_census.py"
RULES = ["3D4,5/5", "S4,5/B5/C3", "4555"]
WORDS = ["--seed", "dask", "--box", "6", "--generations", "200"]


def dask_census(tmp_path, *words):
    out = tmp_path / "DASK.JSONL"
    # The workers' scratch folders go with the test's files.
    done = subprocess.run([sys.executable, str(EXAMPLE), *RULES, "--soups", "7", *WORDS, "--shards", "3",
                           "--out", str(out), *words], capture_output=True, text=True, timeout=120,
                          env=dict(os.environ, DASK_TEMPORARY_DIRECTORY=str(tmp_path)))
    assert done.returncode == 0, done.stderr
    return [json.loads(line) for line in out.read_text().splitlines()], done.stderr


@pytest.mark.parametrize("own_cluster", [True, False])
def test_the_census_on_a_local_cluster_is_the_commands(tmp_path, own_cluster):
    if own_cluster:
        records, said = dask_census(tmp_path, "--workers", "2")
    else:
        import dask
        from dask.distributed import LocalCluster
        with dask.config.set({"temporary-directory": str(tmp_path)}), \
                LocalCluster(n_workers=2, threads_per_worker=1, dashboard_address=None) as cluster:
            assert len(cluster.workers) == 2
            records, said = dask_census(tmp_path, "--scheduler", cluster.scheduler_address)
    assert records == command_census(tmp_path, RULES, 7, *WORDS)
    # The tally it prints, one line a rule and outcome: every soup of every rule once.
    tally = [line.split() for line in said.splitlines() if line.split()[:1] and line.split()[0] in RULES]
    assert sum(int(t[-1]) for t in tally) == len(RULES) * 7
