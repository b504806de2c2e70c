#include "link/phone_error.h"

#include <charconv>

namespace tavoli {
namespace {

struct Meaning {
  int code;
  std::string_view text;
};

// +CME ERROR codes of the equipment (GSM 07.07).
constexpr Meaning kEquipmentErrors[] = {
    {0, "phone failure"},
    {1, "no connection to phone"},
    {2, "phone-adaptor link reserved"},
    {3, "operation not allowed"},
    {4, "operation not supported"},
    {5, "PH-SIM PIN required"},
    {10, "SIM not inserted"},
    {11, "SIM PIN required"},
    {12, "SIM PUK required"},
    {13, "SIM failure"},
    {14, "SIM busy"},
    {15, "SIM wrong"},
    {16, "incorrect password"},
    {17, "SIM PIN2 required"},
    {18, "SIM PUK2 required"},
    {20, "memory full"},
    {21, "invalid index"},
    {22, "not found"},
    {23, "memory failure"},
    {24, "text string too long"},
    {25, "invalid characters in text string"},
    {26, "dial string too long"},
    {27, "invalid characters in dial string"},
    {30, "no network service"},
    {31, "network timeout"},
    {32, "network not allowed - emergency calls only"},
    {40, "network personalization PIN required"},
    {41, "network personalization PUK required"},
    {100, "unknown"},
};

// +CMS ERROR codes of the message service (GSM 07.05).
constexpr Meaning kMessageErrors[] = {
    {300, "ME failure"},
    {301, "SMS service of ME reserved"},
    {302, "operation not allowed"},
    {303, "operation not supported"},
    {304, "invalid PDU mode parameter"},
    {305, "invalid text mode parameter"},
    {310, "SIM not inserted"},
    {311, "SIM PIN required"},
    {312, "PH-SIM PIN required"},
    {313, "SIM failure"},
    {314, "SIM busy"},
    {315, "SIM wrong"},
    {316, "SIM PUK required"},
    {317, "SIM PIN2 required"},
    {318, "SIM PUK2 required"},
    {320, "memory failure"},
    {321, "invalid memory index"},
    {322, "memory full"},
    {330, "SMSC address unknown"},
    {331, "no network service"},
    {332, "network timeout"},
    {340, "no +CNMA acknowledgement expected"},
    {500, "unknown error"},
};

template <std::size_t N>
std::string Explain(std::string_view number, const Meaning (&table)[N]) {
  int code = 0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), code);
  if (ec != std::errc() || end != number.data() + number.size()) return std::string(number);
  for (const Meaning& m : table) {
    if (m.code == code) return std::string(m.text) + " (" + std::string(number) + ")";
  }
  return std::string(number);
}

}  // namespace

std::string PhoneErrorReason(std::string_view error_line) {
  constexpr std::string_view kEquipment = "+CME ERROR:";
  constexpr std::string_view kMessage = "+CMS ERROR:";
  const bool equipment = error_line.starts_with(kEquipment);
  if (!equipment && !error_line.starts_with(kMessage)) return {};
  std::string_view reason = error_line.substr(kEquipment.size());
  while (!reason.empty() && reason.front() == ' ') reason.remove_prefix(1);
  while (!reason.empty() && (reason.back() == ' ' || reason.back() == '\r'))
    reason.remove_suffix(1);
  if (reason.empty()) return {};
  const bool number = reason.find_first_not_of("0123456789") == std::string_view::npos;
  if (!number) return std::string(reason);
  return equipment ? Explain(reason, kEquipmentErrors) : Explain(reason, kMessageErrors);
}

}  // namespace tavoli
