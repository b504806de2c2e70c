// The binary object transfer: the capability answer, the segment plan, the read walk over raw
// replies, and writing and reading back through the simulated phone.
#include "services/binary_objects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "link/phone_link.h"
#include "support/recording_user_interface.h"
#include "support/scripted_port.h"
#include "support/simulated_phone_rig.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

using Strings = std::vector<std::string>;
using Type = BinaryObjectType;

TEST(BinaryObjectCaps, ComesFromTheGroupsOfTheTestAnswer) {
  struct Case {
    const char* name;
    const char* reply;
    std::uint8_t kinds;
    Range bmp, vcf;
  };
  const Case cases[] = {
      {"all four kinds",
       "\r\n^SBNR: "
       "(\"bmp\",(0-3)),(\"mid\",(0-9)),(\"vcs\",(1-50)),(\"vcf\",(1-200))\r\n\r\nOK\r\n",
       1 | 2 | 4 | 16,
       {0, 3},
       {1, 200}},
      {"capitals, a single index",
       "^SBNR: (\"BMP\",(5)),(\"VCF\",(1-9))\r\nOK\r\n",
       1 | 16,
       {5, 5},
       {1, 9}},
      {"no vCards", "^SBNR: (\"bmp\",(0-3)),(\"mid\",(0-9))\r\nOK\r\n", 1 | 2, {0, 3}, {}},
      {"a range that is no number", "^SBNR: (\"bmp\",(x))\r\nOK\r\n", 1, {0, 0}, {}},
      {"an error", "\r\nERROR\r\n", 0, {}, {}},
      {"an empty group ends the list", "^SBNR: (),(\"bmp\",(0-3))\r\nOK\r\n", 0, {}, {}},
  };
  for (const Case& c : cases) {
    const BinaryObjectCaps caps = ParseBinaryObjectCaps(c.reply);
    EXPECT_EQ(caps.kinds, c.kinds) << "row: " << c.name;
    EXPECT_EQ(caps.RangeOf(Type::kBmp).first, c.bmp.first) << "row: " << c.name;
    EXPECT_EQ(caps.RangeOf(Type::kBmp).last, c.bmp.last) << "row: " << c.name;
    EXPECT_EQ(caps.RangeOf(Type::kVcf).first, c.vcf.first) << "row: " << c.name;
    EXPECT_EQ(caps.RangeOf(Type::kVcf).last, c.vcf.last) << "row: " << c.name;
  }
}

TEST(BinaryObjectTypes, NamesBitsAndValues) {
  EXPECT_EQ(BinaryObjectWireName(Type::kVcs), "\"VCS\"");
  EXPECT_EQ(BinaryObjectBit(Type::kVcf), 16);
  EXPECT_EQ(BinaryObjectTypeFromName("mid"), Type::kMid);
  EXPECT_EQ(BinaryObjectTypeFromName("VCF"), Type::kVcf);
  EXPECT_EQ(BinaryObjectTypeFromName("gif"), std::nullopt);
  EXPECT_EQ(BinaryObjectTypeFromValue(3), std::nullopt);
  EXPECT_EQ(BinaryObjectTypeFromValue(5), std::nullopt);
  EXPECT_EQ(BinaryObjectTypeFromValue(4), Type::kVcf);
}

TEST(PlanSegments, CutsIntoSegmentsOf119WithTheRestInTheLast) {
  struct Case {
    std::size_t length;
    int count, last;
  };
  const Case cases[] = {{1, 1, 1},     {119, 1, 119}, {120, 2, 1},
                        {239, 2, 120}, {250, 3, 12},  {20000, 167, 246}};
  for (const Case& c : cases) {
    const SegmentPlan plan = PlanSegments(c.length);
    EXPECT_EQ(plan.count, c.count) << "row: " << c.length;
    EXPECT_EQ(plan.last_length, c.last) << "row: " << c.length;
  }
}

