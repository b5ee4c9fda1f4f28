"""The README's example runs as it stands: it loads a universe, runs a rule, plots the population
and shows the picture."""
import pathlib
import re

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

README = pathlib.Path(__file__).resolve().parents[2] / "README.md"


def test_the_from_python_example_runs(monkeypatch):
    section = README.read_text(encoding="utf-8").split("## From Python", 1)[1]
    code = re.search(r"```python\n(.*?)```", section, re.S).group(1)
    shown = []
    monkeypatch.setattr(plt, "show", lambda: shown.append(plt.gcf()))
    monkeypatch.chdir(README.parent)
    exec(compile(code, "README.md", "exec"), {})
    assert len(shown) == 1
    plot, picture = shown[0].axes
    blue = plot.lines[0].get_ydata()
    assert len(blue) == 51 and blue[0] == 200   # SUPPE.BLD's 200 blue cells, then 50 generations
    assert picture.images[0].get_array().shape == (480, 640, 3)
    plt.close("all")
