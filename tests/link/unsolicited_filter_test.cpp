#include "link/unsolicited_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace tavoli {
namespace {

// Feeds the chunks one by one, as the engine does, and returns what stays in the store. The
// store is exactly as long as its bytes, so a read past them trips the address sanitizer.
std::string Filtered(const std::vector<std::string>& chunks, bool creg_is_reply,
                     bool* damaged = nullptr) {
  UnsolicitedFilter filter;
  filter.Reset(creg_is_reply);
  std::string kept;
  for (const std::string& chunk : chunks) {
    const std::string bytes = kept + chunk;
    auto store = std::make_unique<char[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), store.get());
    kept.assign(store.get(), filter.Apply(store.get(), bytes.size()));
  }
  if (damaged != nullptr) *damaged = filter.damaged();
  return kept;
}

TEST(UnsolicitedFilter, CutsUnsolicitedLinesOutOfReplies) {
  struct Case {
    const char* name;
    std::vector<std::string> chunks;
    bool creg_is_reply;
    std::string store;
  };
  const Case cases[] = {
      {"ring before the reply",
       {"\r\nRING\r\n", "\r\n+CSQ: 17,99\r\n\r\nOK\r\n"},
       false,
       "\r\n+CSQ: 17,99\r\n\r\nOK\r\n"},
      {"cell change between entry and OK",
       {"\r\n+CPBR: 7,\"0905\",129,\"Jano\"\r\n\r\n+CREG: 1,\"0FA3\",\"1B2C\"\r\n\r\nOK\r\n"},
       false,
       "\r\n+CPBR: 7,\"0905\",129,\"Jano\"\r\n\r\nOK\r\n"},
      {"code right after OK keeps OK last", {"\r\nOK\r\n\r\nRING\r\n"}, false, "\r\nOK\r\n"},
      {"code split across chunks",
       {"\r\n+CSQ: 1,2\r\n\r\n+CM", "TI: \"SM\",3\r", "\n\r\nOK\r\n"},
       false,
       "\r\n+CSQ: 1,2\r\n\r\nOK\r\n"},
      {"code without its own blank line keeps the line before intact",
       {"\r\n+CSQ: 1,2\r\n^SMGO: 2\r\n"},
       false,
       "\r\n+CSQ: 1,2\r\n"},
      {"status report index and ring in a row",
       {"\r\n+CDSI: \"SM\",1\r\n\r\nRING\r\n\r\nOK\r\n"},
       false,
       "\r\nOK\r\n"},
      {"broadcast header and its data line",
       {"\r\n+CBM: 88\r\n", "0011AABB\r\n\r\nOK\r\n"},
       false,
       "\r\nOK\r\n"},
      {"+CREG is the answer to AT+CREG?",
       {"\r\n+CREG: 2,1,\"0A1B\",\"3C4D\"\r\n\r\nOK\r\n"},
       true,
       "\r\n+CREG: 2,1,\"0A1B\",\"3C4D\"\r\n\r\nOK\r\n"},
      {"incomplete code waits for its LF", {"\r\nRIN"}, false, "\r\nRIN"},
      {"a name RING inside an entry is data",
       {"\r\n+CPBR: 1,\"1\",129,\"RING\"\r\n"},
       false,
       "\r\n+CPBR: 1,\"1\",129,\"RING\"\r\n"},
      {"echo of the command is left alone",
       {"AT+CSQ\r\r\n+CSQ: 1,2\r\n"},
       false,
       "AT+CSQ\r\r\n+CSQ: 1,2\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Filtered(c.chunks, c.creg_is_reply), c.store) << "row: " << c.name;
  }
}

TEST(UnsolicitedFilter, CutsLineNoiseAndTellsWhenItWasInsideData) {
  using std::string_literals::operator""s;
  struct Case {
    const char* name;
    std::vector<std::string> chunks;
    bool creg_is_reply;
    std::string store;
    bool damaged;
  };
  const Case cases[] = {
      {"noise in front of the reply",
       {"\xFF\x00\x7F\x13"s, "\r\n+CSQ: 17,99\r\n\r\nOK\r\n"},
       false,
       "\r\n+CSQ: 17,99\r\n\r\nOK\r\n",
       false},
      {"noise on a line of its own after OK",
       {"\r\nOK\r\n\r\n\x00\xFE\r\n"s},
       false,
       "\r\nOK\r\n",
       false},
      {"noise in front of a code", {"\xF8\r\nRING\r\n\r\nOK\r\n"}, false, "\r\nOK\r\n", false},
      {"noise inside a line of data",
       {"\r\n+CPBR: 1,\"09\x00"
        "05\",129,\"Jano\"\r\n\r\nOK\r\n"s},
       false,
       "\r\n+CPBR: 1,\"0905\",129,\"Jano\"\r\n\r\nOK\r\n",
       true},
      {"GSM letters and escapes are data",
       {"\r\n+CPBR: 1,\"0905\",129,\"M{siar \x7F \\00\"\r\n"},
       false,
       "\r\n+CPBR: 1,\"0905\",129,\"M{siar \x7F \\00\"\r\n",
       false},
      {"a cell report while AT+CREG? runs",
       {"\r\n+CREG: 1,\"0A1C\",\"4D21\"\r\n\r\n+CREG: 5\r\n\r\n+CREG: 2,1,\"0A1B\",\"3C4D\"\r\n"},
       true,
       "\r\n+CREG: 2,1,\"0A1B\",\"3C4D\"\r\n",
       false},
      {"the answer to AT+CREG? without a cell",
       {"\r\n+CREG: 2,0\r\n"},
       true,
       "\r\n+CREG: 2,0\r\n",
       false},
  };
  for (const Case& c : cases) {
    bool damaged = false;
    EXPECT_EQ(Filtered(c.chunks, c.creg_is_reply, &damaged), c.store) << "row: " << c.name;
    EXPECT_EQ(damaged, c.damaged) << "row: " << c.name;
  }
}

}  // namespace
}  // namespace tavoli
