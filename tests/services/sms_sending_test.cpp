#include "services/sms_sending.h"

#include <gtest/gtest.h>

#include <string>

namespace tavoli {
namespace {

TEST(SmsSubmitCommandLine, ModesAndLength) {
  EXPECT_EQ(SmsSubmitCommandLine(SmsSendMode::kSend, 19), "AT+CMGS=19\r");
  EXPECT_EQ(SmsSubmitCommandLine(SmsSendMode::kStore, 19), "AT+CMGW=19\r");
  EXPECT_EQ(SmsSubmitCommandLine(SmsSendMode::kStore, 152), "AT+CMGW=152\r");
}

TEST(SmsPduPieces, PiecesOf202) {
  struct Case {
    std::size_t octets;
    std::vector<std::size_t> pieces;
  } cases[] = {
      {0, {}}, {1, {2}}, {100, {200}}, {101, {202}}, {102, {202, 2}}, {303, {202, 202, 202}},
  };
  for (const auto& c : cases) {
    std::string hex;
    for (std::size_t i = 0; i < c.octets; ++i) hex += "0123456789ABCDEF"[i % 16], hex += 'F';
    const auto pieces = SmsPduPieces(hex);
    std::vector<std::size_t> sizes;
    std::string rejoined;
    for (const auto& p : pieces) sizes.push_back(p.size()), rejoined += p;
    EXPECT_EQ(sizes, c.pieces) << "row: " << c.octets << " octets";
    EXPECT_EQ(rejoined, hex) << "row: " << c.octets << " octets";
  }
}

TEST(ServiceCentreFromReply, Table) {
  struct Case {
    const char* line;
    const char* number;
  } cases[] = {
      {"\"+421903333000\",145", "+421903333000"},
      {"\"0903333000\",129", "0903333000"},
      {"\"\",129", "129"},  // no number in the quotes: the type is what comes first
      {"", ""},
      {"ERROR", ""},
      {"\"*#12+3\"", "#12+3"},  // "*" is not one of them
      // Only the first 40 characters of the line count.
      {"                                       \"+421903333000\",145", ""},
      {"                                     12345", "123"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ServiceCentreFromReply(c.line), c.number) << "row: " << c.line;
  }
}

}  // namespace
}  // namespace tavoli
