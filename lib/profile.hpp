// The library's profile: which build of the number decoder (RDREAL), of the
// input and item scanner (ATSCAN, ATITEM) and of the status mapping (IOERR)
// a program runs with.  Each program's main installs its own once, before
// anything else runs.
#pragma once

#include "lib/atitem.hpp"
#include "lib/strings.hpp"
#include "lib/woe.hpp"

struct LibraryProfile {
  RdrealVariant rdreal = RdrealVariant::Standard;
  ScanVariant scan = ScanVariant::Standard;
  IoerrVariant ioerr = IoerrVariant::Standard;
};

// The programs' profiles.  The plotter (PZLP, SZLP) runs the standard
// library; the converter (KRM) the revised number decoder and scanner; the
// replay program (KPSVU) its own status mapping, which does not take 6102
// (an integer out of range) for a bad number.
inline constexpr LibraryProfile kPlotterProfile{};
inline constexpr LibraryProfile kConverterProfile{RdrealVariant::Revised, ScanVariant::Revised, IoerrVariant::Standard};
inline constexpr LibraryProfile kReplayProfile{RdrealVariant::Standard, ScanVariant::Standard, IoerrVariant::Replay};

// Installs PROFILE for the rest of the run.  A second install is a program
// error: the run ends through WOE(0).  The installation is a module record,
// so tests start again through plat::reset_all().
void install_profile(const LibraryProfile& profile);

// The installed profile; until a program installs one, the standard builds.
const LibraryProfile& library_profile();
