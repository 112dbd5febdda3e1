// The library's profile, installed once per run.
#include "lib/profile.hpp"

#include "lib/woe.hpp"
#include "platform/platform.hpp"

namespace {

struct Installed {
  bool done = false;
  LibraryProfile profile;
};

Installed& installed() { return plat::module_record<Installed>(); }

}  // namespace

void install_profile(const LibraryProfile& profile) {
  Installed& i = installed();
  // The flag, not the profile's content, marks an install: a repeat ends the run even with an
  // equal profile, and the first stays in force.
  if (i.done) WOE(0);
  i.done = true;
  i.profile = profile;
}

const LibraryProfile& library_profile() { return installed().profile; }
