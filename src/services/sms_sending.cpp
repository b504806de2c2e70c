#include "services/sms_sending.h"

namespace tavoli {
namespace {

constexpr std::size_t kPieceClosesAbove = 200;
constexpr std::size_t kServiceCentreLineLength = 40;

bool IsNumberChar(char c) { return c == '#' || c == '+' || (c >= '0' && c <= '9'); }

}  // namespace

std::string SmsSubmitCommandLine(SmsSendMode mode, int tpdu_length) {
  std::string line = mode == SmsSendMode::kSend ? "AT+CMGS=" : "AT+CMGW=";
  line += std::to_string(tpdu_length);
  line += '\r';
  return line;
}

std::vector<std::string> SmsPduPieces(std::string_view hex) {
  std::vector<std::string> pieces;
  std::string piece;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    piece += hex.substr(i, 2);
    if (piece.size() > kPieceClosesAbove) {
      pieces.push_back(std::move(piece));
      piece.clear();
    }
  }
  if (!piece.empty()) pieces.push_back(std::move(piece));
  return pieces;
}

std::string ServiceCentreFromReply(std::string_view line) {
  line = line.substr(0, kServiceCentreLineLength);
  std::size_t first = 0;
  while (first < line.size() && !IsNumberChar(line[first])) ++first;
  std::size_t end = first;
  while (end < line.size() && IsNumberChar(line[end])) ++end;
  return std::string(line.substr(first, end - first));
}

}  // namespace tavoli
