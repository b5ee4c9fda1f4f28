"""The census as a user might write it with numpy, to hold vexa3d-census's speed against:

    python3 numpy_census.py RULE --soups N [--seed TEXT] [--box B] [--density D] [--generations G]

RULE is "startup" (the program's start-up rules: a cell with no living neighbour dies, with one,
two or three it turns blue, red or green, with four or more it keeps its state) or a
survival/birth rule "S4,5/B5" of blue cells; the neighbours are the 26 of faces, edges and
corners, the universe 28 x 28 x 28 and unbounded. The soups are vexa3d-census's (SHA-256 of
"SEED/INDEX/BLOCK", states blue only), the objects are scipy's labels of the 26-connected cells
with vexa3d-census's codes, and each line printed is the census's record of the soup, so the two
can be compared line by line. The last line on standard error gives the soups a second."""
import argparse
import hashlib
import itertools
import json
import re
import sys
import time
from fractions import Fraction

import numpy as np
from scipy import ndimage

SIDE = 28


def soup(seed, index, box, threshold):
    stream = b""
    block = 0
    while len(stream) < 2 * box ** 3:
        stream += hashlib.sha256(f"{seed}/{index}/{block}".encode()).digest()
        block += 1
    pairs = np.frombuffer(stream[: 2 * box ** 3], dtype=np.uint8).reshape(box, box, box, 2)
    grid = np.zeros((SIDE + 2,) * 3, dtype=np.uint8)   # a dead border all round
    low = (SIDE - box) // 2 + 1
    grid[low:low + box, low:low + box, low:low + box] = (pairs[..., 0] < threshold).astype(np.uint8)
    return grid


def rule_table(rule):
    """new state by [own state, living neighbours]"""
    table = np.zeros((4, 27), dtype=np.uint8)
    if rule == "startup":
        for own in range(4):
            table[own] = [0, 1, 2, 3] + [own] * 23
        return table
    survive, birth = rule.upper().split("/")

    def counts(part):
        return {int(n) for n in part[1:].split(",") if n}
    table[1, sorted(counts(survive))] = 1
    table[0, sorted(counts(birth))] = 1
    return table


def step(grid, table):
    alive = (grid > 0).astype(np.uint8)
    count = np.zeros((SIDE, SIDE, SIDE), dtype=np.uint8)
    for dx in (0, 1, 2):
        for dy in (0, 1, 2):
            for dz in (0, 1, 2):
                if (dx, dy, dz) != (1, 1, 1):
                    count += alive[dx:dx + SIDE, dy:dy + SIDE, dz:dz + SIDE]
    out = np.zeros_like(grid)
    out[1:-1, 1:-1, 1:-1] = table[grid[1:-1, 1:-1, 1:-1], count]
    return out


def shape(grid):
    """the box's lowest corner and the cells inside it, or None for no cell"""
    xs, ys, zs = (np.flatnonzero(grid.any(axis=a)) for a in ((1, 2), (0, 2), (0, 1)))
    if xs.size == 0:
        return None, b""
    box = grid[xs[0]:xs[-1] + 1, ys[0]:ys[-1] + 1, zs[0]:zs[-1] + 1]
    return (int(xs[0]), int(ys[0]), int(zs[0])), bytes(box.shape) + box.tobytes()


def code(cells):
    """the object's code: of its 48 turns and mirrors with the smallest box, the last in byte order"""
    best = None
    for axes in itertools.permutations(range(3)):
        turned = cells.transpose(axes)
        if list(turned.shape) != sorted(cells.shape):
            continue
        for flips in itertools.product((1, -1), repeat=3):
            candidate = turned[::flips[0], ::flips[1], ::flips[2]].tobytes()
            if best is None or candidate > best:
                best = candidate
    digits = best.translate(bytes.maketrans(b"\0\1\2\3", b"0123")).decode().rstrip("0")

    def run_of_dead(match):
        n = len(match.group())
        return "z" * ((n - 1) // 27) + ("0" if (n - 1) % 27 == 0 else chr(ord("a") + (n - 1) % 27 - 1))
    digits = re.sub("0{2,}", run_of_dead, digits)
    shape = sorted(cells.shape)
    return f"{np.count_nonzero(cells)}-{shape[0]}x{shape[1]}x{shape[2]}-{digits}"


def objects(grid):
    labels, _ = ndimage.label(grid > 0, structure=np.ones((3, 3, 3)))
    codes = []
    for i, box in enumerate(ndimage.find_objects(labels), start=1):
        codes.append(code(np.where(labels[box] == i, grid[box], 0).astype(np.uint8)))
    return sorted(codes)


def run(grid, table, generations):
    seen = {}
    history = []
    for t in range(generations + 1):
        low, cells = shape(grid)
        history.append((low, cells))
        population = [int(np.count_nonzero(grid == s)) for s in (1, 2, 3)]
        if cells in seen:
            t0 = seen[cells]
            if low is None:
                return "died", t0, None, None, population, None
            then = history[t0][0]
            shift = [low[a] - then[a] for a in range(3)]
            if shift != [0, 0, 0]:
                return "ship", t0, t - t0, shift, population, None
            still = all(history[k] == history[t0] for k in range(t0, t))
            return ("still" if still else "oscillator"), t0, t - t0, shift, population, objects(grid)
        seen[cells] = t
        if t < generations:
            grid = step(grid, table)
    return "unresolved", None, None, None, population, None


def main():
    p = argparse.ArgumentParser()
    p.add_argument("rule")
    p.add_argument("--soups", type=int, required=True)
    p.add_argument("--seed", default="vexa")
    p.add_argument("--box", type=int, default=10)
    p.add_argument("--density", default="0.3")
    p.add_argument("--generations", type=int, default=1000)
    a = p.parse_args()
    threshold = int(Fraction(a.density) * 256 + Fraction(1, 2))
    table = rule_table(a.rule)
    start = time.perf_counter()
    for index in range(a.soups):
        outcome, t0, period, shift, population, codes = run(soup(a.seed, index, a.box, threshold), table,
                                                            a.generations)
        print(json.dumps({"rules": a.rule, "soup": index, "outcome": outcome, "t0": t0, "period": period,
                          "shift": shift, "population": population, "objects": codes}, separators=(",", ":")))
    seconds = time.perf_counter() - start
    print(f"numpy census: {a.soups} soups in {seconds:.2f} s, {a.soups / seconds:.2f} soups/s", file=sys.stderr)


if __name__ == "__main__":
    main()
