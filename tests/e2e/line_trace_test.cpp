// tavolictl --trace over a real pty: what a user attaches to a report holds the whole
// conversation with the phone, and never the PIN typed in.
#include <gtest/gtest.h>

#include <string>

#include "support/ctl_over_simulated_phone.h"
#include "support/temp_dir.h"

namespace tavoli {
namespace {

using testing::CtlOverSimulatedPhone;
using testing::ReadFileBytes;

// The pin scenario has the run ask for the PIN, which Run hands over as its standard input.
TEST(LineTrace, HoldsEveryCommandAndReplyWithThePinMasked) {
  CtlOverSimulatedPhone ctl({"--scenario", "pin"});
  const std::string trace = ctl.dir.File("line.trace");
  const auto run = ctl.Run({"--trace", trace, "info"}, "1234\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string text = ReadFileBytes(trace);
  // The trace writes a carriage return as the two characters backslash and r, so the searched text
  // holds an escaped backslash.
  EXPECT_NE(text.find(">  AT+CPIN=\"****\"\\r"), std::string::npos) << text;
  EXPECT_EQ(text.find("\"1234\""), std::string::npos) << text;  // the IMEI may hold 1234
  EXPECT_NE(text.find(">  AT+CGMI\\r"), std::string::npos) << text;
  EXPECT_NE(text.find("SIEMENS\\r\\n"), std::string::npos) << text;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    ASSERT_NE(end, std::string::npos);
    const std::string line = text.substr(at, end - at);
    // A raw carriage return or an accented letter would fail here: where char is signed, bytes
    // from 0x80 up are negative and fall below 0x20.
    for (const char c : line) ASSERT_TRUE(c >= 0x20 && c <= 0x7e) << "plain text: " << line;
    at = end + 1;
  }
}

TEST(LineTrace, TheSettingTraceFileServesWhenNoOptionIsGiven) {
  CtlOverSimulatedPhone ctl;
  const std::string trace = ctl.dir.File("from-settings.trace");
  // The settings file has to be in place before the run, which is given no --trace and so must
  // take the path from TraceFile.
  testing::WriteFileBytes(ctl.dir.File("Tavoli.ini"),
                          "[User]\r\nProfile=Tavoli\r\n[Tavoli]\r\nTraceFile=" + trace + "\r\n");
  const auto run = ctl.Run({"at", "AT+CGMM"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(ReadFileBytes(trace).find(">  AT+CGMM\\r"), std::string::npos);
}

TEST(LineTrace, ATraceThatCannotBeWrittenStopsTheRunWithItsName) {
  CtlOverSimulatedPhone ctl;
  // Nothing creates the folder missing, so the trace file cannot be opened.
  const auto run = ctl.Run({"--trace", ctl.dir.File("missing/line.trace"), "at", "AT"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("missing/line.trace"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace tavoli
