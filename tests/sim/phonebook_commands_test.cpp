// The phonebook storages and the binary objects of the simulated phone, as the program sees
// them on the line after ATE0 and AT+CMEE=2.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "phone_bench.h"
#include "sim/phone_contents.h"
#include "sim/sample_objects.h"

namespace phonesim {
namespace {

constexpr char kOk[] = "\r\nOK\r\n";

std::string Reply(const std::string& body) { return "\r\n" + body + "\r\n\r\nOK\r\n"; }
std::string Cme(const std::string& text) { return "\r\n+CME ERROR: " + text + "\r\n"; }

class SimPhonebook : public ::testing::Test {
 protected:
  void SetUp() override { Start(DefaultScenario()); }
  void Start(const Scenario& s) {
    bench_ = std::make_unique<PhoneBench>(s);
    Say("ATE0\r");
    Say("AT+CMEE=2\r");
  }
  std::string Say(const std::string& line) { return bench_->Say(line, now_ += 10); }

  std::unique_ptr<PhoneBench> bench_;
  int64_t now_ = 0;
};

TEST_F(SimPhonebook, AnswersAsThePhoneDoes) {
  struct Case {
    const char* line;
    std::string reply;
  };
  const Case cases[] = {
      {"AT+CPBS=?\r", Reply("+CPBS: (\"FD\",\"SM\",\"ON\",\"ME\",\"DC\",\"LD\",\"MC\",\"RC\")")},
      {"AT+CPBS?\r", Reply("+CPBS: \"SM\",3,250")},
      {"AT+CPBR=?\r", Reply("+CPBR: (1-250),20,14")},
      {"AT+CPBR=1\r", Reply("+CPBR: 1,\"+421905123456\",145,\"Jano!\"")},
      {"AT+CPBR=7\r", Reply("+CPBR: 7,\"0905111222\",129,\"M{siar Peter\"")},
      {"AT+CPBR=2\r", kOk},
      {"AT+CPBR=1,9\r",
       "\r\n+CPBR: 1,\"+421905123456\",145,\"Jano!\"\r\n"
       "+CPBR: 7,\"0905111222\",129,\"M{siar Peter\"\r\n"
       "+CPBR: 9,\"+421244556677\",145,\"Zuzka\"\r\n\r\nOK\r\n"},
      {"AT+CPBR=251\r", Cme("invalid index")},
      {"AT+CPBR=0\r", Cme("invalid index")},
      {"AT+CPBS=\"XX\"\r", Cme("operation not supported")},
      {"AT+CPBS=\"me\"\r", kOk},
      {"AT+CPBS?\r", Reply("+CPBS: \"ME\",4,100")},
      // A quote and GSM 0x00 (@) inside a name go as the phone's escapes.
      {"AT+CPBR=2\r", Reply("+CPBR: 2,\"+420602123456\",145,\"Bar \\22U Jana\\22\"")},
      {"AT+CPBR=6\r", Reply("+CPBR: 6,\"0905333444\",129,\"Kino \\00 Mlyn\"")},
  };
  for (const Case& c : cases) EXPECT_EQ(Say(c.line), c.reply) << "row: " << c.line;
}

TEST_F(SimPhonebook, WritesDeletesAndRefusesWhatAPositionCannotHold) {
  struct Case {
    const char* line;
    std::string reply;
  };
  const Case cases[] = {
      {"AT+CPBW=5,\"0905444555\",,\"J\\7Bn\"\r", kOk},
      {"AT+CPBR=5\r", Reply("+CPBR: 5,\"0905444555\",129,\"J{n\"")},
      {"AT+CPBW=5,\"+421905444555\",145,\"Jan\"\r", kOk},
      {"AT+CPBR=5\r", Reply("+CPBR: 5,\"+421905444555\",145,\"Jan\"")},
      {"AT+CPBS?\r", Reply("+CPBS: \"SM\",4,250")},
      {"AT+CPBW=5\r", kOk},
      {"AT+CPBR=5\r", kOk},
      {"AT+CPBW=5\r", kOk},  // an empty position deletes quietly
      {"AT+CPBW=,\"0905\",,\"Prvy volny\"\r", kOk},
      {"AT+CPBR=2\r", Reply("+CPBR: 2,\"0905\",129,\"Prvy volny\"")},
      {"AT+CPBW=3,\"0905\",,\"Pridlhe meno osoby\"\r", Cme("text string too long")},
      {"AT+CPBW=3,\"0905;1\",,\"X\"\r", Cme("invalid characters in dial string")},
      {"AT+CPBW=3,\"012345678901234567890\",,\"X\"\r", Cme("dial string too long")},
      {"AT+CPBW=3,\"0905\",,\"\xE8\"\r", Cme("invalid characters in text string")},
      {"AT+CPBW=251,\"0905\",,\"X\"\r", Cme("invalid index")},
      {"AT+CPBW=3,\"0905\",,\"a\"b\"\r", "\r\nERROR\r\n"},  // a bare quote breaks the line
  };
  for (const Case& c : cases) EXPECT_EQ(Say(c.line), c.reply) << "row: " << c.line;
}

TEST_F(SimPhonebook, FixedDiallingNumbersNeedPin2ToChange) {
  EXPECT_EQ(Say("AT+CPBS=\"FD\"\r"), kOk);
  EXPECT_EQ(Say("AT+CPBR=1\r"), Reply("+CPBR: 1,\"158\",129,\"Policia\"")) << "reading is free";
  EXPECT_EQ(Say("AT+CPBW=4,\"0905\",,\"X\"\r"), Cme("SIM PIN2 required"));
  EXPECT_EQ(Say("AT+CPIN?\r"), Reply("+CPIN: SIM PIN2"));
  EXPECT_EQ(Say("AT+CPIN=\"4321\"\r"), kOk);
  EXPECT_EQ(Say("AT+CPBW=4,\"0905\",,\"X\"\r"), kOk);
  EXPECT_EQ(Say("AT+CPBW=1\r"), kOk);
  EXPECT_EQ(Say("AT+CPBS?\r"), Reply("+CPBS: \"FD\",3,10"));
}

TEST_F(SimPhonebook, LockedSimServesNoPhonebook) {
  Scenario s = DefaultScenario();
  s.phone.sim.pin_enabled = true;
  Start(s);
  EXPECT_EQ(Say("AT+CPBR=1\r"), Cme("SIM PIN required"));
  EXPECT_EQ(Say("AT+CPBS=?\r").find("+CPBS: (\"FD\""), 2u) << "the test form still answers";
}

// The hex lines of an AT^SBNR reply put together, and how many segment headers came.
struct ReadBack {
  std::string bytes;
  int headers = 0;
  bool ok = false;
};

ReadBack Reassemble(const std::string& reply, const std::string& header_start) {
  ReadBack r;
  std::size_t pos = 0;
  bool data_next = false;
  while (pos < reply.size()) {
    std::size_t end = reply.find("\r\n", pos);
    if (end == std::string::npos) end = reply.size();
    const std::string line = reply.substr(pos, end - pos);
    pos = end + 2;
    if (line.empty()) continue;
    if (line == "OK") {
      r.ok = true;
    } else if (line.rfind(header_start, 0) == 0) {
      ++r.headers;
      data_next = true;
    } else if (data_next) {
      for (std::size_t i = 0; i + 1 < line.size(); i += 2) {
        r.bytes.push_back(static_cast<char>(std::stoi(line.substr(i, 2), nullptr, 16)));
      }
      data_next = false;
    }
  }
  return r;
}

std::string Hex(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : bytes) {
    out.push_back(kDigits[static_cast<unsigned char>(ch) >> 4]);
    out.push_back(kDigits[static_cast<unsigned char>(ch) & 15]);
  }
  return out;
}

TEST_F(SimPhonebook, ObjectsComeInSegmentsOf176BytesAndEmptySlotsAnswerOkAlone) {
  EXPECT_EQ(Say("AT^SBNR=?\r"),
            Reply("^SBNR: (\"bmp\",(0-3)),(\"mid\",(0-9)),(\"vcs\",(1-50)),(\"vcf\",(1-200))"));
  const std::string reply = Say("AT^SBNR=\"VCS\",1\r");
  EXPECT_EQ(reply.rfind("\r\n^SBNR: \"vcs\",1,1,2\r\n", 0), 0u) << reply;
  const ReadBack back = Reassemble(reply, "^SBNR: \"vcs\",1,");
  EXPECT_TRUE(back.ok);
  EXPECT_EQ(back.headers, 2);
  EXPECT_EQ(back.bytes, SampleCalendarTexts()[0]);
  EXPECT_EQ(Say("AT^SBNR=\"bmp\",1\r"), kOk);
  EXPECT_EQ(Say("AT^SBNR=\"bmp\",4\r"), Cme("invalid index"));
  EXPECT_EQ(Say("AT^SBNR=\"gif\",1\r"), Cme("operation not supported"));
}

TEST_F(SimPhonebook, ObjectsWrittenInOrderedSegmentsReadBackWhole) {
  const std::string first(119, 'a');
  const std::string second = "BEGIN:VCARD\r\nEND:VCARD\r\n";
  EXPECT_EQ(Say("AT^SBNW=\"vcf\",9,1,2\r"), "\r\n> ");
  EXPECT_EQ(Say(Hex(first) + "\x1A"), kOk);
  EXPECT_EQ(Say("AT^SBNW=\"vcf\",9,2,2\r"), "\r\n> ");
  EXPECT_EQ(Say(Hex(second) + "\x1A"), kOk);
  EXPECT_EQ(Reassemble(Say("AT^SBNR=\"vcf\",9\r"), "^SBNR: \"vcf\",9,").bytes, first + second);

  EXPECT_EQ(Say("AT^SBNW=\"vcf\",9,2,2\r"), Cme("operation not allowed")) << "segment 1 first";
  EXPECT_EQ(Say("AT^SBNW=\"vcf\",9,1,1\r"), "\r\n> ");
  EXPECT_EQ(Say("4G4G\x1A"), Cme("INV CHAR IN TEXT"));
  EXPECT_EQ(Reassemble(Say("AT^SBNR=\"vcf\",9\r"), "^SBNR: \"vcf\",9,").bytes, first + second)
      << "refused data leaves the object as it was";
  EXPECT_EQ(Say("AT^SBNW=\"vcf\",9,0\r"), kOk);
  EXPECT_EQ(Say("AT^SBNR=\"vcf\",9\r"), kOk);
  EXPECT_EQ(Say("AT^SBNW=\"vcf\",9,0\r"), kOk) << "erasing an empty slot is no error";
}

TEST(SimContents, DefaultObjectsAreWellFormedAndSpanSeveralSegments) {
  const ObjectStore store = DefaultObjects();
  int kinds_seen = 0;
  for (const char* kind : {"bmp", "mid", "vcs", "vcf"}) {
    bool segmented = false;
    for (const BinaryObject& o : store.stored) {
      segmented = segmented || (o.kind == kind && o.bytes.size() > 176);
    }
    EXPECT_TRUE(segmented) << kind << " has an object of several segments";
    kinds_seen += segmented;
  }
  EXPECT_EQ(kinds_seen, 4);
  EXPECT_EQ(ValidateObjects(store), "");
  EXPECT_EQ(ValidatePhonebooks(DefaultPhonebooks()), "");

  const auto u32 = [](const std::string& b, std::size_t at, bool big) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const auto byte = static_cast<unsigned char>(b[at + (big ? i : 3 - i)]);
      v = v << 8 | byte;
    }
    return v;
  };
  const std::string bmp = MakeLogoBitmap(72, 28, 0);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_EQ(u32(bmp, 2, false), bmp.size());
  EXPECT_EQ(bmp.size(), 62u + 12u * 28u) << "rows of 72 pixels pad to 12 bytes";
  const std::string midi = MakeMelodyMidi({{60, 96}, {64, 200}}, 0, 120);
  EXPECT_EQ(midi.substr(0, 4), "MThd");
  EXPECT_EQ(midi.substr(14, 4), "MTrk");
  EXPECT_EQ(u32(midi, 18, true), midi.size() - 22);
  EXPECT_EQ(midi.substr(midi.size() - 3), std::string("\xFF\x2F\x00", 3));
  EXPECT_NE(midi.find(std::string("\x81\x48\x80\x40", 4)), std::string::npos)
      << "200 ticks go as the two-byte delta 81 48";
}

