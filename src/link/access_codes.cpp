#include "link/access_codes.h"

#include <string.h>  // explicit_bzero

#include <string>

#include "link/phone_link.h"
#include "texts/name_tables.h"

namespace tavoli {
namespace {

constexpr char kQuote = '"';
constexpr char kBackslash = '\\';
constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7F;

// The kind whose name occurs in `text`, longest names first; 0 when none does.
int KindNamedIn(std::string_view text) {
  for (int kind = kSimPuk2; kind >= kSimPin; --kind) {
    if (text.find(PinKindName(kind)) != std::string_view::npos) return kind;
  }
  return kNoAccessCode;
}

}  // namespace

int QueryPinState(PhoneLink& link, Boxes boxes) {
  if (const int kind = KindNamedIn(link.ErrorText()); kind != kNoAccessCode) return kind;
  return KindNamedIn(link.Query("AT+CPIN?", boxes).line);
}

bool IsSendableAccessCode(std::string_view code) {
  for (const char c : code) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == kQuote || c == kBackslash || byte < kFirstPrintable || byte == kDelete) {
      return false;
    }
  }
  return true;
}

bool EnterAccessCode(PhoneLink& link, std::string_view code, std::string_view new_code,
                     Boxes boxes) {
  if (!IsSendableAccessCode(code) || !IsSendableAccessCode(new_code)) return false;
  // Room for the whole line up front: a growing string would leave copies of the code in
  // the memory it gives back.
  std::string command;
  command.reserve(code.size() + new_code.size() + 16);
  command.append("AT+CPIN=\"").append(code).push_back(kQuote);
  if (!new_code.empty()) command.append(",\"").append(new_code).push_back(kQuote);
  const bool accepted = link.Query(command, boxes).line.find("OK") != std::string_view::npos;
  explicit_bzero(command.data(), command.size());
  link.ForgetExchange();
  return accepted;
}

}  // namespace tavoli
