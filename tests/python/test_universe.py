"""The universe's array is its grid: what Python writes, the step and the files see, and what the
step computes, a view taken before shows."""
import copy
import pickle

import numpy as np
import pytest

import vexa3d
from conftest import SOUP, random_universe


def image_bytes(extents, cells):
    return bytes([255, *extents]) + np.ascontiguousarray(cells, dtype=np.uint8).tobytes()


def test_a_cell_written_into_the_array_is_seen_by_run_and_written_by_save(tmp_path):
    u = vexa3d.Universe.empty(5, 6, 7)
    cells = u.cells
    assert cells.shape == (5, 6, 7) and cells.dtype == np.uint8
    cells[2, 3, 4] = 1
    # Under the start-up rules a cell with one living neighbour turns blue, one with none dies.
    u.run(vexa3d.Rules.startup(), 1)
    expected = np.zeros((5, 6, 7), np.uint8)
    expected[1:4, 2:5, 3:6] = 1
    expected[2, 3, 4] = 0
    np.testing.assert_array_equal(cells, expected)   # the view taken before the run
    u.save(tmp_path / "AFTER.BLD")
    assert (tmp_path / "AFTER.BLD").read_bytes() == image_bytes((5, 6, 7), expected)


def test_cells_written_between_runs_are_the_ones_the_next_run_starts_from(tmp_path):
    (tmp_path / "NONE.KFG").write_bytes(bytes(140))   # every rule inactive: no cell changes
    nothing = vexa3d.Rules.load(tmp_path / "NONE.KFG")
    u = vexa3d.Universe.empty(4, 4, 4)
    u.run(vexa3d.Rules.startup(), 1)
    u.cells[1:3, 0, 2] = [3, 2]
    u.run(nothing, 2)
    assert u.cells[1:3, 0, 2].tolist() == [3, 2] and u.counts() == (0, 1, 1, 62)


def test_the_array_is_no_copy():
    u = vexa3d.Universe.empty(3, 4, 5)
    a, b = u.cells, u.cells
    a[2, 3, 4] = 3
    assert b[2, 3, 4] == 3 and u.counts() == (0, 0, 1, 59)
    assert not a.flags.owndata
    # Writing the whole array at once writes the universe.
    u.cells = np.full((3, 4, 5), 2, np.uint8)
    assert a.sum() == 2 * 60 and u.counts().red == 60
    with pytest.raises(ValueError):
        u.cells = np.zeros((3, 4, 6), np.uint8)


def test_the_array_outlives_its_universe_object():
    cells = vexa3d.Universe.empty(4, 4, 4).cells
    cells[...] = 1
    assert cells.sum() == 64


def test_load_reads_the_cells_in_file_order():
    data = SOUP.read_bytes()
    u = vexa3d.Universe.load(SOUP)
    x, y, z = data[1:4]
    assert u.extents == (x, y, z) == (12, 10, 9)
    np.testing.assert_array_equal(u.cells, np.frombuffer(data[4:], np.uint8).reshape(x, y, z))
    assert (u.generation, u.wrap, u.neighbours) == (0, False, "FEC")


def test_save_and_load_give_the_same_universe(tmp_path):
    u = random_universe((28, 1, 17), seed=3)
    u.save(tmp_path / "W.BLD")
    again = vexa3d.Universe.load(tmp_path / "W.BLD")
    assert again.extents == (28, 1, 17)
    np.testing.assert_array_equal(again.cells, u.cells)


@pytest.mark.parametrize("cells,counts", [
    ([0, 0, 0, 0], (0, 0, 0, 4)),
    ([1, 2, 3, 0], (1, 1, 1, 1)),
    ([3, 3, 1, 3], (1, 0, 3, 0)),
])
def test_counts_are_blue_red_green_dead(cells, counts):
    u = vexa3d.Universe.empty(1, 2, 2)
    u.cells[...] = np.array(cells, np.uint8).reshape(1, 2, 2)
    assert u.counts() == counts
    assert u.counts()._fields == ("blue", "red", "green", "dead")


def test_generation_wrap_and_neighbours_are_the_universes():
    u = vexa3d.Universe.empty(4, 4, 4)
    u.generation = 32767
    u.run(vexa3d.Rules.startup(), 2)
    assert u.generation == -32767   # the counter is the program's signed 16 bits
    u.wrap = True
    u.neighbours = "fec,Fe,fz"
    assert (u.wrap, u.neighbours) == (True, "FEC,FE,FZ")
    with pytest.raises(ValueError):
        u.neighbours = "FX"
    with pytest.raises(ValueError):
        u.neighbours = "F,F,F,F,F"
    assert u.neighbours == "FEC,FE,FZ"   # a refused cycle changes nothing
    for outside in (32768, -32769):
        with pytest.raises(ValueError, match="-32768 to 32767"):
            u.generation = outside
    assert u.generation == -32767


@pytest.mark.parametrize("extents", [(0, 5, 5), (5, 29, 5), (5, 5, -1), (29, 29, 29)])
def test_empty_refuses_extents_outside_1_to_28(extents):
    with pytest.raises(ValueError, match="1 to 28"):
        vexa3d.Universe.empty(*extents)


@pytest.mark.parametrize("call", [
    lambda u, p: u.run(vexa3d.Rules.startup(), 1),
    lambda u, p: u.save(p),
    lambda u, p: u.counts(),
    lambda u, p: u.picture(),
])
def test_a_byte_that_is_no_state_is_refused_before_it_is_used(tmp_path, call):
    u = vexa3d.Universe.empty(3, 3, 3)
    u.cells[1, 2, 0] = 4
    with pytest.raises(ValueError, match=r"cells\[1, 2, 0\] holds 4"):
        call(u, tmp_path / "X.BLD")
    assert not (tmp_path / "X.BLD").exists()


@pytest.mark.parametrize("duplicate", [
    lambda u: u.copy(),
    copy.copy,
    copy.deepcopy,
    lambda u: pickle.loads(pickle.dumps(u)),
])
def test_a_copy_is_a_universe_of_its_own(duplicate):
    u = random_universe((6, 7, 8), seed=5)
    u.generation, u.wrap, u.neighbours = 7, True, "FE,C"
    c = duplicate(u)
    assert (c.extents, c.generation, c.wrap, c.neighbours) == ((6, 7, 8), 7, True, "FE,C")
    np.testing.assert_array_equal(c.cells, u.cells)
    c.cells[...] = 0
    assert u.counts().dead < 6 * 7 * 8
