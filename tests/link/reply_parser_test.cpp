#include "link/reply_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavoli {
namespace {

TEST(FirstReplyLine, DropsThePrefixOfFourAndFiveLetters) {
  struct Case {
    const char* name;
    std::string store;
    std::string line;
  };
  const Case cases[] = {
      {"four-letter prefix", "\r\n+CSQ: 17,99\r\n\r\nOK\r\n", "17,99"},
      {"five-letter prefix", "\r\n+CPBS: \"SM\",12,250\r\n\r\nOK\r\n", "\"SM\",12,250"},
      {"maker prefix", "\r\n^SCID: 89421012\r\n\r\nOK\r\n", "89421012"},
      {"no blank after the colon", "\r\n+CSQ:17,99\r\n", "17,99"},
      {"error keeps its prefix", "\r\n+CME ERROR: 10\r\n", "+CME ERROR: 10"},
      {"plain line", "\r\nSIEMENS\r\n\r\nOK\r\n", "SIEMENS"},
      {"only OK", "\r\nOK\r\n", "OK"},
      {"no CR at the end", "\r\n+CSQ: 17", "17"},
      {"only line ends", "\r\n\r\n", ""},
      {"empty", "", ""},
      {"short plus line", "\r\n+C", "+C"},
      // Captured from phones of the C35i class.
      {"captured AT+CGMM", "\r\nC35i\r\n\r\nOK\r\n", "C35i"},
      {"captured AT+CBC", "\r\n+CBC: 0,80\r\n\r\nOK\r\n", "0,80"},
      {"captured AT+CREG? with LAC and CI", "\r\n+CREG: 2,1,\"0A1B\",\"3C4D\"\r\n\r\nOK\r\n",
       "2,1,\"0A1B\",\"3C4D\""},
      {"captured AT+COPS?", "\r\n+COPS: 0,0,\"EUROTEL - CZ\"\r\n\r\nOK\r\n",
       "0,0,\"EUROTEL - CZ\""},
      {"captured AT+CPIN? asking for the PIN", "\r\n+CPIN: SIM PIN\r\n\r\nOK\r\n", "SIM PIN"},
      {"captured AT+CCLK?", "\r\n+CCLK: \"04/03/05,09:07:03\"\r\n\r\nOK\r\n",
       "\"04/03/05,09:07:03\""},
      {"captured AT+CSCA?", "\r\n+CSCA: \"+421903333000\",145\r\n\r\nOK\r\n",
       "\"+421903333000\",145"},
      {"captured AT^SMSO", "\r\n^SMSO: MS OFF\r\n\r\nOK\r\n", "MS OFF"},
      {"captured AT^SRTC?", "\r\n^SRTC: 3,4,0\r\n\r\nOK\r\n", "3,4,0"},
      {"captured CME error in words", "\r\n+CME ERROR: SIM PIN2 required\r\n",
       "+CME ERROR: SIM PIN2 required"},
  };
  for (const Case& c : cases) EXPECT_EQ(FirstReplyLine(c.store), c.line) << "row: " << c.name;
}

TEST(FirstReplyLine, IsCutAt255) {
  const std::string store = "\r\n" + std::string(300, 'x') + "\r\n";
  EXPECT_EQ(FirstReplyLine(store).size(), 255u);
}

std::vector<std::string> AllLines(std::string_view store) {
  std::vector<std::string> lines;
  for (int pos = 0;;) {
    const std::string_view line = NextLine(store, pos);
    if (line.empty()) return lines;
    lines.emplace_back(line);
  }
}

TEST(NextLine, WalksTheReply) {
  struct Case {
    const char* name;
    std::string store;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"entries then OK",
       "\r\n+CPBR: 1,\"0905\",129,\"Jano\"\r\n+CPBR: 2,\"0907\",129,\"Fero\"\r\n\r\nOK\r\n",
       {"1,\"0905\",129,\"Jano\"", "2,\"0907\",129,\"Fero\"", "OK"}},
      {"maker prefix of five",
       "\r\n^SBNR: \"vcs\",3,1,1\r\n4245\r\n\r\nOK\r\n",
       {"\"vcs\",3,1,1", "4245", "OK"}},
      {"other makers write no blank after the colon", "\r\n+CMGL:1,0,,26\r\n", {"1,0,,26"}},
      {"a line needs a byte after it", "\r\nOK\r", {}},
      {"last line without terminator is not given", "\r\nSIEMENS\r\nC35", {"SIEMENS"}},
      {"empty", "", {}},
      // Captured from phones of the C35i class.
      {"captured AT+CMGL=4, one message",
       "\r\n+CMGL: 1,1,,26\r\n07912491300333F0040B912491500321F300004030500970800008C8329BFD06\r\n"
       "\r\nOK\r\n",
       {"1,1,,26", "07912491300333F0040B912491500321F300004030500970800008C8329BFD06", "OK"}},
      {"captured AT+COPN",
       "\r\n+COPN: \"23001\",\"CZ PAEGAS\"\r\n+COPN: \"23002\",\"EUROTEL - CZ\"\r\n\r\nOK\r\n",
       {"\"23001\",\"CZ PAEGAS\"", "\"23002\",\"EUROTEL - CZ\"", "OK"}},
      {"captured AT^SBNR, two segments",
       "\r\n^SBNR: \"vcs\",3,1,2\r\n424547494E\r\n^SBNR: \"vcs\",3,2,2\r\n0D0A\r\n\r\nOK\r\n",
       {"\"vcs\",3,1,2", "424547494E", "\"vcs\",3,2,2", "0D0A", "OK"}},
      {"captured AT^SPLR=1,30",
       "\r\n^SPLR: 1,\"23101\"\r\n^SPLR: 2,\"23102\"\r\n\r\nOK\r\n",
       {"1,\"23101\"", "2,\"23102\"", "OK"}},
      {"captured empty phonebook position", "\r\nOK\r\n", {"OK"}},
  };
  for (const Case& c : cases) EXPECT_EQ(AllLines(c.store), c.lines) << "row: " << c.name;
}