TEST(SimContents, ScenarioFilesAreCheckedForPositionsAndSlots) {
  struct Case {
    const char* name;
    const char* json;
    const char* problem;
  };
  const Case cases[] = {
      {"position beyond total",
       R"({"phonebooks": [{"code": "SM", "total": 5, "entries": [{"index": 6, "number": "1"}]}]})",
       "phonebooks[0].entries[0].index"},
      {"storage twice", R"({"phonebooks": [{"code": "SM"}, {"code": "sm"}]})",
       "phonebooks[1].code"},
      {"slot outside the range",
       R"({"objects": {"kinds": [{"kind": "bmp", "lowest": 0, "highest": 3}],
                      "stored": [{"kind": "bmp", "index": 4, "hex": "00"}]}})",
       "objects.stored[0].index"},
      {"odd hex",
       R"({"objects": {"kinds": [{"kind": "bmp", "lowest": 0, "highest": 3}],
                      "stored": [{"kind": "bmp", "index": 1, "hex": "0"}]}})",
       "objects.stored[0].hex"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseScenario(c.json, &error).has_value()) << "row: " << c.name;
    EXPECT_NE(error.find(c.problem), std::string::npos) << "row: " << c.name << ": " << error;
  }
}

}  // namespace
}  // namespace phonesim
