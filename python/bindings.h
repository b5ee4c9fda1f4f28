// The parts of the module vexa3d, each adding its classes and functions to the module in
// module.cpp's order (a part may use the classes of the parts before it).
#pragma once

#include <pybind11/pybind11.h>

namespace vexa_python {

void BindErrors(pybind11::module_& m);
void BindRules(pybind11::module_& m);
void BindUniverse(pybind11::module_& m);
void BindPicture(pybind11::module_& m);
void BindCensus(pybind11::module_& m);

}  // namespace vexa_python
