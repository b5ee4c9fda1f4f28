#include "errors.h"

#include <pybind11/pybind11.h>

#include "bindings.h"
#include "platform/short_text.h"

namespace py = pybind11;

namespace vexa_python {

namespace {

// Set once by BindErrors; the classes live as long as the module.
PyObject* readError = nullptr;
PyObject* formatError = nullptr;
PyObject* writeError = nullptr;
PyObject* ruleError = nullptr;

PyObject* ClassOf(files::Fault fault) {
  switch (fault) {
    case files::Fault::BadFormat:
    case files::Fault::TooLong: return formatError;
    case files::Fault::CannotCreate:
    case files::Fault::FolderThere:
    case files::Fault::LinkThere:
    case files::Fault::PipeThere:
    case files::Fault::DeviceThere:
    case files::Fault::NoReader:
    case files::Fault::WriteFailed:
    case files::Fault::SameFile:
    case files::Fault::NotEncoded: return writeError;
    default: return readError;
  }
}

PyObject* NewClass(py::module_& m, const char* name, PyObject* base, const char* doc) {
  PyObject* bases = PyTuple_Pack(2, m.attr("Error").ptr(), base);
  const std::string qualified = std::string("vexa3d.") + name;
  PyObject* made = PyErr_NewExceptionWithDoc(qualified.c_str(), doc, bases, nullptr);
  Py_DECREF(bases);
  if (!made) throw py::error_already_set();
  m.add_object(name, py::handle(made));
  return made;
}

}  // namespace

void RaiseFileFault(const files::FileResult& result) { RaiseFileFault(result, files::FaultReason(result)); }

void RaiseFileFault(const files::FileResult& result, const std::string& reason) {
  const std::string text = platform::Utf8FromShortText(files::FaultNotice(result.fault)) + " (" + reason + ")";
  PyErr_SetString(ClassOf(result.fault), text.c_str());
  throw py::error_already_set();
}

void RaiseRuleError(const std::string& why) {
  PyErr_SetString(ruleError, why.c_str());
  throw py::error_already_set();
}

void BindErrors(py::module_& m) {
  PyObject* error = PyErr_NewExceptionWithDoc("vexa3d.Error", "Every error of the module vexa3d.",
                                              PyExc_Exception, nullptr);
  if (!error) throw py::error_already_set();
  m.add_object("Error", py::handle(error));
  readError = NewClass(m, "ReadError", PyExc_OSError,
                       "A file that cannot be read: DATEI NICHT GEFUNDEN (the reason).");
  formatError = NewClass(m, "FormatError", PyExc_ValueError,
                         "A file that is no file of its kind: FALSCHES DATEIFORMAT (the reason).");
  writeError = NewClass(m, "WriteError", PyExc_OSError,
                        "A file that cannot be written: DATEI KANN NICHT ERSTELLT WERDEN (the reason).");
  ruleError = NewClass(m, "RuleError", PyExc_ValueError,
                       "A rule text that no notation reads, or a rule the program's cells cannot hold.");
}

}  // namespace vexa_python
