"""The picture is the program's own: the frame vexa3d-run --frames writes of the same universe,
palette index for palette index, and PALETTE its colours."""
import numpy as np
import pytest
from PIL import Image

import vexa3d
from conftest import SOUP

VIEW_AREA = (slice(31, 480), slice(101, 640))   # rows, columns


def frame(path):
    with Image.open(path) as png:
        assert png.mode == "P"
        colours = np.array(png.getpalette()[:48], np.uint8).reshape(16, 3)
        return np.array(png), colours


def test_the_picture_is_the_batch_runners_frame(tmp_path, run_program):
    done = run_program(SOUP, "--generations", 3, "--frames", tmp_path / "frames")
    assert done.returncode == 0, done.stderr
    u = vexa3d.Universe.load(SOUP)
    for generation in range(4):
        if generation:
            u.run(vexa3d.Rules.startup(), 1)
        picture = u.picture(grid=False)
        assert picture.shape == (480, 640) and picture.dtype == np.uint8
        indices, colours = frame(tmp_path / "frames" / f"{generation:04d}.png")
        np.testing.assert_array_equal(picture, indices)
        np.testing.assert_array_equal(vexa3d.PALETTE[indices], colours[indices])


@pytest.mark.parametrize("view,grid", [
    (vexa3d.View(turn=20, tilt=-30, zoom=200, distance=900), True),
    (vexa3d.View(turn=-50, tilt=60, zoom=50), False),
])
def test_a_view_and_the_grid_are_those_of_the_batch_runners_frames(tmp_path, run_program, view, grid):
    words = ["--view", f"{view.turn},{view.tilt},{view.zoom},{view.distance}"] + (["--grid"] if grid else [])
    done = run_program(SOUP, "--generations", 1, "--frames", tmp_path / "frames", *words)
    assert done.returncode == 0, done.stderr
    u = vexa3d.Universe.load(SOUP)
    np.testing.assert_array_equal(u.picture(view, grid=grid), frame(tmp_path / "frames" / "0000.png")[0])


def test_the_palette_is_the_programs_16_colours():
    assert vexa3d.PALETTE.shape == (16, 3) and vexa3d.PALETTE.dtype == np.uint8
    # Black, and the greys of the panels darkest to lightest.
    assert vexa3d.PALETTE[0].tolist() == [0, 0, 0]
    assert vexa3d.PALETTE[13].sum() < vexa3d.PALETTE[14].sum() < vexa3d.PALETTE[15].sum()
    # Blue, red and green darkest to brightest, each of its own hue.
    for first, channel in ((1, 2), (4, 0), (7, 1)):
        shades = vexa3d.PALETTE[first:first + 3].astype(int)
        assert (np.diff(shades.sum(axis=1)) > 0).all()
        assert (shades.argmax(axis=1) == channel).all()
    with pytest.raises(ValueError):
        vexa3d.PALETTE[0, 0] = 1


def test_the_grid_is_drawn_in_the_view_area_only():
    u = vexa3d.Universe.load(SOUP)
    with_grid, without = u.picture(), u.picture(grid=False)
    changed = with_grid != without
    assert changed.any()
    outside = changed.copy()
    outside[VIEW_AREA] = False
    assert not outside.any()
    assert (with_grid[changed] == 13).any()   # the grid's colour


def test_the_view_turns_the_picture():
    u = vexa3d.Universe.load(SOUP)
    start = u.picture()
    np.testing.assert_array_equal(u.picture(vexa3d.View()), start)
    assert vexa3d.View() == (600, -30, 20, 140, 1)
    for view in (vexa3d.View(turn=20), vexa3d.View(tilt=-30), vexa3d.View(zoom=200), vexa3d.View(distance=1500),
                 vexa3d.View(spacing=0)):
        turned = u.picture(view)
        assert (turned[VIEW_AREA] != start[VIEW_AREA]).any(), view
        np.testing.assert_array_equal(turned[:, :101], start[:, :101])   # the panels stay


@pytest.mark.parametrize("field,value", [("distance", 599), ("distance", 1501), ("turn", -51), ("turn", 41),
                                         ("tilt", 61), ("tilt", -61), ("zoom", 49), ("zoom", 301),
                                         ("spacing", -1), ("spacing", 7)])
def test_a_view_the_program_cannot_show_is_refused(field, value):
    with pytest.raises(ValueError, match=f"the view's {field} is"):
        vexa3d.Universe.load(SOUP).picture(vexa3d.View()._replace(**{field: value}))
