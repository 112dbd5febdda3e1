// The converter's records as its routine tests reach them: the run context
// that the tests hand to the routines they call, one for the test program,
// back to its program-start state at every kt::fresh().
#pragma once

#include "converter/krmrec.hpp"
#include "platform/platform.hpp"

namespace kt {

inline KrmContext& krm_context() { return plat::module_record<KrmContext>(); }

}  // namespace kt

// The test context's records, by the names the tests read and set them by.
inline HdrCom& hdrcom() { return kt::krm_context().hdr; }
inline TxtCom& txtcom() { return kt::krm_context().txt; }
inline SmcCom& smccom() { return kt::krm_context().smc; }
inline LinCom& lincom() { return kt::krm_context().lin; }
