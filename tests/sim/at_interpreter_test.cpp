#include "sim/at_interpreter.h"

#include <gtest/gtest.h>

#include "phone_bench.h"
#include "sim/pin_commands.h"

namespace phonesim {
namespace {

TEST(Echo, OnAfterPowerOnAndAtzUntilAte0) {
  Phone phone(DefaultScenario());
  EXPECT_EQ(Say(phone, "AT\r"), "AT\r\r\nOK\r\n");
  EXPECT_EQ(Say(phone, "ATE0\r"), "ATE0\r\r\nOK\r\n") << "echoed before it takes effect";
  EXPECT_EQ(Say(phone, "AT\r"), "\r\nOK\r\n");
  EXPECT_EQ(Say(phone, "ATZ\r"), "\r\nOK\r\n");
  EXPECT_EQ(Say(phone, "AT\r"), "AT\r\r\nOK\r\n") << "ATZ turns echo back on";
  EXPECT_EQ(Say(phone, "ATE0\r"), "ATE0\r\r\nOK\r\n");
  EXPECT_EQ(Say(phone, "ATE1\r"), "\r\nOK\r\n");
  EXPECT_EQ(Say(phone, "AT\r"), "AT\r\r\nOK\r\n");
}

TEST(Echo, ComesByteByByteAsTyped) {
  Phone phone(DefaultScenario());
  EXPECT_EQ(Say(phone, "AT+C", 0), "AT+C");
  EXPECT_EQ(Say(phone, "GMI\r", 5), "GMI\r\r\nSIEMENS\r\n\r\nOK\r\n");
}

TEST(LineEnds, CrLfAndLfAndStrayLf) {
  struct Case {
    const char* name;
    const char* input;
    const char* reply;
  } cases[] = {
      {"CR", "AT\r", "\r\nOK\r\n"},
      {"CR LF is one line", "AT\r\n", "\r\nOK\r\n"},
      {"LF alone ends a line", "AT\n", "\r\nOK\r\n"},
      {"stray LFs", "\n\nAT\r", "\r\nOK\r\n"},
      {"empty lines", "\r\r", ""},
      {"two lines", "AT\rAT+CGMM\r", "\r\nOK\r\n\r\nC35i\r\n\r\nOK\r\n"},
      {"backspace", "AT+CGMX\bI\r", "\r\nSIEMENS\r\n\r\nOK\r\n"},
      {"lower case", "at+cgmi\r", "\r\nSIEMENS\r\n\r\nOK\r\n"},
      {"noise before AT",
       "\xFF\x01"
       "AT\r",
       "\r\nOK\r\n"},
      {"not a command at all", "hello\r", ""},
  };
  for (const Case& c : cases) {
    Phone phone(DefaultScenario());
    Say(phone, "ATE0\r");
    EXPECT_EQ(Say(phone, c.input), c.reply) << "row: " << c.name;
  }
}

TEST(LineEnds, TooLongALineIsAnError) {
  Phone phone(DefaultScenario());
  Say(phone, "ATE0\r");
  EXPECT_EQ(Say(phone, "AT+CGMI" + std::string(2000, ';') + "\r"), "\r\nERROR\r\n");
  EXPECT_EQ(Say(phone, "AT\r"), "\r\nOK\r\n") << "the next line starts afresh";
}

TEST(ResultCodes, NumericAndQuiet) {
  Phone phone(DefaultScenario());
  Say(phone, "ATE0\r");
  EXPECT_EQ(Say(phone, "ATV0\r"), "0\r");
  EXPECT_EQ(Say(phone, "AT+CGMI\r"), "SIEMENS\r\n0\r");
  EXPECT_EQ(Say(phone, "AT+NONE\r"), "4\r");
  EXPECT_EQ(Say(phone, "ATV1\r"), "\r\nOK\r\n");
  EXPECT_EQ(Say(phone, "ATQ1\r"), "");
  EXPECT_EQ(Say(phone, "AT+CGMM\r"), "\r\nC35i\r\n");
  EXPECT_EQ(Say(phone, "ATQ0\r"), "\r\nOK\r\n");
  EXPECT_EQ(Say(phone, "ATV2\r"), "\r\nERROR\r\n");
}

// The refusal of a command that needs the SIM, in each AT+CMEE mode; an unknown command
// is a plain ERROR in every mode.
TEST(ResultCodes, CmeeModes) {
  Scenario locked = DefaultScenario();
  locked.phone.sim.pin_enabled = true;
  struct Case {
    const char* cmee;
    const char* refused;
  } cases[] = {
      {"AT+CMEE=0\r", "\r\nERROR\r\n"},
      {"AT+CMEE=1\r", "\r\n+CME ERROR: 11\r\n"},
      {"AT+CMEE=2\r", "\r\n+CME ERROR: SIM PIN required\r\n"},
  };
  for (const Case& c : cases) {
    Phone phone(locked);
    Say(phone, "ATE0\r");
    EXPECT_EQ(Say(phone, c.cmee), "\r\nOK\r\n") << "row: " << c.cmee;
    EXPECT_EQ(Say(phone, "AT+CIMI\r"), c.refused) << "row: " << c.cmee;
    EXPECT_EQ(Say(phone, "AT+WHAT\r"), "\r\nERROR\r\n") << "row: " << c.cmee;
  }
  Phone phone(locked);
  Say(phone, "ATE0\r");
  EXPECT_EQ(Say(phone, "AT+CMEE=3\r"), "\r\nERROR\r\n");
  EXPECT_EQ(Say(phone, "AT+CMEE?\r"), "\r\n+CMEE: 0\r\n\r\nOK\r\n");
  EXPECT_EQ(Say(phone, "AT+CMEE=?\r"), "\r\n+CMEE: (0-2)\r\n\r\nOK\r\n");
  EXPECT_EQ(Say(phone, "AT+CIMI=?\r"), "\r\nOK\r\n") << "test forms work while locked";
}

TEST(Commands, IdentityAndStatusReplies) {
  struct Case {
    const char* command;
    const char* reply;
  } cases[] = {
      {"AT+CGMI", "\r\nSIEMENS\r\n\r\nOK\r\n"},
      {"AT+CGMM", "\r\nC35i\r\n\r\nOK\r\n"},
      {"AT+CGMR", "\r\n52.00\r\n\r\nOK\r\n"},
      {"AT+CGSN", "\r\n350124001234560\r\n\r\nOK\r\n"},
      {"AT+GSN", "\r\n350124001234560\r\n\r\nOK\r\n"},
      {"AT+CIMI", "\r\n231021234567890\r\n\r\nOK\r\n"},
      {"AT^SCID", "\r\n^SCID: 89421020012345678901\r\n\r\nOK\r\n"},
      {"AT+CBC", "\r\n+CBC: 0,80\r\n\r\nOK\r\n"},
      {"AT+CSQ", "\r\n+CSQ: 17,99\r\n\r\nOK\r\n"},
      {"AT+CREG?", "\r\n+CREG: 0,1,\"0A1B\",\"3C4D\"\r\n\r\nOK\r\n"},
      {"AT+COPS?", "\r\n+COPS: 0,0,\"EUROTEL - SK\"\r\n\r\nOK\r\n"},
      {"AT+CPIN?", "\r\n+CPIN: READY\r\n\r\nOK\r\n"},
      {"AT^SMGL=?", "\r\n^SMGL: (0-4)\r\n\r\nOK\r\n"},
      {"ATI", "\r\nSIEMENS\r\nC35i\r\nREVISION 52.00\r\n\r\nOK\r\n"},
      {"AT+CGMI=?", "\r\nOK\r\n"},
      {"AT+CGMI?", "\r\nERROR\r\n"},
      {"AT+CSQ=1", "\r\nERROR\r\n"},
      {"AT+CGMI;+CGMM", "\r\nSIEMENS\r\n\r\nC35i\r\n\r\nOK\r\n"},
      // The first failing command ends the line: what follows does not run.
      {"AT+CGMI;+NONE;+CGMM", "\r\nSIEMENS\r\n\r\nERROR\r\n"},
      {"AT+CPIN=\"1234", "\r\nERROR\r\n"},
  };
  for (const Case& c : cases) {
    Phone phone(DefaultScenario());
    Say(phone, "ATE0\r");
    EXPECT_EQ(Say(phone, std::string(c.command) + "\r"), c.reply) << "row: " << c.command;
  }
}

TEST(Commands, OperatorFormats) {
  Phone phone(DefaultScenario());
  Say(phone, "ATE0\r");
  EXPECT_EQ(Say(phone, "AT+COPS=3,2\r"), "\r\nOK\r\n");
  EXPECT_EQ(Say(phone, "AT+COPS?\r"), "\r\n+COPS: 0,2,\"23102\"\r\n\r\nOK\r\n");
  EXPECT_EQ(Say(phone, "AT+COPS=3,1\r"), "\r\nOK\r\n");
  EXPECT_EQ(Say(phone, "AT+COPS?\r"), "\r\n+COPS: 0,1,\"ET-SK\"\r\n\r\nOK\r\n");
  Scenario lost = DefaultScenario();
  lost.phone.network.registration = 2;
  Phone searching(lost);
  Say(searching, "ATE0\r");
  EXPECT_EQ(Say(searching, "AT+COPS?\r"), "\r\n+COPS: 0\r\n\r\nOK\r\n");
  EXPECT_EQ(Say(searching, "AT+CREG?\r"), "\r\n+CREG: 0,2\r\n\r\nOK\r\n");
}

TEST(MakerCommands, OffAnswersErrorForEveryCaretCommand) {
  Scenario s = DefaultScenario();
  s.faults.maker_commands = false;
  Phone phone(s);
  Say(phone, "ATE0\r");
  Say(phone, "AT+CMEE=2\r");
  EXPECT_EQ(Say(phone, "AT^SMGL=?\r"), "\r\nERROR\r\n");
  EXPECT_EQ(Say(phone, "AT^SCID\r"), "\r\nERROR\r\n");
  EXPECT_EQ(Say(phone, "AT+CGMI\r"), "\r\nSIEMENS\r\n\r\nOK\r\n");
}

TEST(Registration, ReportModesAndCellMoves) {
  Scenario s = DefaultScenario();
  s.phone.network.moves.push_back({{.after_command = 4}, 1, "0A1C", "4D21"});  // new cell
  s.phone.network.moves.push_back({{.after_command = 5}, 1, "0A1C", "4D21"});  // no change
  s.phone.network.moves.push_back({{.after_command = 6}, 2, "", ""});          // lost
  s.phone.network.moves.push_back({{.after_command = 7}, 5, "", "4D22"});      // roaming
  struct Case {
    int mode;
    const char* after4;
    const char* after6;
    const char* after7;
    const char* read;
  } cases[] = {
      {0, "", "", "", "+CREG: 0,5,\"0A1C\",\"4D22\""},
      {1, "", "\r\n+CREG: 2\r\n", "\r\n+CREG: 5\r\n", "+CREG: 1,5,\"0A1C\",\"4D22\""},
      {2, "\r\n+CREG: 1,\"0A1C\",\"4D21\"\r\n", "\r\n+CREG: 2\r\n",
       "\r\n+CREG: 5,\"0A1C\",\"4D22\"\r\n", "+CREG: 2,5,\"0A1C\",\"4D22\""},
  };
  for (const Case& c : cases) {
    Phone phone(s);
    Say(phone, "ATE0\r");                                                             // 1
    EXPECT_EQ(Say(phone, "AT+CREG=" + std::to_string(c.mode) + "\r"), "\r\nOK\r\n");  // 2
    Say(phone, "AT\r");                                                               // 3
    EXPECT_EQ(Say(phone, "AT\r"), std::string("\r\nOK\r\n") + c.after4) << c.mode;    // 4
    EXPECT_EQ(Say(phone, "AT\r"), "\r\nOK\r\n") << c.mode;                            // 5
    EXPECT_EQ(Say(phone, "AT\r"), std::string("\r\nOK\r\n") + c.after6) << c.mode;    // 6
    EXPECT_EQ(Say(phone, "AT\r"), std::string("\r\nOK\r\n") + c.after7) << c.mode;    // 7
    EXPECT_EQ(Say(phone, "AT+CREG?\r"), std::string("\r\n") + c.read + "\r\n\r\nOK\r\n") << c.mode;
  }
}

TEST(Registration, ModeOutOfRange) {
  Phone phone(DefaultScenario());
  Say(phone, "ATE0\r");
  EXPECT_EQ(Say(phone, "AT+CREG=3\r"), "\r\nERROR\r\n");
  EXPECT_EQ(Say(phone, "AT+CREG=\r"), "\r\nOK\r\n");
  EXPECT_EQ(Say(phone, "AT+CREG=?\r"), "\r\n+CREG: (0-2)\r\n\r\nOK\r\n");
}

// A family's command that asks for data after "> ", as the message and object families do.
void AddPromptCommand(CommandTable& table) {
  table.Add("+TDATA", [](const AtCommand&, PhoneState&, ReplyWriter& reply) {
    reply.Prompt([](std::string_view data, PhoneState&, ReplyWriter& r) {
      if (data.find('!') != std::string_view::npos) return r.Error(kInvalidTextChars);
      r.Line("+TDATA: " + std::to_string(data.size()) + "," + std::string(data));
      r.Ok();
    });
  });
}

TEST(Prompt, CollectsDataUntilCtrlZ) {
  PhoneBench bench(DefaultScenario(), AddPromptCommand);
  bench.Say("ATE0\r");
  EXPECT_EQ(bench.Say("AT+TDATA=1\r"), "\r\n> ");
  EXPECT_EQ(bench.Say("\r0102"), "") << "no echo with ATE0";
  EXPECT_EQ(bench.Say("AB\x1A"), "\r\n+TDATA: 7,\r0102AB\r\n\r\nOK\r\n");
  EXPECT_EQ(bench.Say("AT\r"), "\r\nOK\r\n") << "back to commands";
}

TEST(Prompt, EscCancelsAndHandlerErrorsShow) {
  PhoneBench bench(DefaultScenario(), AddPromptCommand);
  bench.Say("ATE0\r");
  bench.Say("AT+CMEE=2\r");
  bench.Say("AT+TDATA\r");
  EXPECT_EQ(bench.Say("0102\x1B"), "\r\nOK\r\n");
  bench.Say("AT+TDATA\r");
  EXPECT_EQ(bench.Say("01!\x1A"), "\r\n+CME ERROR: invalid characters in text string\r\n");
}

TEST(Prompt, EchoesDataWhileEchoIsOn) {
  PhoneBench bench(DefaultScenario(), AddPromptCommand);
  EXPECT_EQ(bench.Say("AT+TDATA\r"), "AT+TDATA\r\r\n> ");
  EXPECT_EQ(bench.Say("0A\x1A"), "0A\r\n+TDATA: 2,0A\r\n\r\nOK\r\n");
}

TEST(Prompt, CommandsLaterOnTheLineDoNotRun) {
  PhoneBench bench(DefaultScenario(), AddPromptCommand);
  bench.Say("ATE0\r");
  EXPECT_EQ(bench.Say("AT+TDATA;+CGMI\r"), "\r\n> ");
  EXPECT_EQ(bench.Say("\x1A"), "\r\n+TDATA: 0,\r\n\r\nOK\r\n");
}

TEST(CommandTable, ObserversSeeEveryCommandBeforeItRuns) {
  std::vector<std::string> seen;
  PhoneBench bench(DefaultScenario(), [&seen](CommandTable& t) {
    t.Observe([&seen](const AtCommand& c, PhoneState&) { seen.push_back(c.name); });
  });
  bench.Say("ATE0V1;+CGMI;+NONE\r");
  EXPECT_EQ(seen, (std::vector<std::string>{"E", "V", "+CGMI", "+NONE"}));
}

}  // namespace
}  // namespace phonesim
