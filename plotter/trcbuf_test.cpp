/*
 * Tests the chunked reading of trace files by writing small files, entering them in a trace table
 * and reading them back through RDWIND and RDCHNK. The table carries the state from one read to
 * the next: the block reached, the time before the last chunk and the key of the file opened last.
 * The caller carries the time of the last point, so most tests pass one chunk's last time to the
 * next read. Further tests cover clipping, time/value pairs, integer data, reopened files, and
 * calls that must end the run.
 */
#include "plotter/trcbuf.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "lib/bbformat.hpp"
#include "lib/bbfsubs.hpp"
#include "lib/lunsubs.hpp"
#include "lib/sssubs.hpp"
#include "plotter/pltrec.hpp"
#include "tests/support/files/bbfwriter.hpp"
#include "tests/support/platform/records.hpp"
#include "tests/support/platform/run_state.hpp"
#include "tests/support/platform/temp_dir.hpp"

namespace {

void libini() {
  int nlun, in, imsg, maxss, maxch;
  LIBINI(nlun, in, imsg, maxss, maxch);
}

// Writes NAME with CONTENT and makes it trace 1 of the table, opened and
// positioned as preparation leaves it.
int add_trace(TrcCom& t, const kt::TempDir& dir, const std::string& name, const kt::BbfContent& content, float rate,
              float toff = 0.0f, float fac = 0.0f) {
  kt::write_bbf(dir.file(name), content);
  // The trace goes in after those already in the table, so a second call makes trace 2.
  const auto j = static_cast<std::size_t>(t.NTRC);
  t.NTRC += 1;
  int key = 0, ni = 0, nr = 0, nt = 0, nd = 0;
  std::vector<std::int32_t> work(256);
  t.NAMHDL[j] = IS2IN(name);
  t.EXTHDL[j] = 0;
  BBFOSS(key, ni, nr, nt, nd, work.data(), 256, t.NAMHDL[j], 0, "OLD", "RO");
  EXPECT_GT(key, 0);
  t.TRKEY[j] = key;
  t.LSTKEY = key;
  // DBLK0 is the last block read, here the one before the data. A reopened file is positioned at
  // DBLK0 + 1, and a repeat steps DBLK0 back by one chunk first.
  t.DBLK0[j] = BBFBLK(-5, key) - 1;
  // RDWIND reads an open file from its current block, so the file must stand at the first data
  // block before the first read.
  BBFPOS(key, -5);
  t.RDWMRK[j] = -12345.0f;
  t.SMPRAT[j] = rate;
  t.TOFSET[j] = toff;
  // A factor of 0.0 marks the file as holding reals; another value makes RDWIND read integers and
  // scale them.
  t.CNVFAC[j] = fac;
  t.BASLIN[j] = 0.0f;
  // -12345.0 means no pad at this end, and the window then applies as given.
  t.PADBEG[j] = -12345.0f;
  t.PADEND[j] = -12345.0f;
  return key;
}

std::vector<float> ramp(int n) {
  std::vector<float> v;
  for (int i = 0; i < n; ++i) v.push_back(static_cast<float>(i));
  return v;
}

struct Chunk {
  std::vector<float> t, v;
  int nread = 0, stat = 0;
};

// One chunk of an evenly sampled trace: times in the first half of the buffer, values in the
// second. It does not suit pairs, which RDWIND interleaves across both halves. REPEAT is a copy
// here, so the check that RDWIND clears it does not reach the caller.
Chunk read(TrcCom& tc, int key, int half, float tlast, float tb, float te, bool repeat = false) {
  std::vector<float> buf(2 * static_cast<std::size_t>(half), -99.0f);
  Chunk c;
  RDWIND(tc, key, buf.data(), buf.data() + half, half, tlast, tb, te, c.nread, c.stat, repeat);
  EXPECT_FALSE(repeat);
  for (int i = 0; i < c.nread; ++i) {
    c.t.push_back(buf[static_cast<std::size_t>(i)]);
    c.v.push_back(buf[static_cast<std::size_t>(half + i)]);
  }
  return c;
}

TEST(Rdwind, EvenTimesFollowTheTraceCountAcrossChunks) {
  kt::TempDir dir;
  kt::fresh();
  TrcCom tc;
  libini();
  kt::BbfContent c;
  c.values = ramp(600);
  const int key = add_trace(tc, dir, "A.BBF", c, 100.0f, 10.0f);
  // TLAST is one step before the first sample, since the first time delivered is TLAST plus the
  // step: 9.99 + 0.01 = 10.0.
  Chunk a = read(tc, key, 256, 10.0f - 0.01f, 0.0f, 1000.0f);
  ASSERT_EQ(a.nread, 256);
  EXPECT_EQ(a.stat, 0);
  EXPECT_FLOAT_EQ(a.t[0], 10.0f);
  EXPECT_FLOAT_EQ(a.t[255], 12.55f);
  EXPECT_EQ(a.v[255], 255.0f);
  // A half of 256 values takes two blocks of 128, so DBLK0 moves from one before the data to one
  // after their first block.
  EXPECT_EQ(tc.DBLK0[0], BBFBLK(-5, key) + 1);
  Chunk b = read(tc, key, 256, a.t[255], 0.0f, 1000.0f);
  ASSERT_EQ(b.nread, 256);
  EXPECT_FLOAT_EQ(b.t[0], 12.56f);  // the 257th point
  EXPECT_EQ(b.v[0], 256.0f);
  // A repeat gives back exactly the same points and times.
  Chunk again = read(tc, key, 256, -1.0f, 0.0f, 1000.0f, true);
  EXPECT_EQ(again.t, b.t);
  EXPECT_EQ(again.v, b.v);
  EXPECT_EQ(tc.RDWMRK[0], a.t[255]);
  // The rest: 88 values and the end of the data (the block's fill is the
  // undefined marker).
  Chunk c3 = read(tc, key, 256, b.t[255], 0.0f, 1000.0f);
  EXPECT_EQ(c3.nread, 88);
  EXPECT_EQ(c3.stat, 1);
  // At the end of the file nothing is read, and RDWIND returns before clipping, which needs at
  // least one point.
  Chunk c4 = read(tc, key, 256, c3.t[87], 0.0f, 1000.0f);
  EXPECT_EQ(c4.nread, 0);
  EXPECT_EQ(c4.stat, 1);
}

TEST(Rdwind, UndefinedValueEndsTheData) {
  kt::TempDir dir;
  kt::fresh();
  TrcCom tc;
  libini();
  kt::BbfContent c;
  c.values = ramp(300);
  // The tenth value is the marker, so the nine before it are delivered and the good values behind
  // it are not.
  c.values[9] = bbf::kRealUndef;
  const int key = add_trace(tc, dir, "A.BBF", c, 10.0f);
  Chunk a = read(tc, key, 128, -0.1f, -100.0f, 1000.0f);
  EXPECT_EQ(a.nread, 9);
  EXPECT_EQ(a.stat, 1);
  EXPECT_EQ(a.v[8], 8.0f);
}

TEST(Rdwind, ClippingToTheWindowAndThePads) {
  struct Case {
    const char* name;
    float tb, te, padbeg, padend;
    int nread, stat;
    float first, last;  // times of the first and last point delivered
  };
  // 1000 samples at 100 per second from 0.0; chunks of 256 points.
  const Case cases[] = {
      {"whole chunk inside", 0.0f, 100.0f, -12345.0f, -12345.0f, 256, 0, 0.0f, 2.55f},
      {"leading pad skips a chunk", 0.0f, 100.0f, 5.0f, -12345.0f, 12, 0, 5.0f, 5.11f},
      {"window start inside a chunk", 1.0f, 100.0f, -12345.0f, -12345.0f, 156, 0, 1.0f, 2.55f},
      {"cut after the window end", 0.0f, 1.005f, -12345.0f, -12345.0f, 101, 1, 0.0f, 1.0f},
      {"trailing pad cuts", 0.0f, 100.0f, -12345.0f, 0.5f, 51, 1, 0.0f, 0.5f},
      {"pads narrow only", 1.0f, 2.0f, 0.5f, 9.0f, 101, 1, 1.0f, 2.0f},
      {"window before the data", -5.0f, -1.0f, -12345.0f, -12345.0f, 0, 1, 0, 0},
      {"window after the data", 50.0f, 60.0f, -12345.0f, -12345.0f, 0, 1, 0, 0},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.name);
    kt::TempDir dir;
    kt::fresh();
    TrcCom tc;
    libini();
    kt::BbfContent c;
    c.values = ramp(1000);
    const int key = add_trace(tc, dir, "A.BBF", c, 100.0f);
    tc.PADBEG[0] = cs.padbeg;
    tc.PADEND[0] = cs.padend;
    Chunk a = read(tc, key, 256, -0.01f, cs.tb, cs.te);
    EXPECT_EQ(a.nread, cs.nread);
    EXPECT_EQ(a.stat, cs.stat);
    if (a.nread > 0) {
      // Times count on from -0.01 in single precision, so 0.0 comes out
      // as 2.2E-10.
      EXPECT_NEAR(a.t.front(), cs.first, 1e-5f);
      EXPECT_NEAR(a.t.back(), cs.last, 1e-5f);
      // Sample i has the value i, so time 1.0 must carry 100. This shows that times and values
      // were shifted together when the front of the chunk was cut.
      EXPECT_FLOAT_EQ(a.v.front(), std::round(cs.first * 100.0f));  // values follow their times
    }
  }
}