// The engine over a scripted phone that already answered the probe and the maker's commands.
class BinaryObjectsOnScript : public ::testing::Test {
 protected:
  BinaryObjectsOnScript() : port_(clock_), ui_(port_), link_(port_, clock_, ui_) {
    link_.Open("/dev/scripted", 19200);
    link_.SetPhoneFound(true);
    link_.SetExtendedCommands(true);
    caps_.Set(Type::kVcs, {1, 50});
    caps_.Set(Type::kBmp, {0, 3});
  }

  std::string Read(Type type, int index, std::size_t capacity = 64, ReplyStatus* status = nullptr) {
    std::vector<char> buffer(capacity);
    const Answer<std::size_t> read = ReadBinaryObject(link_, caps_, type, index, buffer);
    if (status != nullptr) *status = read.status;
    return std::string(buffer.data(), read.value);
  }

  testing::FakeClock clock_;
  testing::ScriptedPort port_;
  testing::RecordingUserInterface ui_;
  PhoneLink link_;
  BinaryObjectCaps caps_;
};

TEST_F(BinaryObjectsOnScript, ReadWalksTheSegmentsOfTheReply) {
  struct Case {
    const char* name;
    std::string reply;
    std::string bytes;
    std::size_t capacity = 64;
    ReplyStatus status = ReplyStatus::kOk;  // an empty slot is answered, a refusal is not
  };
  const Case cases[] = {
      {"three segments, stops after the third",
       "\r\n^SBNR: \"vcs\",5,1,3\r\n4142\r\n^SBNR: \"vcs\",5,2,3\r\n43\r\n"
       "^SBNR: \"vcs\",5,3,3\r\n4445\r\n^SBNR: \"vcs\",5,1,1\r\n5A5A\r\n\r\nOK\r\n",
       "ABCDE"},
      {"lower-case hex", "\r\n^SBNR: \"vcs\",5,1,1\r\n4a6b\r\n\r\nOK\r\n", "Jk"},
      {"an empty slot", "\r\nOK\r\n", ""},
      {"an error", "\r\n+CME ERROR: invalid index\r\n", "", 64, ReplyStatus::kError},
      {"bytes beyond the buffer", "\r\n^SBNR: \"vcs\",5,1,1\r\n41424344\r\n\r\nOK\r\n", "AB", 2},
      {"a stray character ends the data line", "\r\n^SBNR: \"vcs\",5,1,1\r\n41G4243\r\n\r\nOK\r\n",
       "A"},
  };
  for (const Case& c : cases) {
    port_.Answer("AT^SBNR=\"VCS\",5", {{0, c.reply}}, 1);
    ReplyStatus status = ReplyStatus::kDeviceLost;
    EXPECT_EQ(Read(Type::kVcs, 5, c.capacity, &status), c.bytes) << "row: " << c.name;
    EXPECT_EQ(status, c.status) << "row: " << c.name;
  }
  EXPECT_EQ(link_.ReplyTimeout(), PhoneLink::kDefaultReplyTimeout) << "restored after each read";
}

TEST_F(BinaryObjectsOnScript, ReadWaitsTenSecondsOfSilence) {
  port_.Answer("AT^SBNR=\"BMP\",1", {{0, "\r\n^SBNR: \"bmp\",1,1,2\r\n4142\r\n"},
                                     {9000, "^SBNR: \"bmp\",1,2,2\r\n43\r\n\r\nOK\r\n"}});
  EXPECT_EQ(Read(Type::kBmp, 1), "ABC");
  EXPECT_TRUE(ui_.boxes.empty());
  EXPECT_EQ(ui_.progress, (Strings{"1/2", "2/2"})) << "logos show their segments";
}

