"""The census from Python is vexa3d-census's: the same records for the same rules, seed and soups,
for any number of threads and for shards joined, and the same soups."""
import json

import numpy as np
import pytest

import vexa3d
from conftest import PROGRAM_ENVIRONMENT, program

import subprocess


def command_census(tmp_path, rules, soups, *words):
    out = tmp_path / "CENSUS.JSONL"
    done = subprocess.run([program("VEXA3D_CENSUS"), *map(str, rules), "--soups", str(soups), *map(str, words),
                           "--out", str(out)], capture_output=True, text=True, env=PROGRAM_ENVIRONMENT)
    assert done.returncode == 0, done.stderr
    return [json.loads(line) for line in out.read_text().splitlines()]


# rules (texts, or "KFG" for the start-up rules as a file), soups, the census's settings as
# keywords, and the same as the command's words
CASES = [
    (["3D4,5/5", "S4,5/B5"], 10, dict(box=6, density=0.35, generations=200),
     ["--box", 6, "--density", "0.35", "--generations", 200]),
    (["4,5/5/3"], 8, dict(seed="wrapped", states="12", wrap=True, neighbours="FEC,FE", generations=150),
     ["--seed", "wrapped", "--states", "12", "--wrap", "--neighbours", "FEC,FE", "--generations", 150]),
    (["KFG", "3D1..3/2F"], 6, dict(box=4, density="0.5", generations=100),
     ["--box", 4, "--density", "0.5", "--generations", 100]),
]


@pytest.mark.parametrize("rules,soups,settings,words", CASES)
def test_the_records_are_the_census_commands(tmp_path, rules, soups, settings, words):
    kfg = tmp_path / "START.KFG"
    vexa3d.Rules.startup().save(kfg)
    given = [kfg if r == "KFG" else r for r in rules]
    ours = [vexa3d.Rules.load(kfg) if r == "KFG" else r for r in rules]
    expected = command_census(tmp_path, given, soups, *words, "--threads", 2)
    records = vexa3d.census(ours, soups, threads=2, **settings)
    assert records == expected
    assert [r["soup"] for r in records] == list(range(soups)) * len(rules)


def test_threads_and_shards_change_nothing():
    rules = ["3D4,5/5", "S2,3/B3"]
    settings = dict(box=5, generations=120)
    whole = vexa3d.census(rules, 9, threads=1, **settings)
    assert vexa3d.census(rules, 9, threads=4, **settings) == whole
    shards = [vexa3d.census(rules, 9, shard=(k, 4), threads=2, **settings) for k in range(1, 5)]
    assert [r["soup"] for r in shards[1]] == [1, 5] * 2
    joined = sorted((r for s in shards for r in s), key=lambda r: (rules.index(r["rules"]), r["soup"]))
    assert joined == whole


def test_the_records_as_one_table():
    records = vexa3d.census(["3D4,5/5", "2,3/3/4"], 6, box=5, generations=150)
    table = vexa3d.records_array(records)
    assert table.dtype.names == ("rules", "soup", "outcome", "t0", "period", "shift", "population", "objects")
    assert len(table) == len(records)
    for row, r in zip(table, records):
        assert (row["rules"], row["soup"], row["outcome"]) == (r["rules"], r["soup"], r["outcome"])
        assert row["t0"] == (-1 if r["t0"] is None else r["t0"])
        assert row["period"] == (-1 if r["period"] is None else r["period"])
        assert row["shift"].tolist() == (r["shift"] or [0, 0, 0])
        assert row["population"].tolist() == r["population"]
        assert row["objects"] == tuple(r["objects"] or ())
    assert (table["outcome"] == "died").sum() == sum(r["outcome"] == "died" for r in records)


@pytest.mark.parametrize("seed,index,box,density,states", [
    ("vexa", 0, 10, 0.3, "1"),
    ("python", 17, 28, "0.125", "123"),
    ("x", 5, 1, 1, "3"),
])
def test_a_soup_is_the_census_commands(tmp_path, seed, index, box, density, states):
    done = subprocess.run([program("VEXA3D_CENSUS"), "--soup", seed, str(index), "--box", str(box), "--density",
                           str(density), "--states", states, "--out", str(tmp_path / "SOUP.BLD")],
                          capture_output=True, text=True, env=PROGRAM_ENVIRONMENT)
    assert done.returncode == 0, done.stderr
    soup = vexa3d.soup(seed, index, box=box, density=density, states=states)
    assert soup.extents == (28, 28, 28)
    np.testing.assert_array_equal(soup.cells, vexa3d.Universe.load(tmp_path / "SOUP.BLD").cells)
    outside = np.ones((28, 28, 28), bool)
    low = (28 - box) // 2
    outside[low:low + box, low:low + box, low:low + box] = False
    assert not soup.cells[outside].any()


@pytest.mark.parametrize("call,error", [
    (lambda: vexa3d.soup("s", 0, box=0), ValueError),
    (lambda: vexa3d.soup("s", 0, box=29), ValueError),
    (lambda: vexa3d.soup("s", 0, density=1.5), ValueError),
    (lambda: vexa3d.soup("s", 0, states="14"), ValueError),
    (lambda: vexa3d.soup("s", 0, states="11"), ValueError),
    (lambda: vexa3d.census(["3D4,5/5"], 3, shard=(3, 2)), ValueError),
    (lambda: vexa3d.census(["3D4,5/5"], 3, shard=(0, 2)), ValueError),
    (lambda: vexa3d.census(["3D4,5/5"], 3, threads=0), ValueError),
    (lambda: vexa3d.census(["3D4,5/5"], 3, generations=-1), ValueError),
    (lambda: vexa3d.census(["3D4,5/5"], 3, neighbours="Q"), ValueError),
    (lambda: vexa3d.census(["no rule at all"], 3), vexa3d.RuleError),
    (lambda: vexa3d.census("3D4,5/5", 3), TypeError),
])
def test_a_census_it_cannot_run_is_refused(call, error):
    with pytest.raises(error):
        call()
