"""Soups of the census made from their definition alone, as anyone could make them, to hold the
census's own soups against:

    python3 soup_reference.py SEED INDEX BOX DENSITY STATES OUT.BLD

The stream of bytes is the SHA-256 digests of "SEED/INDEX/0", "SEED/INDEX/1", ... one after the
other; the soup fills a box of BOX cells whose lowest corner is at (28 - BOX) // 2 + 1 on each
axis of an empty 28 x 28 x 28 universe, its cells taken in the order x, y, z (z fastest), each
from the next two bytes u and v: alive when u < round(DENSITY * 256), halves rounded up, and then
the (v mod n)-th of the n STATES listed (1 blue, 2 red, 3 green). The image is 255, the extents
28, 28, 28, and the cells in the same order."""
import hashlib
import sys
from fractions import Fraction

SIDE = 28


def stream(seed, index):
    block = 0
    while True:
        yield from hashlib.sha256(f"{seed}/{index}/{block}".encode("utf-8")).digest()
        block += 1


def soup_image(seed, index, box, density, states):
    threshold = int(Fraction(density) * 256 + Fraction(1, 2))
    low = (SIDE - box) // 2 + 1
    cells = bytearray(SIDE ** 3)
    stream_bytes = stream(seed, index)
    for x in range(low, low + box):
        for y in range(low, low + box):
            for z in range(low, low + box):
                u, v = next(stream_bytes), next(stream_bytes)
                if u < threshold:
                    cells[((x - 1) * SIDE + (y - 1)) * SIDE + (z - 1)] = int(states[v % len(states)])
    return bytes([255, SIDE, SIDE, SIDE]) + bytes(cells)


if __name__ == "__main__":
    seed, index, box, density, states, out = sys.argv[1:7]
    with open(out, "wb") as f:
        f.write(soup_image(seed, int(index), int(box), density, states))