TEST_F(BinaryObjectsOnScript, NothingWithoutTheMakersCommandsAndKindsAreProbedOnce) {
  link_.SetExtendedCommands(false);
  ReplyStatus status = ReplyStatus::kOk;
  EXPECT_EQ(Read(Type::kVcs, 1, 64, &status), "");
  EXPECT_EQ(status, ReplyStatus::kError) << "nothing asked is no empty slot";
  EXPECT_EQ(WriteBinaryObject(link_, caps_, Type::kVcs, 1, "x"), 0u);
  ProbeBinaryObjects(link_, caps_);
  EXPECT_TRUE(port_.lines.empty());
  EXPECT_TRUE(caps_.Has(Type::kVcs)) << "a probe without the commands changes nothing";

  link_.SetExtendedCommands(true);
  port_.AnswerOk("AT^SBNR=?", "^SBNR: (\"bmp\",(0-3)),(\"mid\",(0-9))");
  EXPECT_EQ(Read(Type::kVcf, 1), "");
  EXPECT_EQ(WriteBinaryObject(link_, caps_, Type::kVcf, 1, "x"), 0u);
  EXPECT_EQ(port_.lines, (Strings{"AT^SBNR=?", "AT^SBNR=?"})) << "asked again at each use";
  EXPECT_FALSE(caps_.Has(Type::kVcs)) << "the probe refills the record";
}

TEST_F(BinaryObjectsOnScript, ErasingSendsOneCommandAndReinitialisesAfter) {
  port_.AnswerOk("AT^SBNW=\"BMP\",0,0");
  bool erased = false;
  EXPECT_EQ(WriteBinaryObject(link_, caps_, Type::kBmp, 0, {}, &erased), 0u);
  EXPECT_TRUE(erased) << "the phone confirmed it";
  EXPECT_EQ(port_.lines, Strings{"AT^SBNW=\"BMP\",0,0"});
  EXPECT_TRUE(link_.ReinitPending());

  link_.SetReinitPending(false);
  port_.Answer("AT^SBNW=\"BMP\",1,0", {{0, "\r\n+CME ERROR: invalid index\r\n"}});
  WriteBinaryObject(link_, caps_, Type::kBmp, 1, {}, &erased);
  EXPECT_FALSE(erased) << "a refused erase is none";
}

// Writing and reading back through the simulated phone.
class BinaryObjectsOnPhone : public ::testing::Test {
 protected:
  void Start(phonesim::Scenario scenario = phonesim::DefaultScenario()) {
    rig_ = std::make_unique<testing::SimulatedPhoneRig>(std::move(scenario));
    ASSERT_TRUE(rig_->Connect());
  }
  PhoneLink& link() { return rig_->context.link; }
  std::string ReadBack(Type type, int index) {
    std::vector<char> buffer(20000);  // what the logo and melody windows and the contacts use
    const std::size_t n = ReadBinaryObject(link(), caps_, type, index, buffer).value;
    return std::string(buffer.data(), n);
  }
  // The segment headers of the AT^SBNW lines written.
  Strings WriteHeaders() const {
    Strings out;
    for (const std::string& line : rig_->Lines()) {
      if (line.rfind("AT^SBNW=", 0) == 0) out.push_back(line);
    }
    return out;
  }

  std::unique_ptr<testing::SimulatedPhoneRig> rig_;
  BinaryObjectCaps caps_;
};

std::string Pattern(std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s.push_back(static_cast<char>(i * 7 + i / 256));
  return s;
}

TEST_F(BinaryObjectsOnPhone, SegmentsOf119BytesAndTheRestReadBackWhole) {
  struct Case {
    std::size_t length;
    Strings headers;
  };
  const Case cases[] = {
      {119, {"AT^SBNW=\"MID\",2,1,1"}},
      {120, {"AT^SBNW=\"MID\",2,1,2", "AT^SBNW=\"MID\",2,2,2"}},
      {250, {"AT^SBNW=\"MID\",2,1,3", "AT^SBNW=\"MID\",2,2,3", "AT^SBNW=\"MID\",2,3,3"}},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    rig_->Forget();
    const std::string data = Pattern(c.length);
    bool succeeded = false;
    EXPECT_EQ(WriteBinaryObject(link(), caps_, Type::kMid, 2, data, &succeeded), c.length);
    EXPECT_TRUE(succeeded) << "row: " << c.length;
    EXPECT_EQ(WriteHeaders(), c.headers) << "row: " << c.length;
    EXPECT_EQ(ReadBack(Type::kMid, 2), data) << "row: " << c.length;
    EXPECT_TRUE(rig_->ui.ErrorTexts().empty()) << "row: " << c.length;
  }
  EXPECT_EQ(link().ReplyTimeout(), PhoneLink::kDefaultReplyTimeout);
}