// Every rate that is not a positive finite number means time/value pairs,
// to the reader and to TRCINF alike.
TEST(Rdwind, TimeValuePairs) {
  const float inf = std::numeric_limits<float>::infinity();
  for (const float rate : {0.0f, -1.0f, -inf, inf, std::numeric_limits<float>::quiet_NaN()}) {
    kt::TempDir dir;
    kt::fresh();
    TrcCom tc;
    libini();
    kt::BbfContent c;
    for (int i = 0; i < 5; ++i) {
      // The file holds times 0.0 to 2.0 and values 10 to 14. The offset of 2.0 moves the times to
      // 2.0 to 4.0 and the baseline of 1.0 lowers the values to 9 to 13. The window 2.4 to 3.6
      // then keeps 2.5, 3.0 and 3.5 with 10, 11 and 12.
      c.values.push_back(0.5f * static_cast<float>(i));
      c.values.push_back(10.0f + static_cast<float>(i));
    }
    const int key = add_trace(tc, dir, "P.BBF", c, rate, 2.0f);
    tc.BASLIN[0] = 1.0f;
    bool norate = false;
    float r = 0.0f, toff = 0.0f;
    TRCINF(tc, key, norate, r, toff);
    EXPECT_TRUE(norate) << rate;
    // TRCINF reports -12345.0 although the table holds 2.0, which RDWIND still adds to the times
    // of the pairs.
    EXPECT_EQ(toff, -12345.0f) << rate;
    std::vector<float> buf(256, -99.0f);
    int nread = 0, stat = 0;
    bool repeat = false;
    // For pairs the whole buffer of 256 is TBUF; TLAST plays no part in their times, which come
    // from the file.
    RDWIND(tc, key, buf.data(), buf.data() + 128, 128, -12345.0f, 2.4f, 3.6f, nread, stat, repeat);
    EXPECT_EQ(nread, 3) << rate;
    EXPECT_EQ(stat, 1) << rate;
    EXPECT_EQ(std::vector<float>(buf.begin(), buf.begin() + 6), (std::vector<float>{2.5f, 10, 3, 11, 3.5f, 12}))
        << rate;
  }
}

