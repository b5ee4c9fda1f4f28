"""run is the program's step: byte for byte what vexa3d-run writes for the same files and
generations, unbounded and wrapped, with neighbourhood cycles, and the same counts."""
import signal
import threading

import numpy as np
import pytest

import vexa3d
from conftest import SOUP, random_universe

# (image, rules: None for the start-up rules or a rule text made by --make-rules, generations,
#  wrapped, neighbourhood cycle or None for the default)
CASES = [
    ("soup", None, 6, False, None),
    ("soup", "3D4,5/5", 9, True, None),
    ("soup", "S4,5/B5", 7, False, "FEC,FE,F"),
    ("random", None, 5, True, "FE,FECZ"),
    ("random", "4,5/5/3", 8, False, "FEC,F"),
    ("random", "3D2..6/3E", 6, True, "E"),
    ("random", "5766", 4, False, None),
]


@pytest.mark.parametrize("image,rule,generations,wrap,cycle", CASES)
def test_run_writes_what_the_batch_runner_writes(tmp_path, run_program, image, rule, generations, wrap, cycle):
    if image == "soup":
        start = SOUP
    else:
        start = tmp_path / "START.BLD"
        random_universe((17, 23, 28), seed=generations).save(start)
    words = [start, "--generations", generations, "--out", tmp_path / "CLI.BLD", "--counts", tmp_path / "CLI.CSV"]
    if rule is None:
        rules = vexa3d.Rules.startup()
    else:
        made = run_program("--make-rules", rule, tmp_path / "RULE.KFG")
        assert made.returncode == 0, made.stderr
        words += ["--rules", tmp_path / "RULE.KFG"]
        rules = vexa3d.Rules.from_text(rule)
    if wrap:
        words.append("--wrap")
    if cycle:
        words += ["--neighbours", cycle]
    done = run_program(*words)
    assert done.returncode == 0, done.stderr

    u = vexa3d.Universe.load(start)
    u.wrap = wrap
    if cycle:
        u.neighbours = cycle
    counts = u.run(rules, generations, counts=True)
    u.save(tmp_path / "PY.BLD")
    assert (tmp_path / "PY.BLD").read_bytes() == (tmp_path / "CLI.BLD").read_bytes()
    lines = (tmp_path / "CLI.CSV").read_text().splitlines()
    assert lines[0] == "generation,blue,red,green,dead"
    expected = np.array([[int(v) for v in line.split(",")[1:]] for line in lines[1:]])
    assert counts.shape == (generations + 1, 4) and counts.dtype == np.uint32
    np.testing.assert_array_equal(counts, expected)
    assert u.generation == generations


@pytest.mark.parametrize("rule,cycle", [("S27/B3", "FECZ"), ("3D4..26/5..26", "FECZ"), ("3D1..3/2F", None),
                                        ("S2,3/B3", "FE,F")])
def test_rules_made_for_a_cycle_run_as_the_batch_runners_rule(tmp_path, run_program, rule, cycle):
    start = tmp_path / "START.BLD"
    random_universe((14, 15, 16), seed=11, states=(1,)).save(start)
    words = ["--rule", rule, "--generations", 6, "--out", tmp_path / "CLI.BLD"]
    done = run_program(start, *words, *(["--neighbours", cycle] if cycle else []))
    assert done.returncode == 0, done.stderr
    rules = vexa3d.Rules.from_text(rule, neighbours=cycle or "")
    u = vexa3d.Universe.load(start)
    u.neighbours = rules.neighbours or "FEC"   # the cycle asked for, else the one the rule names
    u.run(rules, 6)
    u.save(tmp_path / "PY.BLD")
    assert (tmp_path / "PY.BLD").read_bytes() == (tmp_path / "CLI.BLD").read_bytes()


def test_generations_in_several_calls_are_the_generations_in_one():
    rules = vexa3d.Rules.from_text("S4,5/B5")
    whole, parts = random_universe((20, 20, 20), seed=9), random_universe((20, 20, 20), seed=9)
    for u in (whole, parts):
        u.neighbours = "FEC,FE,F"
    whole.run(rules, 10)
    for n in (1, 0, 4, 5):
        parts.run(rules, n)
    assert parts.generation == whole.generation == 10
    np.testing.assert_array_equal(parts.cells, whole.cells)


