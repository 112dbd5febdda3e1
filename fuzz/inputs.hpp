// The small files that the targets' runs read beside their input, and that
// the seed writer (make_seeds.cpp) writes into the seed corpora: blocked-
// binary traces, a DBS file, a stroke font and KPS plots made by pzlp.
#pragma once

#include <string>
#include <vector>

#include "fuzz/harness.hpp"
#include "tests/support/files/bbfwriter.hpp"

namespace fz {

// N samples of an analog trace, RATE samples per second from 10:15:02 on
// day 5 of 1990.
kt::BbfContent analog_trace(int n = 300, float rate = 100.0f);

// Five counts of a digitally recorded trace (instrument type 1): GAIN in
// decibels in the header (none when 0), its other constants missing, so
// that the run looks them up in its DBS file.
kt::BbfContent digital_trace(float gain = 42.0f);

// The bytes of the blocked-binary file CONTENT.
std::string bbf_bytes(const kt::BbfContent& content);

// A DBS file of three periods (days 100, 200 and 250 to 300) for the three
// component groups.
std::string dbs_text();

// A stroke font of RECORDS glyphs (at most 96) in Hershey's JHF form: bars,
// boxes and strokes broken by pen-up pairs.
std::string stroke_font(int records = 95);

// The plot file that pzlp writes of the blocked-binary FILES with ARGS,
// run in process through the harness.
std::string kps_plot(const std::vector<std::string>& args,
                     const std::vector<std::pair<std::string, kt::BbfContent>>& files);

}  // namespace fz