TEST(Rdchnk, TrailingUndefinedRunOnly) {
  kt::TempDir dir;
  kt::fresh();
  TrcCom tc;
  libini();
  kt::BbfContent c;
  c.kind = 'I';
  for (int i = 0; i < 200; ++i) c.counts.push_back(i - 100);
  c.counts[50] = bbf::kIntUndef;  // inside the data: a number like any other
  // The rest of the block (56 values) is the integer undefined marker.
  const int key = add_trace(tc, dir, "I.BBF", c, 100.0f, 0.0f, 0.5f);
  std::vector<float> buf(256, -99.0f);
  int ngot = 0;
  RDCHNK(key, -5, buf.data(), 256, ngot, 0.5f);
  ASSERT_EQ(ngot, 256);
  EXPECT_EQ(buf[0], -50.0f);
  // The marker inside the data is scaled like a count: -32768 times 0.5. Only the run after the
  // last good value becomes the real marker.
  EXPECT_EQ(buf[50], -16384.0f);
  EXPECT_EQ(buf[199], 49.5f);
  for (int i = 200; i < 256; ++i) EXPECT_EQ(buf[static_cast<std::size_t>(i)], bbf::kRealUndef) << i;
  // Through RDWIND: 200 points, then the end.
  BBFPOS(key, -5);
  Chunk a = read(tc, key, 256, -0.01f, 0.0f, 100.0f);
  EXPECT_EQ(a.nread, 200);
  EXPECT_EQ(a.stat, 1);
  EXPECT_EQ(a.v[199], 49.5f);
}

