// The built programs and the sample inputs shipped in the source tree, for
// the end-to-end tests (KESTR_BIN_DIR and KESTR_SOURCE_DIR come from the
// build).
#pragma once

#include <string>

#include "tests/support/platform/temp_dir.hpp"

namespace kt {

inline const std::string kPzlpExe = std::string(KESTR_BIN_DIR) + "/plotter/pzlp";
inline const std::string kSzlpExe = std::string(KESTR_BIN_DIR) + "/plotter/szlp";
inline const std::string kKpsvuExe = std::string(KESTR_BIN_DIR) + "/replay/kpsvu";
inline const std::string kKrmExe = std::string(KESTR_BIN_DIR) + "/converter/krm";
inline const std::string kPartixExe = std::string(KESTR_BIN_DIR) + "/splitter/partix";

// The file PATH of the source tree (samples/ACCEL.BBF, say), whole.
inline std::string source_file(const std::string& path) { return slurp(std::string(KESTR_SOURCE_DIR) + "/" + path); }

}  // namespace kt
