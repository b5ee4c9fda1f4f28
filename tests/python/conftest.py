"""Fixtures of the module's tests: the programs it is compared with and the universes it runs.

ctest sets PYTHONPATH to the built module and VEXA3D_RUN (and VEXA3D_CENSUS) to the programs.
"""
import os
import pathlib
import subprocess

import numpy as np
import pytest

import vexa3d

HERE = pathlib.Path(__file__).resolve().parent
SOUP = HERE.parent / "run" / "SUPPE.BLD"   # 12 x 10 x 9, blue cells


# The sanitizer's runtime preloaded for the interpreter (tests/python/CMakeLists.txt) is no
# business of the programs, which carry their own: Clang's would clash with it.
PROGRAM_ENVIRONMENT = {k: v for k, v in os.environ.items() if k != "LD_PRELOAD"}


def program(variable):
    path = os.environ.get(variable)
    if not path:
        pytest.fail(f"{variable} is not set: run the tests through ctest")
    return path


@pytest.fixture
def run_program():
    """vexa3d-run with the given words; the completed process (its exit code is the caller's to check)."""
    path = program("VEXA3D_RUN")

    def run(*words):
        return subprocess.run([path, *map(str, words)], capture_output=True, text=True, env=PROGRAM_ENVIRONMENT)

    return run


def random_universe(extents, seed, living=0.3, states=(1, 2, 3)):
    """A universe of the given extents, each cell living with the given odds in one of the states."""
    rng = np.random.default_rng(seed)
    u = vexa3d.Universe.empty(*extents)
    alive = rng.random(extents) < living
    u.cells[...] = np.where(alive, rng.choice(states, size=extents), 0)
    return u