TEST(Rdwind, ClosedFilesAreReopenedForEachRead) {
  kt::TempDir dir;
  kt::fresh();
  TrcCom tc;
  libini();
  kt::BbfContent c;
  c.values = ramp(300);
  add_trace(tc, dir, "A.BBF", c, 1.0f);
  c.values = ramp(300);
  for (float& v : c.values) v += 1000.0f;
  add_trace(tc, dir, "B.BBF", c, 1.0f);
  // As preparation leaves more than four files: A closed, B still open.
  BBFCLS(tc.TRKEY[0], "keep");
  // A negative key stands for a file closed after its headers. It still finds the trace in the
  // table, and RDWIND then closes the file in LSTKEY, here B, before it opens A.
  tc.TRKEY[0] = -1;
  tc.TRKEY[1] = -2;
  Chunk a = read(tc, -1, 256, -1.0f, 0.0f, 1000.0f);
  ASSERT_EQ(a.nread, 256);
  EXPECT_EQ(a.v[0], 0.0f);
  // The key of the reopened file is not put in the table, so the next read of A closes and opens
  // again.
  EXPECT_EQ(tc.TRKEY[0], -1);
  Chunk b = read(tc, -2, 256, -1.0f, 0.0f, 1000.0f);
  ASSERT_EQ(b.nread, 256);
  EXPECT_EQ(b.v[0], 1000.0f);
  // A was closed in between; its DBLK0 brings the read back to the third block, where 300 - 256 =
  // 44 values remain.
  Chunk a2 = read(tc, -1, 256, a.t[255], 0.0f, 1000.0f);
  ASSERT_EQ(a2.nread, 44);
  EXPECT_EQ(a2.v[0], 256.0f);
  EXPECT_EQ(a2.t[0], 256.0f);
  // Only one file is open.
  int open = 0;
  for (int k = 1; k <= kBbfSlots; ++k)
    if (bbf_slot(k).end > 0) ++open;
  EXPECT_EQ(open, 1);
}

TEST(Rdwind, ProgramErrorsEndTheRun) {
  struct Case {
    const char* name;
    int key, half;
    float fac;
    bool closed;
  };
  // 100 / 128 gives no whole block. Integer data halve the block count, so 128 gives 1 / 2 = 0. A
  // reopen uses a work area of 256 words and refuses a smaller half. The keys 1 and -1 refer to
  // the single trace entered below.
  const Case cases[] = {
      {"no such key", 7, 256, 0.0f, false},
      {"less than a block", 1, 100, 0.0f, false},
      {"integers need two", 1, 128, 1.0f, false},
      {"reopen needs 256", -1, 128, 0.0f, true},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.name);
    kt::TempDir dir;
    kt::fresh();
    TrcCom tc;
    libini();
    kt::BbfContent c;
    c.values = ramp(10);
    add_trace(tc, dir, "A.BBF", c, 1.0f, 0.0f, cs.fac);
    if (cs.closed) tc.TRKEY[0] = -1;
    // The run ends inside RDWIND, so the checks that follow it in read are not reached.
    kt::Outcome o = kt::run([&] { read(tc, cs.key, cs.half, 0.0f, 0.0f, 10.0f); });
    EXPECT_TRUE(o.ended);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.console, kt::kWoeZero);
  }
}

TEST(Trcinf, RateAndFirstSampleTime) {
  kt::fresh();
  TrcCom tc;
  tc.NTRC = 2;
  tc.TRKEY[0] = 3;
  // TRCINF looks a trace up by key, so the negative key of a closed file serves as well as an open
  // one.
  tc.TRKEY[1] = -2;
  tc.SMPRAT[0] = 200.0f;
  tc.TOFSET[0] = 1.5f;
  tc.SMPRAT[1] = 0.0f;
  tc.TOFSET[1] = 2.5f;
  bool norate = true;
  float rate = 0, toff = 0;
  TRCINF(tc, 3, norate, rate, toff);
  EXPECT_FALSE(norate);
  EXPECT_EQ(rate, 200.0f);
  EXPECT_EQ(toff, 1.5f);
  TRCINF(tc, -2, norate, rate, toff);
  EXPECT_TRUE(norate);
  EXPECT_EQ(rate, 0.0f);
  EXPECT_EQ(toff, -12345.0f);
  // TRCVAL takes the position in the table, not the key, and returns the stored time even for a
  // trace of pairs.
  TRCVAL(tc, 2, toff);
  EXPECT_EQ(toff, 2.5f);
  EXPECT_TRUE(kt::run([&] { TRCINF(tc, 5, norate, rate, toff); }).ended);
}

}  // namespace
