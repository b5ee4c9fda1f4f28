// The Python module vexa3d: Vexa 3D's universe, rules, step, census and picture, from the same
// engine code as the programs, so that a result in Python is the result in the workbench.
#include <pybind11/pybind11.h>

#include "bindings.h"

PYBIND11_MODULE(vexa3d, m) {
  m.doc() =
      "Vexa 3D from Python: universes as numpy arrays, the program's exact step, the census of soups "
      "and the program's picture.\n\n"
      "    u = vexa3d.Universe.load('SUPPE.BLD')\n"
      "    counts = u.run(vexa3d.Rules.from_text('3D4,5/5'), 100, counts=True)\n"
      "    rgb = vexa3d.PALETTE[u.picture()]";
  vexa_python::BindErrors(m);
  vexa_python::BindRules(m);
  vexa_python::BindUniverse(m);
  vexa_python::BindPicture(m);
  vexa_python::BindCensus(m);
}
