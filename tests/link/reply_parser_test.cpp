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
