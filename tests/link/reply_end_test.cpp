#include "link/reply_end.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tavoli {
namespace {

TEST(ReplyEnd, TailIsTheLastThirtyBytes) {
  EXPECT_EQ(TailOf("\r\nOK\r\n"), "\r\nOK\r\n");
  const std::string long_reply = "\r\n+CPBR: 1,\"+421905123456\",145,\"Jano\"\r\n\r\nOK\r\n";
  EXPECT_EQ(TailOf(long_reply), long_reply.substr(long_reply.size() - 30));
}

TEST(ReplyEnd, FinalOkAndErrorTests) {
  struct Case {
    const char* name;
    std::string store;
    std::optional<bool> final_ok;  // nullopt: LastOk stays untouched
    bool error;
  };
  const Case cases[] = {
      {"plain OK", "\r\nOK\r\n", true, false},
      {"OK after data", "\r\n+CSQ: 17,99\r\n\r\nOK\r\n", true, false},
      {"bare OK without leading CR LF", "OK\r\n", true, false},
      {"data line ending in OK is data", "\r\n+COPS: 0,0,BOOK\r\n", false, false},
      {"ATI answer stopped after NOTEBOOK", "\r\nSIEMENS\r\nNOTEBOOK\r\n", false, false},
      {"ATI answer complete", "\r\nSIEMENS\r\nNOTEBOOK\r\nC35i\r\n\r\nOK\r\n", true, false},
      {"OK after a bare LF", "x\nOK\r\n", true, false},
      {"a long tail cut right before OK's line", std::string(40, 'x') + "\r\nOK\r\n", true, false},
      {"a long data line ending in OK", std::string(40, 'x') + "OK\r\n", false, false},
      {"data line so far", "\r\n+CSQ: 17,99\r\n", false, false},
      {"no CR LF yet", "\r\nOK\r", std::nullopt, false},
      {"too short", "K\r\n", std::nullopt, false},
      {"empty", "", std::nullopt, false},
      {"plain ERROR", "\r\nERROR\r\n", false, true},
      {"ERROR not finished", "\r\nERROR\r", std::nullopt, false},
      {"short CME error", "\r\n+CME ERROR: 10\r\n", false, true},
      {"CME error with text", "\r\n+CME ERROR: SIM PIN required\r\n", false, true},
      {"verbose CME error longer than the tail", "\r\n+CME ERROR: operation not supported\r\n",
       false, true},
      {"verbose CMS error longer than the tail",
       "\r\n+CMGS: 0\r\n\r\n+CMS ERROR: invalid PDU mode parameter\r\n", false, true},
      {"a name that holds ERROR is data", "\r\n+CPBR: 1,\"1\",129,\"MY ERROR\"\r\n", false, false},
      {"ERROR as a whole line of data so far", "\r\n+CPBR: 1,\"1\",129,\"x\"\r\nERROR x\r\n", false,
       false},
      {"a blank line after the error", "\r\n+CME ERROR: 10\r\n\r\n", false, true},
      {"error with echo in front", "AT+CPBW=1\r\r\nERROR\r\n", false, true},
      {"only line ends", "\r\n\r\n", false, false},
      {"long CME error still arriving", "\r\n+CME ERROR: operation not suppor", std::nullopt,
       false},
      {"long data line", "\r\n+CPBR: 1,\"1\",129,\"a very long name here x\"\r\n", false, false},
      // Captured from phones of the C35i class.
      {"captured echo before the reply", "AT+CSQ\r\r\n+CSQ: 17,99\r\n\r\nOK\r\n", true, false},
      {"captured busy phone in capitals", "\r\n+CME ERROR: PHONE BUSY\r\n", false, true},
      {"captured unusable data", "\r\n+CME ERROR: INV CHAR IN TEXT\r\n", false, true},
      {"captured PUK2 wanted in words", "\r\n+CME ERROR: SIM PUK2 required\r\n", false, true},
      {"captured empty object slot of some models", "\r\n+CME ERROR: 100\r\n", false, true},
      {"captured numeric CMS error", "\r\n+CMS ERROR: 321\r\n", false, true},
      {"captured AT+CMGW after the prompt", "\r\n+CMGW: 3\r\n\r\nOK\r\n", true, false},
      {"captured AT^SMSO", "\r\n^SMSO: MS OFF\r\n\r\nOK\r\n", true, false},
      {"captured AT+CPBS=? still arriving",
       "\r\n+CPBS: (\"FD\",\"SM\",\"ON\",\"ME\",\"LD\",\"MC\",\"RC\")\r\n", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FinalOk(TailOf(c.store)), c.final_ok) << "row: " << c.name;
    EXPECT_EQ(IsErrorReply(c.store), c.error) << "row: " << c.name;
  }
}

TEST(ReplyEnd, LastCompleteLine) {
  EXPECT_EQ(LastCompleteLine("\r\n+CSQ: 1,2\r\n\r\nOK\r\n"), "OK");
  EXPECT_EQ(LastCompleteLine("ERROR\r\n"), "ERROR");
  EXPECT_EQ(LastCompleteLine("\r\nOK\r\n\r\n"), "");
  EXPECT_EQ(LastCompleteLine("\r\nOK"), "");
}

TEST(ReplyEnd, NoiseAfterTheFinalResultIsNoPartOfTheReply) {
  struct Case {
    const char* name;
    std::string store;
    std::string reply;  // what ReplyLength keeps of it
  };
  const Case cases[] = {
      {"complete reply", "\r\nOK\r\n", "\r\nOK\r\n"},
      {"noise after OK", "\r\nOK\r\n\xFF\x7F", "\r\nOK\r\n"},
      {"noise after an error", std::string("\r\n+CME ERROR: operation not supported\r\n\x00", 40),
       "\r\n+CME ERROR: operation not supported\r\n"},
      {"OK still arriving", "\r\n+CSQ: 1,2\r\n\r\nO", "\r\n+CSQ: 1,2\r\n\r\nO"},
      {"the next line after a data line", "\r\n+CPBR: 1\r\n+CPB", "\r\n+CPBR: 1\r\n+CPB"},
      {"a data line ending in OK is not enough", "\r\nBOOK\r\nxy", "\r\nBOOK\r\nxy"},
      {"a code after OK still arriving is the stream's next line", "\r\nOK\r\n\r\nRI",
       "\r\nOK\r\n"},
      {"blank lines after an error", "\r\nERROR\r\n\r\n", "\r\nERROR\r\n"},
      {"LF without CR", "\nOK\nxy", "\nOK\nxy"},
      {"nothing", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.store.substr(0, ReplyLength(c.store)), c.reply) << "row: " << c.name;
  }
}

TEST(ReplyEnd, PromptSeen) {
  EXPECT_TRUE(IsPromptSeen("\r\n> ", "> "));
  EXPECT_FALSE(IsPromptSeen("\r\n>", "> "));
  EXPECT_FALSE(IsPromptSeen("\r\n> ", ""));
  // Captured: the four bytes 0D 0A 3E 20 after AT+CMGW=<len>, echo in front.
  EXPECT_TRUE(IsPromptSeen("AT+CMGW=19\r\r\n> ", "> "));
}

}  // namespace
}  // namespace tavoli
