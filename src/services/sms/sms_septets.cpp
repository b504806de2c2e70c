#include "services/sms/sms_septets.h"

#include <array>

#include "texts/gsm_alphabet.h"

namespace tavoli {
namespace {

// The extension table for the characters cp1250 has. 0x0A (page break) is read as a blank
// like a line end; the table holds nothing else.
struct Extension {
  unsigned char ansi;
  unsigned char code;
};
constexpr Extension kExtensions[] = {
    {0x5E, 0x14},  // ^
    {0x7B, 0x28},  // {
    {0x7D, 0x29},  // }
    {0x5C, 0x2F},  // backslash
    {0x5B, 0x3C},  // [
    {0x7E, 0x3D},  // ~
    {0x5D, 0x3E},  // ]
    {0x7C, 0x40},  // |
    {0x80, 0x65},  // €
};
constexpr unsigned char kPageBreak = 0x0A;

constexpr std::array<unsigned char, 256> MakeEscapedCode() {
  std::array<unsigned char, 256> t{};
  for (const auto& e : kExtensions) t[e.ansi] = e.code;
  return t;
}
constexpr auto kEscapedCode = MakeEscapedCode();  // 0: not in the extension table

constexpr std::array<unsigned char, 128> MakeExtendedAnsi() {
  std::array<unsigned char, 128> t{};
  for (const auto& e : kExtensions) t[e.code] = e.ansi;
  t[kPageBreak] = ' ';
  return t;
}
constexpr auto kExtendedAnsi = MakeExtendedAnsi();  // 0: not in the extension table

}  // namespace

int SmsSeptetCost(char c) { return kEscapedCode[static_cast<unsigned char>(c)] ? 2 : 1; }

std::size_t SmsSeptetCount(std::string_view text) {
  std::size_t n = 0;
  for (char c : text) n += SmsSeptetCost(c);
  return n;
}

std::string SmsTextToSeptets(std::string_view text) {
  std::string septets;
  septets.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (const unsigned char code = kEscapedCode[byte]) {
      septets += static_cast<char>(kGsmEscape);
      septets += static_cast<char>(code);
    } else {
      septets += static_cast<char>(AnsiToGsm(byte));
    }
  }
  return septets;
}

std::string SmsSeptetsToText(std::string_view septets) {
  std::string text;
  text.reserve(septets.size());
  for (std::size_t i = 0; i < septets.size(); ++i) {
    const auto code = static_cast<unsigned char>(septets[i] & 0x7F);
    if (code != kGsmEscape) {
      text += static_cast<char>(GsmToAnsi(code));
      continue;
    }
    if (++i == septets.size()) break;  // a lone escape at the end stands for nothing
    const auto next = static_cast<unsigned char>(septets[i] & 0x7F);
    if (next == kGsmEscape) {
      text += ' ';  // reserved for a further table, which a reader shows as a blank
    } else if (const unsigned char ansi = kExtendedAnsi[next]) {
      text += static_cast<char>(ansi);
    } else {
      text += static_cast<char>(GsmToAnsi(next));
    }
  }
  return text;
}

std::string PackSeptets(std::string_view septets, int fill_bits) {
  std::string octets;
  octets.reserve((septets.size() * 7 + fill_bits + 7) / 8);
  unsigned accumulator = 0;
  int bits = fill_bits;
  for (char c : septets) {
    accumulator |= (static_cast<unsigned>(c) & 0x7F) << bits;
    bits += 7;
    while (bits >= 8) {
      octets += static_cast<char>(accumulator & 0xFF);
      accumulator >>= 8;
      bits -= 8;
    }
  }
  if (bits > 0) octets += static_cast<char>(accumulator & 0xFF);
  return octets;
}

std::string UnpackSeptets(std::string_view octets, std::size_t count, int fill_bits) {
  std::string septets;
  septets.reserve(count);
  std::size_t bit = static_cast<std::size_t>(fill_bits);
  for (std::size_t n = 0; n < count; ++n, bit += 7) {
    const std::size_t at = bit / 8;
    const int shift = static_cast<int>(bit % 8);
    unsigned word = 0;
    if (at < octets.size()) word = static_cast<unsigned char>(octets[at]);
    if (at + 1 < octets.size())
      word |= static_cast<unsigned>(static_cast<unsigned char>(octets[at + 1])) << 8;
    septets += static_cast<char>((word >> shift) & 0x7F);
  }
  return septets;
}

}  // namespace tavoli