TEST_F(BinaryObjectsOnPhone, ALastSegmentTooBigForTheOutBufferStillGoesWhole) {
  struct Case {
    std::size_t length;
    const char* last_header;
    std::size_t last_bytes;
  };
  const Case cases[] = {
      {12100, "AT^SBNW=\"BMP\",3,101,101", 200},  // 400 hex digits and Ctrl-Z fill it exactly
      {12101, "AT^SBNW=\"BMP\",3,101,101", 201},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    rig_->Forget();
    const std::string data = Pattern(c.length);
    bool succeeded = false;
    WriteBinaryObject(link(), caps_, Type::kBmp, 3, data, &succeeded);
    EXPECT_TRUE(succeeded) << "row: " << c.length;
    const Strings lines = rig_->Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], c.last_header) << "row: " << c.length;
    EXPECT_EQ(lines.back().size(), 2 * c.last_bytes) << "row: " << c.length;
    const std::string back = ReadBack(Type::kBmp, 3);
    EXPECT_EQ(back.size(), data.size()) << "row: " << c.length;
    EXPECT_TRUE(back == data) << "row: " << c.length;
  }
}

TEST_F(BinaryObjectsOnPhone, AVCardIsErasedBeforeEveryAttempt) {
  phonesim::Scenario refusing = phonesim::DefaultScenario();
  // The erase and the first segment's command of the first attempt are refused.
  refusing.faults.errors.push_back({.command = "^SBNW", .times = 2, .cme = 100});
  Start(refusing);
  const std::string card = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Hrach;Jozef\r\nEND:VCARD\r\n";
  bool succeeded = false;
  WriteBinaryObject(link(), caps_, Type::kVcf, 7, card, &succeeded);
  EXPECT_TRUE(succeeded);
  EXPECT_EQ(WriteHeaders(), (Strings{"AT^SBNW=\"VCF\",7,0", "AT^SBNW=\"VCF\",7,1,1",
                                     "AT^SBNW=\"VCF\",7,0", "AT^SBNW=\"VCF\",7,1,1"}));
  EXPECT_EQ(ReadBack(Type::kVcf, 7), card);
}

TEST_F(BinaryObjectsOnPhone, ThreeFailedAttemptsAreToldOnce) {
  phonesim::Scenario refusing = phonesim::DefaultScenario();
  refusing.faults.errors.push_back({.command = "^SBNW", .cme = 100});
  Start(refusing);
  bool succeeded = true;
  EXPECT_EQ(WriteBinaryObject(link(), caps_, Type::kVcs, 7, "BEGIN:VCALENDAR", &succeeded), 15u);
  EXPECT_FALSE(succeeded);
  EXPECT_EQ(rig_->Count("AT^SBNW=\"VCS\",7,1,1"), 3);
  const Strings errors = rig_->ui.ErrorTexts();
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.back(), "Nie je možné zapísať položku: ID=7"_cp);
  EXPECT_EQ(std::count(errors.begin(), errors.end(), errors.back()), 1);
}

TEST_F(BinaryObjectsOnPhone, ReadsTheObjectsThePhoneCameWith) {
  Start();
  ProbeBinaryObjects(link(), caps_);
  EXPECT_EQ(caps_.kinds, 1 | 2 | 4 | 16);
  EXPECT_EQ(caps_.RangeOf(Type::kVcf).last, 200);
  const std::string logo = ReadBack(Type::kBmp, 0);
  EXPECT_EQ(logo.substr(0, 2), "BM");
  EXPECT_EQ(logo.size(), 62u + 12u * 28u) << "three segments of 176 bytes put together";
  EXPECT_EQ(ReadBack(Type::kVcf, 1).rfind("BEGIN:VCARD\r\nVERSION:2.1\r\n", 0), 0u);
  EXPECT_EQ(ReadBack(Type::kBmp, 1), "") << "an empty slot";
}

}  // namespace
}  // namespace tavoli
