"""numpy, as Debian packages it, reads the array vexa3d-run writes: the shape of every generation
of the universe, one byte a cell, and in each generation the cells the counts of the same run
give, colour by colour.

    python3 numpy_reads_the_array.py VEXA3D-RUN SUPPE.BLD
"""
import csv
import os
import subprocess
import sys
import tempfile

try:
    import numpy
except ImportError:
    print("numpy is not installed (tools/setup.sh installs python3-numpy)")
    sys.exit(77)

runner, image = sys.argv[1], sys.argv[2]
with tempfile.TemporaryDirectory() as folder:
    array, counts, out = (os.path.join(folder, name) for name in ("all.npy", "counts.csv", "last.BLD"))
    subprocess.run([runner, image, "--generations", "6", "--rule", "4,5/5/4", "--npy", array,
                    "--counts", counts, "--out", out], check=True)
    a = numpy.load(array)
    assert a.dtype == numpy.uint8, a.dtype
    assert a.shape == (7, 12, 10, 9), a.shape
    assert a.max() <= 3
    with open(counts) as f:
        rows = list(csv.DictReader(f))
    assert len(rows) == 7
    for g, row in enumerate(rows):
        for state, colour in ((1, "blue"), (2, "red"), (3, "green"), (0, "dead")):
            assert (a[g] == state).sum() == int(row[colour]), (g, colour)
    # The last generation is the image the run writes, x slowest and z fastest.
    with open(out, "rb") as f:
        last = f.read()
    assert last[0] == 0xFF and tuple(last[1:4]) == (12, 10, 9)
    assert a[6].tobytes() == last[4:]
print("numpy read 7 generations of 12 x 10 x 9 cells")
