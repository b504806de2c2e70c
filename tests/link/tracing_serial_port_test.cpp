/*
 * Covers a serial port wrapper that passes bytes through to another port and keeps a readable
 * trace of them in a file. Bytes take two paths: the wrapped port and the caller get them
 * unchanged, while the trace gets them with PIN, PUK and password values masked and control bytes
 * escaped. Masking and escaping are tested alone first, then the whole wrapper over a scripted
 * phone with a clock set by the test. The remaining tests deal with the trace file itself:
 * appending, permissions, no path and a path that cannot be opened.
 */
#include "link/tracing_serial_port.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/fake_clock.h"
#include "support/scripted_port.h"
#include "support/temp_dir.h"

namespace tavoli {
namespace {

using testing::ReadFileBytes;

TEST(CodeMasker, HidesEveryCodeAndNothingElse) {
  struct Case {
    const char* name;
    std::vector<std::string> chunks;  // as written, one Mask call each
    std::string masked;               // all chunks together
  } cases[] = {
      {"PIN", {"AT+CPIN=\"1234\"\r"}, "AT+CPIN=\"****\"\r"},
      {"PUK and new PIN", {"AT+CPIN=\"12345678\",\"4321\"\r"}, "AT+CPIN=\"****\",\"****\"\r"},
      {"PIN2", {"AT+CPIN2=\"0000\"\r"}, "AT+CPIN2=\"****\"\r"},
      {"unquoted code, lower case", {"at+cpin=98765\r"}, "at+cpin=****\r"},
      {"lock password only", {"AT+CLCK=\"SC\",1,\"1234\",1\r"}, "AT+CLCK=\"SC\",1,\"****\",1\r"},
      {"lock query keeps its facility", {"AT+CLCK=\"SC\",2\r"}, "AT+CLCK=\"SC\",2\r"},
      {"both passwords of a change",
       {"AT+CPWD=\"P2\",\"1111\",\"2222\"\r"},
       "AT+CPWD=\"P2\",\"****\",\"****\"\r"},
      {"a command split over writes", {"AT+CPI", "N=\"12", "34\"\r"}, "AT+CPIN=\"****\"\r"},
      {"the phone's echo and its answer",
       {"AT+CPIN=\"1234\"\r\r\nOK\r\n+CPIN: READY\r\n"},
       "AT+CPIN=\"****\"\r\r\nOK\r\n+CPIN: READY\r\n"},
      {"chained after another command", {"ATE0;+CPIN=\"1234\"\r"}, "ATE0;+CPIN=\"****\"\r"},
      {"other commands as they are",
       {"AT+CPBW=1,\"+421903123456\",145,\"Anna\"\r", "AT+CPIN?\r"},
       "AT+CPBW=1,\"+421903123456\",145,\"Anna\"\rAT+CPIN?\r"},
      {"a quoted comma stays inside its parameter",
       {"AT+CLCK=\"S,C\",1,\"1234\"\r"},
       "AT+CLCK=\"S,C\",1,\"****\"\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A masker remembers where it is within a command, which is how "AT+CPI", "N=\"12" and
    // "34\"\r" are still recognised as one. Each row needs a new one so that no state leaks over
    // from the row before.
    CodeMasker masker;
    std::string masked;
    for (const std::string& chunk : c.chunks) masked += masker.Mask(chunk);
    EXPECT_EQ(masked, c.masked);
  }
}

TEST(EscapeTraceBytes, ShowsEveryByteAsPlainText) {
  // Line ends are escaped too, so a traced chunk stays on one line of the file.
  EXPECT_EQ(EscapeTraceBytes("\r\n+CPBR: 1,\"+421\",145,\"Anna\"\r\n"),
            "\\r\\n+CPBR: 1,\"+421\",145,\"Anna\"\\r\\n");
  // The length of 7 is given because the text holds a NUL. The backslash is doubled, so a literal
  // \t in the data cannot be confused with an escaped tab.
  EXPECT_EQ(EscapeTraceBytes(std::string("a\\b\t\x1a\x00\xe1", 7)), "a\\\\b\\t\\x1a\\x00\\xe1");
}

class TracingSerialPortTest : public ::testing::Test {
 protected:
  // 2027-01-04 10:20:30.045 UTC; the lines show local time, so only the milliseconds and
  // the shape are checked.
  static constexpr int64_t kStart = 1799058030045;

  testing::FakeClock clock_;
  testing::ScriptedPort phone_{clock_};
  testing::TempDir dir_;
  int64_t now_ = kStart;
};

TEST_F(TracingSerialPortTest, WritesEachWriteAndReadAsOneLineWithTimeAndDirection) {
  phone_.AnswerOk("AT+CPIN=\"1234\"");
  const std::string path = dir_.File("line.trace");
  int id = -1;
  {
    // The lambda reads now_ at each call, so raising it by 7 below moves later lines from .045 to
    // .052. The port is destroyed at the end of this block, before the trace is read back.
    TracingSerialPort port(phone_, path, [this] { return now_; });
    ASSERT_TRUE(port.Ready());
    id = port.Open("/dev/ttyUSB0", 19200);
    ASSERT_GE(id, 0);
    now_ += 7;
    ASSERT_TRUE(port.Write("AT+CPIN=\"1234\"\r"));
    char buffer[64];
    const auto read = port.Read(buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, read.count), "\r\nOK\r\n");  // passed on unmasked
    port.Close();
  }
  // The phone must get the real PIN; only the trace may hide it.
  EXPECT_EQ(phone_.written, "AT+CPIN=\"1234\"\r");
  const std::string trace = ReadFileBytes(path);
  EXPECT_EQ(trace.find("1234"), std::string::npos) << trace;
  std::vector<std::string> lines;
  // Splits the trace at newlines. A last line without one fails the assertion, which also keeps
  // npos out of the arithmetic below.
  for (std::size_t at = 0; at < trace.size();) {
    const std::size_t end = trace.find('\n', at);
    ASSERT_NE(end, std::string::npos) << "the last line ends in a newline";
    lines.push_back(trace.substr(at, end - at));
    at = end + 1;
  }
  // The five lines are the heading, the open with its result, one write, one read and the close.
  ASSERT_EQ(lines.size(), 5u) << trace;
  EXPECT_TRUE(lines[0].starts_with("# ")) << lines[0];
  EXPECT_TRUE(lines[0].ends_with(":30.045 trace begins")) << lines[0];
  EXPECT_TRUE(lines[1].ends_with(".045 #  open /dev/ttyUSB0 19200: " + std::to_string(id)))
      << lines[1];
  EXPECT_TRUE(lines[2].ends_with(".052 >  AT+CPIN=\"****\"\\r")) << lines[2];
  EXPECT_TRUE(lines[3].ends_with(".052 <  \\r\\nOK\\r\\n")) << lines[3];
  EXPECT_TRUE(lines[4].ends_with(".052 #  close")) << lines[4];
  // The hour depends on the time zone but its width does not, so comparing lengths checks the
  // shape of the time stamp.
  EXPECT_EQ(lines[2].size(), std::string("10:20:30.052 >  AT+CPIN=\"****\"\\r").size());
}

TEST_F(TracingSerialPortTest, KeepsAnEarlierTraceAndIsReadableByItsOwnerOnly) {
  const std::string path = dir_.File("line.trace");
  testing::WriteFileBytes(path, "earlier run\n");
  ::chmod(path.c_str(), 0600);
  {
    TracingSerialPort port(phone_, path, [this] { return now_; });
  }
  // The old text must still come first with the new heading right behind it, which shows that the
  // file is appended to and not truncated.
  EXPECT_TRUE(ReadFileBytes(path).starts_with("earlier run\n# "));

  const std::string fresh = dir_.File("fresh.trace");
  { TracingSerialPort port(phone_, fresh); }
  struct stat info {};
  ASSERT_EQ(::stat(fresh.c_str(), &info), 0);
  // The mask drops the file type bits; 0600 leaves reading and writing to the owner alone.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(TracingSerialPortTest, WithoutAPathItOnlyPassesBytesOn) {
  TracingSerialPort port(phone_, "");
  // An empty path turns tracing off and is no error, so the port counts as ready.
  EXPECT_TRUE(port.Ready());
  ASSERT_GE(port.Open("/dev/ttyS0", 9600), 0);
  EXPECT_TRUE(port.Write("AT\r"));
  EXPECT_EQ(phone_.written, "AT\r");
}

TEST_F(TracingSerialPortTest, AFileThatCannotBeWrittenIsNamed) {
  // The parent folders do not exist, so opening the trace fails. The constructor does not throw;
  // callers learn of it from Ready() and Error().
  TracingSerialPort port(phone_, dir_.File("no/such/folder/line.trace"));
  EXPECT_FALSE(port.Ready());
  EXPECT_NE(port.Error().find("no/such/folder/line.trace"), std::string::npos) << port.Error();
}

}  // namespace
}  // namespace tavoli
