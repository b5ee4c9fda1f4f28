"""Every fault is a Python exception with the program's own notice and the reason, the very text
vexa3d-run prints for the same file, never a crash."""
import pytest

import vexa3d

CELLS_12 = bytes([255, 2, 2, 3]) + bytes(12)

# name, the file's bytes (None: no file; "folder": a folder), the exception, the notice
IMAGES = [
    ("MISSING.BLD", None, vexa3d.ReadError, "DATEI NICHT GEFUNDEN"),
    ("FOLDER.BLD", "folder", vexa3d.ReadError, "DATEI NICHT GEFUNDEN"),
    ("EMPTY.BLD", b"", vexa3d.FormatError, "FALSCHES DATEIFORMAT"),
    ("MARKER.BLD", bytes([254, 2, 2, 3]) + bytes(12), vexa3d.FormatError, "FALSCHES DATEIFORMAT"),
    ("HEADER.BLD", bytes([255, 2, 2]), vexa3d.FormatError, "FALSCHES DATEIFORMAT"),
    ("EXTENT.BLD", bytes([255, 2, 29, 3]) + bytes(2 * 29 * 3), vexa3d.FormatError, "FALSCHES DATEIFORMAT"),
    ("ZERO.BLD", bytes([255, 0, 2, 3]), vexa3d.FormatError, "FALSCHES DATEIFORMAT"),
    ("SHORT.BLD", CELLS_12[:-1], vexa3d.FormatError, "FALSCHES DATEIFORMAT"),
]


def make(path, content):
    if content == "folder":
        path.mkdir()
    elif content is not None:
        path.write_bytes(content)


def program_reason(run_program, path, *words):
    """What vexa3d-run says of the file, after its name."""
    done = run_program(*words)
    assert done.returncode == 1
    line = done.stderr.strip().splitlines()[-1]
    prefix = f"vexa3d-run: {path}: "
    assert line.startswith(prefix), line
    return line[len(prefix):]


@pytest.mark.parametrize("name,content,error,notice", IMAGES)
def test_an_image_that_cannot_be_loaded(tmp_path, run_program, name, content, error, notice):
    path = tmp_path / name
    make(path, content)
    with pytest.raises(error) as raised:
        vexa3d.Universe.load(path)
    message = str(raised.value)
    assert message.startswith(notice + " (") and message.endswith(")")
    assert message == program_reason(run_program, path, path, "--generations", "1")
    assert isinstance(raised.value, vexa3d.Error)


def test_the_reason_of_a_short_image_is_the_one_the_program_gives(tmp_path):
    (tmp_path / "SHORT.BLD").write_bytes(CELLS_12[:-1])
    with pytest.raises(vexa3d.FormatError,
                       match=r"^FALSCHES DATEIFORMAT \(it ends before all the cells its extents call for\)$"):
        vexa3d.Universe.load(tmp_path / "SHORT.BLD")


@pytest.mark.parametrize("name,content,error", [
    ("MISSING.KFG", None, vexa3d.ReadError),
    ("SHORT.KFG", bytes(139), vexa3d.FormatError),
    ("EMPTY.KFG", b"", vexa3d.FormatError),
])
def test_a_configuration_that_cannot_be_loaded(tmp_path, run_program, soup_free_image, name, content, error):
    path = tmp_path / name
    make(path, content)
    with pytest.raises(error) as raised:
        vexa3d.Rules.load(path)
    assert str(raised.value) == program_reason(run_program, path, soup_free_image, "--rules", path,
                                               "--generations", "1")


@pytest.fixture
def soup_free_image(tmp_path):
    path = tmp_path / "OK.BLD"
    path.write_bytes(CELLS_12)
    return path


@pytest.mark.parametrize("target", ["missing/X.BLD", "folder"])
def test_a_file_that_cannot_be_written(tmp_path, run_program, soup_free_image, target):
    path = tmp_path / target
    if target == "folder":
        path.mkdir()
    u = vexa3d.Universe.load(soup_free_image)
    for save in (u.save, vexa3d.Rules.startup().save):
        with pytest.raises(vexa3d.WriteError) as raised:
            save(path)
        assert str(raised.value).startswith("DATEI KANN NICHT ERSTELLT WERDEN (")
        assert isinstance(raised.value, OSError)
    assert str(raised.value) == program_reason(run_program, path, soup_free_image, "--generations", "1",
                                               "--out", path)


def test_a_failed_save_leaves_the_old_file(tmp_path, soup_free_image):
    u = vexa3d.Universe.load(soup_free_image)
    u.cells[0, 0, 0] = 9
    (tmp_path / "KEEP.BLD").write_bytes(b"old")
    with pytest.raises(ValueError):
        u.save(tmp_path / "KEEP.BLD")
    assert (tmp_path / "KEEP.BLD").read_bytes() == b"old"
    assert sorted(p.name for p in tmp_path.iterdir()) == ["KEEP.BLD", "OK.BLD"]
