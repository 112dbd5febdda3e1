// Running the replay program in process on the recording driver.
#pragma once

#include <string>
#include <vector>

#include "lib/profile.hpp"
#include "platform/platform.hpp"
#include "replay/kps_text_testing.hpp"
#include "replay/kpsvwm.hpp"
#include "tests/support/drivers/recording_driver.hpp"
#include "tests/support/platform/run_state.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace rt {

// Runs KPSVU with ARGS in the current folder from program start, with the
// library PROFILE; the recording driver answers as a 640 x 480 screen that
// knows the fonts Courier (1), Helvetica (2) and Times-Roman (3).
inline kt::Outcome kpsvu(const std::vector<std::string>& args, const LibraryProfile& profile = kReplayProfile) {
  kt::fresh();
  rec::install();
  install_profile(profile);
  rec::device() = rec::Device{101, 0, 639.0f, 479.0f, 0.0f, {"Courier", "Helvetica", "Times-Roman"}};
  plat::set_command_args(args);
  return kt::run([] { KPSVWM(); });
}

// Runs KPSVU on a file PLOTS.KPS holding TEXT, in a fresh folder.
inline kt::Outcome kpsvu_on(const std::string& text, const LibraryProfile& profile = kReplayProfile) {
  kt::TempDir dir;
  dir.write("plots.kps", text);
  return kpsvu({"plots.kps"}, profile);
}

// The recorded calls of one kind.
inline std::vector<rec::Call> calls_of(const std::string& op) {
  std::vector<rec::Call> out;
  for (const rec::Call& c : rec::calls())
    if (c.op == op) out.push_back(c);
  return out;
}

}  // namespace rt
