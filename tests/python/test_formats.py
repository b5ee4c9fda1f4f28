"""Every format the batch runner reads and writes, by the name, as it writes them: Golly's RLE3
(one file a state), MagicaVoxel's .vox, PLY meshes and numpy arrays."""
import numpy as np
import pytest

import vexa3d
from conftest import HERE, random_universe

REPLICATOR = HERE.parent / "run" / "replicator.rle3"


@pytest.mark.parametrize("name,states,written", [
    ("W.rle", (1,), ["W.rle"]),
    ("W.RLE3", (1, 2, 3), ["W.RLE3", "W-red.RLE3", "W-green.RLE3"]),
    ("W.vox", (1, 2, 3), ["W.vox"]),
    ("W.ply", (1, 2, 3), ["W.ply"]),
    ("W.npy", (1, 2, 3), ["W.npy"]),
    ("W.bld", (1, 2, 3), ["W.bld"]),
])
def test_save_writes_what_convert_writes(tmp_path, run_program, name, states, written):
    u = random_universe((9, 13, 11), seed=len(name), states=states)
    u.save(tmp_path / "IN.BLD")
    out = tmp_path / "out"
    out.mkdir()
    # One folder for both, since an RLE3 file's comment names the files written.
    u.save(out / name)
    assert sorted(p.name for p in out.iterdir()) == sorted(written)
    saved = {w: (out / w).read_bytes() for w in written}
    for w in written:
        (out / w).unlink()
    done = run_program("--convert", tmp_path / "IN.BLD", out / name)
    assert done.returncode == 0, done.stderr
    assert {w: (out / w).read_bytes() for w in written} == saved


def test_an_array_saved_is_the_universe_numpy_loads(tmp_path):
    u = random_universe((5, 6, 7), seed=1)
    u.save(tmp_path / "W.npy")
    np.testing.assert_array_equal(np.load(tmp_path / "W.npy"), u.cells[np.newaxis])


def test_rle3_names_the_golly_rule_it_was_run_under(tmp_path, run_program):
    u = random_universe((10, 10, 10), seed=2, states=(1,))
    u.save(tmp_path / "IN.BLD")
    rules = vexa3d.Rules.from_text("3D4,5/5")
    rules.save(tmp_path / "R.KFG")
    done = run_program(tmp_path / "IN.BLD", "--rules", tmp_path / "R.KFG", "--generations", 3,
                       "--out", tmp_path / "CLI.rle")
    assert done.returncode == 0, done.stderr
    u.run(rules, 3)
    u.save(tmp_path / "PY.rle", rules=rules)
    text = (tmp_path / "PY.rle").read_text()
    assert "rule=3D4,5/5" in text and "gen=3" in text
    assert text == (tmp_path / "CLI.rle").read_text()


def test_a_pattern_loads_as_the_batch_runner_reads_it(tmp_path, run_program):
    done = run_program("--convert", REPLICATOR, tmp_path / "R.BLD")
    assert done.returncode == 0, done.stderr
    pattern = vexa3d.Universe.load(REPLICATOR)
    np.testing.assert_array_equal(pattern.cells, vexa3d.Universe.load(tmp_path / "R.BLD").cells)
    assert pattern.counts().blue > 0 and pattern.counts().red == 0
    # And back: the blue cells of a universe saved as RLE3 load as they were.
    u = random_universe((8, 8, 8), seed=3, states=(1,))   # a pattern's grid is a cube
    u.save(tmp_path / "U.rle")
    np.testing.assert_array_equal(vexa3d.Universe.load(tmp_path / "U.rle").cells, u.cells)


@pytest.mark.parametrize("text", [
    "3D version=1 size=8\nx=2 y=2 z=2\nooq!\n",         # a letter that is none of the runs'
    "3D version=1 size=40\nx=30 y=1 z=1\n30o!\n",       # larger than the universe
    "3D version=1 size=8\nx=2 y=2 z=2\noo$oo/oo\n",     # no end
    "x=2 y=2 z=2\noo!\n",                                # no first line
])
def test_a_malformed_pattern_is_refused_with_the_runners_words(tmp_path, run_program, text):
    path = tmp_path / "BAD.rle"
    path.write_text(text)
    with pytest.raises(vexa3d.FormatError) as refused:
        vexa3d.Universe.load(path)
    done = run_program(path, "--generations", 1)
    assert done.returncode == 1
    assert done.stderr.strip().splitlines()[-1] == f"vexa3d-run: {path}: {refused.value}"
    assert str(refused.value).startswith("FALSCHES DATEIFORMAT (")
