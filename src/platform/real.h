// The deliverable's real-number type: vexa3d computes on the software 48-bit real, vexa3d87 on
// the hardware floating-point unit. Only the sources built once per real type (vexa_variant_library) include this.
#pragma once

#if defined(VEXA_REAL_SOFT)
#include "platform/real48.h"
namespace platform {
using Real = Real48;
}
#elif defined(VEXA_REAL_X87)
#include "platform/real_hw.h"
namespace platform {
using Real = RealHw;
}
#else
#error "real.h is for libraries built with vexa_variant_library"
#endif
