// Start of a file-writing device: kept apart from the driver and from the
// rest of the layer so that either can be replaced on its own.
#include "plot/dvfopn.hpp"

#include "plot/driver.hpp"

void DVFOPN(float a, std::string_view name, int mode) { DVINIT(a, name, mode); }
