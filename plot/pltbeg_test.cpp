/*
 * Runs the layer's start, page and end routines against a recording driver, and checks the plot
 * state they leave, the driver calls they make and the text they write. The fixture gives each
 * test a fresh run with the driver installed, and tests that need another device change its answer
 * before PLTBEG asks for it. Calls are compared as short strings from ops(), so one comparison
 * covers their order and main arguments. Tests that go through several devices repeat the reset
 * and the install each time, because the start count, page state and installed driver last for the
 * whole run.
 */
#include "plot/pltbeg.hpp"

#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "plot/layer.hpp"
#include "tests/support/drivers/recording_driver.hpp"
#include "tests/support/platform/run_state.hpp"

namespace {

// Turns each recorded call into its name plus the arguments that matter for it. The ipen field
// serves three uses: the pen code for PLOT, the MODE for INIT and the character count for OPT.
// Thus "INIT 2 []" is a start in MODE 2 with an empty name.
std::vector<std::string> ops() {
  std::vector<std::string> out;
  for (const rec::Call& c : rec::calls()) {
    std::string s = c.op;
    if (c.op == "PLOT") s += " " + std::to_string(c.ipen);
    if (c.op == "INIT") s += " " + std::to_string(c.ipen) + " [" + c.text + "]";
    if (c.op == "SETF" || c.op == "OPT") s += " [" + c.text + "]";
    if (c.op == "OPT") s += " " + std::to_string(c.ipen);
    out.push_back(s);
  }
  return out;
}

using Ops = std::vector<std::string>;

// From program start, with the recording driver installed.
class Pltbeg : public kt::FreshTest {
 protected:
  void SetUp() override {
    // The reset comes first, since a second install in the same run would end it through WOE(0).
    kt::FreshTest::SetUp();
    rec::install();
  }
};

TEST_F(Pltbeg, LandscapeAndPortraitOnTheKpsDevice) {
  // The window is moved off its defaults beforehand, so that the checks below can tell a reset
  // from values never touched.
  winrec().U1X = 7.0f;
  winrec().ANGLE = 30.0f;
  PLTBEG(true, 0, 6, 11, 12, "T.KPS");
  const PLTREC& p = pltrec();
  EXPECT_TRUE(p.LANDSCAPE);
  EXPECT_EQ(p.IDEV, 10);
  EXPECT_EQ(p.EXTX, 3150.0f);
  EXPECT_EQ(p.EXTY, 2400.0f);
  // 2400 * 0.13 / 8, from the device's y extent.
  EXPECT_EQ(p.CHHGT, 39.0f);
  EXPECT_EQ(p.PAGE, -1);
  EXPECT_EQ(winrec().U1X, 1.0f);
  EXPECT_EQ(winrec().ANGLE, 0.0f);
  EXPECT_EQ(paglim().XMAX, 3150.0f);
  EXPECT_EQ(paglim().YMAX, 2400.0f);
  EXPECT_EQ(ops(), (Ops{"SETF [T.KPS]", "INIT 2 []", "CSIZ"}));
  EXPECT_EQ(rec::calls().back().height, 39.0f);
  EXPECT_EQ(plat::console_text(), "");

  kt::fresh();
  rec::install();
  PLTBEG(false, 0, 6, 0, 0, "T.KPS");
  // P was bound before the reset, so this relies on kt::fresh() renewing the plot record in place
  // rather than moving it.
  EXPECT_FALSE(p.LANDSCAPE);
  EXPECT_EQ(p.EXTX, 2400.0f);
  EXPECT_EQ(p.EXTY, 3150.0f);
  // The landscape height 39 times 3150 / 2400.
  EXPECT_EQ(p.CHHGT, 51.1875f);
  EXPECT_EQ(paglim().XMAX, 3150.0f);  // the page limits stay on the device axes
}

TEST_F(Pltbeg, DriverMayChangeTheCharacterHeight) {
  rec::device().csiz = 40.0f;
  PLTBEG(true, 0, 6, 0, 0, "");
  EXPECT_EQ(pltrec().CHHGT, 40.0f);
}

TEST_F(Pltbeg, PagesAndTheEnd) {
  PLTBEG(true, 0, 6, 0, 0, "");
  rec::clear();
  PLTNEW();
  // PAGE is still -1 here and device 10 has no prompt, so the first page opens without a driver
  // call.
  EXPECT_EQ(ops(), Ops{});
  EXPECT_EQ(pltrec().PAGE, 1);
  pltrec().OFFCNT = 3;
  PLTNEW();
  EXPECT_EQ(ops(), (Ops{"PLOT -999"}));
  EXPECT_EQ(pltrec().OFFCNT, 0);
  EXPECT_EQ(rec::calls()[0].x, 0.0f);
  PAGCHG();
  EXPECT_EQ(pltrec().PAGE, 0);
  PAGCHG();  // a closed page is not closed again
  PLTEND();
  // Two page ends, one from the second PLTNEW and one from the first PAGCHG; PLTEND adds only its
  // own 999.
  EXPECT_EQ(ops(), (Ops{"PLOT -999", "PLOT -999", "PLOT 999"}));
}

TEST_F(Pltbeg, InquiryAlongThePlotAxes) {
  PLTBEG(false, 0, 6, 0, 0, "");
  int idev = 0, luntop = 0;
  float xmax = 0, ymax = 0;
  PLTINQ(idev, luntop, xmax, ymax);
  EXPECT_EQ(idev, 10);
  EXPECT_EQ(xmax, 2400.0f);
  EXPECT_EQ(ymax, 3150.0f);
  // The flag is changed without a new start, which shows that PLTINQ looks at it on every call.
  pltrec().LANDSCAPE = true;
  PLTINQ(idev, luntop, xmax, ymax);
  EXPECT_EQ(xmax, 3150.0f);
  EXPECT_EQ(ymax, 2400.0f);
}

TEST_F(Pltbeg, NotesByDevice) {
  struct Case {
    int idev;
    std::string console;
    Ops ops;
  };
  // The expected text lacks the first blank of each record, and line ends stand between records,
  // not after the last. So a closing empty record shows as one final line end. For device 8 the
  // file option is 11 characters plus 121 blanks, which makes the padded 132.
  const std::vector<Case> cases = {
      {0,
       "\n*** Sorry, but you must link your program to one of the ---PLOTS.OBJ\n"
       "    files in the kestrlib directory before your program can plot.  For\n"
       "    instance, to link a plotting program named MYPROG on one of the\n"
       "    VAX/VMS computers, one could use:\n"
       "         $LINK MYPROG,-\n"
       "               KSD:[KESTR.KESTRLIB]OPKPLOTS,KESTRLIB/LIBRARY, -\n"
       "               SYS$LIBRARY:PLOTLIB/LIBRARY\n"
       "    For more information, see the linking instructions in\n"
       "    KSD:[KESTR.KESTRLIB]LINKING.TXT\n"
       "\n"
       "    The default \"plot\" subroutines will only print out the character\n"
       "    strings that would have been plotted if real plotting software\n"
       "    had been linked. ***\n",
       {"SETF [P.PLT]", "INIT 0 []", "CSIZ"}},
      {1,
       "    [Here follow some nuisance plot messages that you can ignore:\n\n\n"
       "    end of nuisance plot messages.]\n",
       {"SETF [P.PLT]", "INIT 0 []", "CSIZ"}},
      {2,
       "    [Here follow some nuisance prompts from the plot software that\n"
       "      you should answer with a carriage return:\n\n\n"
       "    end of nuisance plot prompts.]\n",
       {"SETF [P.PLT]", "INIT 0 []", "CSIZ"}},
      {5,
       "    [Here follow prompts from the OPTIKA device-independent  software:\n\n"
       "    end of OPTIKA s prompts.]\n",
       {"SETF [P.PLT]", "INIT 0 []", "CSIZ"}},
      {6,
       "    [Here follow prompts from the OPTIKA device-independent  software:\n\n"
       "    end of OPTIKA s prompts.]\n",
       {"SETF [P.PLT]", "INIT 0 []", "CSIZ"}},
      {7, "    Plots will be written to the disk file named BATCH.PLT", {"SETF [P.PLT]", "INIT 2 [P.PLT]", "CSIZ"}},
      {8,
       "",
       {"SETF [P.PLT]", "OPT [command_line no] 15", "OPT [mode batch] 10", "OPT [append no] 9",
        "OPT [" + std::string(" file P.PLT") + std::string(121, ' ') + "] 11", "INIT 0 []", "CSIZ"}},
      {10, "", {"SETF [P.PLT]", "INIT 2 []", "CSIZ"}},
      {101, "", {"SETF [P.PLT]", "INIT 2 []", "CSIZ"}},
      {3, "", {"SETF [P.PLT]", "INIT 0 []", "CSIZ"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.idev);
    kt::fresh();
    rec::install();
    // Set after the install and before PLTBEG, whose inquiry reads it.
    rec::device().idev = c.idev;
    PLTBEG(true, 0, 6, 0, 0, "P.PLT");
    EXPECT_EQ(plat::console_text(), c.console);
    EXPECT_EQ(ops(), c.ops);
    EXPECT_EQ(pltrec().IDEV, c.idev == 6 ? 5 : c.idev);
  }
}

TEST_F(Pltbeg, BlankNameOnTheFileDevices) {
  rec::device().idev = 7;
  PLTBEG(true, 0, 6, 0, 0, "  ");
  EXPECT_EQ(ops(), (Ops{"SETF [  ]", "INIT 2 [batch.plt]", "CSIZ"}));
  // Call 0 is SETF and call 1 is INIT, whose first argument is recorded in x.
  EXPECT_EQ(rec::calls()[1].x, 8.0f);
  kt::fresh();
  rec::install();
  rec::device().idev = 8;
  PLTBEG(true, 0, 6, 0, 0, "");
  // Index 4 follows SETF and the three fixed options. The default name comes without the leading
  // blank, hence 14 characters.
  EXPECT_EQ(ops()[4], "OPT [file batch.plt] 14");
}

TEST_F(Pltbeg, OperatorPromptBeforeTheFirstPage) {
  const std::string prompt =
      "\n-- Type the carriage-return key when you are ready for the plot.\n"
      "    then, signal that you are finished viewing the plot by typing\n"
      "    the carriage return key again. --";
  // Device 2: the prompt and a reply, then the first page closes nothing.
  kt::fresh();
  rec::install();
  rec::device().idev = 2;
  PLTBEG(true, 5, 6, 0, 0, "");
  plat::feed_input("anything\nsecond\n");
  // Device 2 has already written its notes at the start, so they are kept aside and cut off below.
  std::string before = plat::console_text();
  rec::clear();
  PLTNEW();
  // The extra line end closes the empty record that the closing note left open.
  EXPECT_EQ(plat::console_text().substr(before.size()), "\n" + prompt);  // after the open empty record
  EXPECT_EQ(ops(), Ops{});
  std::string rest;
  EXPECT_EQ(plat::read_line(5, rest), 0);
  EXPECT_EQ(rest, "second");  // exactly one record was read

  // Device 4: the prompt, and the first page is ended at once.
  kt::fresh();
  rec::install();
  rec::device().idev = 4;
  PLTBEG(true, 5, 6, 0, 0, "");
  plat::feed_input("\n");
  rec::clear();
  PLTNEW();
  // Device 4 has no opening or closing note, so the console holds the prompt alone.
  EXPECT_EQ(plat::console_text(), prompt);
  EXPECT_EQ(ops(), (Ops{"PLOT -999"}));

  // No operator: no prompt, nothing read.
  kt::fresh();
  rec::install();
  rec::device().idev = 2;
  // LUNIN 0 is what turns the prompt off; the device is the same as in the first part.
  PLTBEG(true, 0, 6, 0, 0, "");
  std::string shown = plat::console_text();
  PLTNEW();
  EXPECT_EQ(plat::console_text(), shown);
}

TEST_F(Pltbeg, SecondStart) {
  // The KPS and screen drivers: the open page is closed, plotting ends, and
  // the device is started again; the page limits stay those of the first.
  PLTBEG(true, 0, 6, 0, 0, "A.KPS");
  PLTNEW();
  // A changed extent separates what a later start renews (EXTY, 1000 in portrait) from the page
  // limits, which must stay at 3150.
  rec::device().xmax = 1000.0f;
  rec::clear();
  PLTBEG(false, 0, 6, 0, 0, "B.KPS");
  EXPECT_EQ(ops(), (Ops{"PLOT -999", "PLOT 999", "SETF [B.KPS]", "INIT 2 []", "CSIZ"}));
  EXPECT_EQ(paglim().XMAX, 3150.0f);
  EXPECT_EQ(pltrec().EXTY, 1000.0f);
  EXPECT_EQ(pltrec().PAGE, -1);

  // A device below 10 goes on without a new start.
  kt::fresh();
  rec::install();
  rec::device().idev = 2;
  PLTBEG(true, 0, 6, 0, 0, "");
  PLTNEW();
  rec::clear();
  PLTBEG(true, 0, 6, 0, 0, "");
  // Only the open page is ended: no PLOT 999, SETF or INIT follows.
  EXPECT_EQ(ops(), (Ops{"PLOT -999"}));
  EXPECT_EQ(pltrec().PAGE, -1);
}

}  // namespace
