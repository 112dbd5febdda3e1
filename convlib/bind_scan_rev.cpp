// The converter's revised input and item scanner: "[" and "]" as specials,
// the "v" continuation, bracketed groups, no bracketed commas in ATSCAN.
#include "lib/atitem.hpp"

extern const ScanVariant kScanVariant = ScanVariant::Revised;