def test_cells_written_between_runs_take_part_in_the_next_run():
    # A soup small enough that the step keeps to the region around its cells, then a cell far
    # from them, the generation left as it is.
    rules = vexa3d.Rules.startup()
    u = vexa3d.Universe.empty(28, 28, 28)
    u.cells[14, 14, 14] = 1
    u.run(rules, 2)
    u.cells[2, 25, 3] = 2
    fresh = vexa3d.Universe.empty(28, 28, 28)
    fresh.cells = u.cells
    fresh.generation = u.generation
    u.run(rules, 1)
    fresh.run(rules, 1)
    np.testing.assert_array_equal(u.cells, fresh.cells)


def test_counts_are_only_returned_when_asked():
    u = random_universe((8, 8, 8), seed=1)
    assert u.run(vexa3d.Rules.startup(), 3) is None
    counts = u.run(vexa3d.Rules.startup(), 0, counts=True)
    assert counts.tolist() == [list(u.counts())]


@pytest.mark.parametrize("generations", [-1, -100])
def test_a_negative_number_of_generations_is_refused(generations):
    u = random_universe((8, 8, 8), seed=1)
    before = u.cells.copy()
    with pytest.raises(ValueError, match="negative"):
        u.run(vexa3d.Rules.startup(), generations)
    np.testing.assert_array_equal(u.cells, before)
    assert u.generation == 0


def test_universes_run_in_threads_compute_what_they_compute_one_after_another():
    rules = vexa3d.Rules.from_text("3D4,5/5")
    alone = [random_universe((28, 28, 28), seed=s) for s in range(4)]
    together = [u.copy() for u in alone]
    for u in alone:
        u.run(rules, 20)
    threads = [threading.Thread(target=u.run, args=(rules, 20)) for u in together]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for a, b in zip(alone, together):
        np.testing.assert_array_equal(a.cells, b.cells)


def test_a_universe_that_runs_in_another_thread_is_left_alone(tmp_path):
    u = random_universe((28, 28, 28), seed=2)
    rules = vexa3d.Rules.startup()
    runner = threading.Thread(target=u.run, args=(rules, GENERATIONS_OF_A_LONG_RUN))
    runner.start()
    begun = False
    while not begun and runner.is_alive():
        try:
            u.counts()
        except RuntimeError:
            begun = True
    assert begun, "the run ended before it was seen running"
    attempts = [lambda: u.run(rules, 1), u.counts, lambda: u.save(tmp_path / "X.BLD"), u.copy, u.picture,
                lambda: setattr(u, "wrap", True), lambda: setattr(u, "neighbours", "F"),
                lambda: setattr(u, "generation", 5), lambda: setattr(u, "cells", 0)]
    for attempt in attempts:
        with pytest.raises(RuntimeError, match="^the universe is running in another thread$"):
            attempt()
    runner.join()
    counter = (GENERATIONS_OF_A_LONG_RUN + 32768) % 65536 - 32768   # the program's signed 16 bits
    assert (u.generation, u.wrap, u.neighbours) == (counter, False, "FEC")
    assert not (tmp_path / "X.BLD").exists()


# Long enough for the attempts above to come while it runs (about 0.6 s), also on a busy machine.
GENERATIONS_OF_A_LONG_RUN = 200_000


def test_ctrl_c_stops_a_long_run_between_generations():
    u = random_universe((28, 28, 28), seed=6)
    rules = vexa3d.Rules.from_text("S2,3/B3")
    timer = threading.Timer(0.1, signal.raise_signal, args=(signal.SIGINT,))
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            u.run(rules, 2_000_000, counts=True)
    finally:
        timer.cancel()
    # The universe is whole and runs on.
    before = u.generation
    u.run(rules, 1)
    assert u.generation == before + 1 or (before, u.generation) == (32767, -32768)
