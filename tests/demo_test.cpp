// The demo (samples/demo.sh) runs every program on the sample data; it must
// keep working: each run ends as the demo says, and leaves the files shown.
#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/support.hpp"

namespace {

std::string sample(const std::string& name) { return kt::slurp(std::string(KESTR_SOURCE_DIR) + "/samples/" + name); }

TEST(Demo, EveryRunEndsAsTheDemoSays) {
  kt::TempDir dir;
  const std::string folder = dir.file("demo");
  auto r = kt::run_program("/bin/bash", {std::string(KESTR_SOURCE_DIR) + "/samples/demo.sh", KESTR_BIN_DIR, folder},
                           dir.path(), "", 120);
  EXPECT_EQ(r.status, 0) << r.out << r.err;

  // Each run is announced ("== ") and its exit status is the one announced.
  int runs = 0, statuses = 0;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("== ", 0) == 0) ++runs;
    if (line.rfind("(exit status ", 0) == 0) {
      ++statuses;
      EXPECT_TRUE(line.ends_with(", as expected)")) << line;
    }
  }
  EXPECT_GE(runs, 3);
  EXPECT_EQ(statuses, runs);
  EXPECT_NE(r.out.find("== pzlp with no arguments"), std::string::npos);
  EXPECT_NE(r.out.find("== partix splits samples/partix-demo.txt"), std::string::npos);
  EXPECT_TRUE(r.out.ends_with("\nThe files of these runs are in " + folder + "\n")) << r.out;

  // The plots, and a picture of each page where Ghostscript is at hand.
  EXPECT_EQ(kt::slurp(folder + "/plots.kps").rfind("%!PS-Adobe-2.0\n", 0), 0u);
  if (kt::ghostscript(folder + "/plots.kps").available) {
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/page-1.png"));
    EXPECT_NE(r.out.find("\n-- a picture of each page: page-1.png"), std::string::npos) << r.out;
  }

  // The data files are read, never changed; the splitter's files are shown.
  for (const char* f : {"ACCEL.BBF", "VELOC.BBF", "partix-demo.txt"}) EXPECT_EQ(kt::slurp(folder + "/" + f), sample(f)) << f;
  const std::string toc = "    PC/DOS\n;;\n;  This is DEMO.TOC = output from the PARTIX program\n;;\nREADME.TXT\nMAIN.FOR\nPARAMS.VXC\n";
  EXPECT_EQ(kt::slurp(folder + "/DEMO.TOC"), toc);
  const std::string main_for =
      "      PROGRAM MAIN\n"
      "c ### save /STATE/\n"
      "      INCLUDE 'PARAMS.VXC'   ! shared parameters\n"
      "      CALL RUN\n"
      " \n"
      "      END\n";
  EXPECT_EQ(kt::slurp(folder + "/MAIN.FOR"), main_for);
  EXPECT_EQ(kt::slurp(folder + "/PARAMS.VXC"), "      INTEGER NMAX\n      PARAMETER (NMAX = 20)\n");
  EXPECT_EQ(kt::slurp(folder + "/README.TXT"),
            "Sample sources written on VAX/VMS and collected into one file for transfer.\n");
  EXPECT_NE(r.out.find("-- DEMO.TOC\n" + toc + "-- README.TXT\n"), std::string::npos) << r.out;
}

}  // namespace
