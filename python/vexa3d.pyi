"""Vexa 3D from Python: universes as numpy arrays, the program's exact step, the census of soups
and the program's picture."""
import os
from typing import Any, NamedTuple, Optional, Sequence, Union

import numpy as np
import numpy.typing as npt

_Path = Union[str, os.PathLike[str]]

PALETTE: npt.NDArray[np.uint8]
"""The colours of the 16 palette indices, shape (16, 3), RGB 0..255; PALETTE[picture] is RGB."""


class Error(Exception):
    """Every error of the module vexa3d."""


class ReadError(Error, OSError):
    """A file that cannot be read: DATEI NICHT GEFUNDEN (the reason)."""


class FormatError(Error, ValueError):
    """A file that is no file of its kind: FALSCHES DATEIFORMAT (the reason)."""


class WriteError(Error, OSError):
    """A file that cannot be written: DATEI KANN NICHT ERSTELLT WERDEN (the reason)."""


class RuleError(Error, ValueError):
    """A rule text that no notation reads, or a rule the program's cells cannot hold."""


class Rule(NamedTuple):
    """One rule of a rule table, read-only."""
    group: int
    """1 Global (every cell), 2 blue, 3 red, 4 green, 5 dead cells."""
    priority: int
    """1..4; 1 is tested first."""
    active: bool
    quantity: int
    """1..6: what the rule counts."""
    quantity_label: str
    """'Anzahl der leb. Zellen', 'Anzahl der blauen Zellen', ..., 'Gesamtwert der Zellen'; '' for none."""
    operator: int
    """1..8: the test."""
    operator_label: str
    """'= A', '<> A', '< A', '> A', '> A AND < B', '< A OR > B', 'MOD A = B', 'ZIFSUM < A'; '' for none."""
    a: int
    b: int
    result: int
    """The state 0..3 the cell takes when the rule fires."""
    condition: str
    """The condition as the rules dialog writes it: '=  5', '>  3 AND < 12'."""


class CellValue(NamedTuple):
    """The value of a cell state that 'Gesamtwert der Zellen' sums."""
    state: int
    name: str
    """'dead', 'blue', 'red', 'green'."""
    label: str
    """'Tote Zellen', 'Blaue Zellen', 'Rote Zellen', 'Grüne Zellen'."""
    value: int


class Counts(NamedTuple):
    """The cells of a universe by state."""
    blue: int
    red: int
    green: int
    dead: int


class View(NamedTuple):
    """The numbers that choose the 3D picture; View() is the program's view at start-up."""
    distance: int = 600
    """Of the eye, 600..1500."""
    turn: int = -30
    """Degrees, -50..40."""
    tilt: int = 20
    """Degrees, -60..60; positive looks from above."""
    zoom: int = 140
    """50..300."""
    spacing: int = 1
    """The gap around each cube, 0..6."""


class Rules:
    """A rule configuration: the 20 rules of the five rule groups with the four cell values."""

    @staticmethod
    def startup() -> Rules:
        """The rules the program starts with."""
    @staticmethod
    def load(path: _Path) -> Rules:
        """The rule configuration in a .KFG file; ReadError or FormatError."""
    @staticmethod
    def from_text(text: str) -> Rules:
        """The rules of a rule text (S4,5/B5, 3D4,5/5, 4555, 4,5/5/3, ...) as vexa3d-run --make-rules
        makes them; RuleError for a text no notation reads."""
    def save(self, path: _Path) -> None:
        """Writes the 140 bytes of a .KFG file; WriteError."""
    @property
    def rules(self) -> tuple[Rule, ...]:
        """The 20 rules, group by group, by priority."""
    def rule(self, group: int, priority: int) -> Rule:
        """Rule `priority` (1..4) of group `group` (1..5)."""
    @property
    def cell_values(self) -> tuple[CellValue, CellValue, CellValue, CellValue]:
        """Dead, blue, red and green."""
    @property
    def neighbours(self) -> Optional[str]:
        """The neighbourhood the rule text named ('F', 'FEC'), or None."""
    @property
    def label(self) -> str:
        """The path, the rule text or 'start-up': how census records name the rules."""
    def __bytes__(self) -> bytes: ...
    def __eq__(self, other: object) -> bool: ...


class Universe:
    """A universe of up to 28 x 28 x 28 cells (0 dead, 1 blue, 2 red, 3 green)."""

    @staticmethod
    def empty(x: int, y: int, z: int) -> Universe:
        """An empty universe, each extent 1..28."""
    @staticmethod
    def load(path: _Path) -> Universe:
        """The universe of a .BLD image or of Golly's RLE3 (.rle, .rle3); ReadError or FormatError."""
    def save(self, path: _Path, rules: Optional[Rules] = None) -> None:
        """Writes the universe by the name as vexa3d-run does: .BLD, .rle/.rle3 (one file a state; rule=
        from `rules` where it is a Golly rule), .vox, .ply, .npy; WriteError."""
    @property
    def cells(self) -> npt.NDArray[np.uint8]:
        """The grid itself, shape extents: writes change the universe."""
    @cells.setter
    def cells(self, values: npt.ArrayLike) -> None: ...
    @property
    def extents(self) -> tuple[int, int, int]: ...
    generation: int
    """The generation counter, -32768..32767."""
    wrap: bool
    """Opposite faces joined ('ENDLICH'); False: unbounded."""
    neighbours: str
    """The neighbourhood cycle as vexa3d-run --neighbours writes it: 'FEC', 'FEC,FE'."""
    def counts(self) -> Counts: ...
    def run(self, rules: Rules, generations: int, counts: bool = False) -> Optional[npt.NDArray[np.uint32]]:
        """The program's step, `generations` times, without the GIL; counts=True: the cells by state
        before and after each generation, shape (generations + 1, 4)."""
    def picture(self, view: Optional[View] = None, grid: bool = True) -> npt.NDArray[np.uint8]:
        """The program's main screen with the universe, (480, 640) palette indices."""
    def copy(self) -> Universe: ...
    def __copy__(self) -> Universe: ...
    def __deepcopy__(self, memo: Any) -> Universe: ...


def soup(seed: str, index: int, box: int = 10, density: Union[float, str] = 0.3, states: str = "1") -> Universe:
    """Soup `index` of seed `seed` as vexa3d-census makes it: 28 x 28 x 28, empty but for a centred
    box of `box` cells on each axis, each alive with the odds `density` in one of `states`."""


def census(rules: Sequence[Union[Rules, str]], soups: int, *, seed: str = "vexa", box: int = 10,
           density: Union[float, str] = 0.3, states: str = "1", generations: int = 1000, wrap: bool = False,
           neighbours: Optional[str] = None, threads: Optional[int] = None,
           shard: Optional[tuple[int, int]] = None) -> list[dict[str, Any]]:
    """The census of vexa3d-census: its records as dicts (rules, soup, outcome, t0, period, shift,
    population, objects), the rules in order and each one's soups ascending, the same for any
    threads and, joined, any shards (K, M)."""


def records_array(records: Sequence[dict[str, Any]]) -> np.ndarray:
    """Census records as a numpy structured array: rules, soup, outcome, t0, period (-1 for none),
    shift, population (3 each), objects (a tuple of codes)."""
