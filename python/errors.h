// The module's exceptions. A file that fails raises the program's own notice with the file
// layer's reason, "FALSCHES DATEIFORMAT (it ends before its three extents)", as ReadError,
// FormatError or WriteError by the notice; a rule text no notation reads raises RuleError.
#pragma once

#include <string>

#include "files/file_faults.h"

namespace vexa_python {

[[noreturn]] void RaiseFileFault(const files::FileResult& result);
// The same with the reason given, where the file layer's would say less (a refused pattern's line).
[[noreturn]] void RaiseFileFault(const files::FileResult& result, const std::string& reason);
// why: the rule maker's reason, which quotes the text.
[[noreturn]] void RaiseRuleError(const std::string& why);

}  // namespace vexa_python