TEST(NextLine, PositionLandsAfterTheTerminator) {
  const std::string store = "\r\nab\r\ncd\r\n";
  int pos = 0;
  EXPECT_EQ(NextLine(store, pos), "ab");
  EXPECT_EQ(pos, 5);  // the CR of "ab" is at 4
  EXPECT_EQ(NextLine(store, pos), "cd");
  EXPECT_EQ(NextLine(store, pos), "");
  EXPECT_EQ(NextLine(store, pos), "");
}

TEST(NextGroup, GivesEachParenthesisedGroup) {
  struct Case {
    const char* name;
    std::string store;
    std::vector<std::string> groups;
  };
  const Case cases[] = {
      {"phonebook ranges", "\r\n+CPBR: (1-250),(20),(14)\r\n\r\nOK\r\n", {"1-250", "20", "14"}},
      {"nested groups",
       "^SBNR: (\"bmp\",(0-3)),(\"mid\",(0-9))\r\n",
       {"\"bmp\",(0-3)", "\"mid\",(0-9)"}},
      {"storages", "+CPBS: (\"FD\",\"SM\")\r\n", {"\"FD\",\"SM\""}},
      {"unclosed group runs to the end", "(1-5", {"1-5"}},
      {"no group", "\r\nOK\r\n", {}},
      {"opening bracket last", "abc(", {}},
      // Captured from phones of the C35i class.
      {"captured AT+COPS=? with an empty group between",
       "\r\n+COPS: (2,\"EUROTEL - CZ\",,\"23002\"),(1,\"PAEGAS-CZ\",,\"23001\"),,(0,1,3,4),(0,2)"
       "\r\n\r\nOK\r\n",
       {"2,\"EUROTEL - CZ\",,\"23002\"", "1,\"PAEGAS-CZ\",,\"23001\"", "0,1,3,4", "0,2"}},
      {"captured AT+CPMS=?",
       "\r\n+CPMS: (\"SM\",\"ME\"),(\"SM\",\"ME\"),(\"SM\",\"ME\")\r\n\r\nOK\r\n",
       {"\"SM\",\"ME\"", "\"SM\",\"ME\"", "\"SM\",\"ME\""}},
      {"captured AT+CPBR=?, lengths without brackets",
       "\r\n+CPBR: (1-250),20,14\r\n\r\nOK\r\n",
       {"1-250"}},
      {"captured AT^SRTC=?", "\r\n^SRTC: (1-42),(0-5)\r\n\r\nOK\r\n", {"1-42", "0-5"}},
      {"captured AT^SBNR=?",
       "\r\n^SBNR: "
       "(\"bmp\",(0-3)),(\"mid\",(0-9)),(\"vcs\",(1-50)),(\"vcf\",(1-200))\r\n\r\nOK\r\n",
       {"\"bmp\",(0-3)", "\"mid\",(0-9)", "\"vcs\",(1-50)", "\"vcf\",(1-200)"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> groups;
    for (int pos = 0;;) {
      const std::string_view g = NextGroup(c.store, pos);
      if (g.empty()) break;
      groups.emplace_back(g);
    }
    EXPECT_EQ(groups, c.groups) << "row: " << c.name;
  }
}

TEST(NextGroup, PositionSkipsTheSeparator) {
  const std::string store = "(1-250),(20)";
  int pos = 0;
  EXPECT_EQ(NextGroup(store, pos), "1-250");
  EXPECT_EQ(pos, 8);  // after the comma that follows ")"
}

}  // namespace
}  // namespace tavoli
