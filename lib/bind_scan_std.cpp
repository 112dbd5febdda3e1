// The standard input and item scanner.
#include "lib/atitem.hpp"

extern const ScanVariant kScanVariant = ScanVariant::Standard;
