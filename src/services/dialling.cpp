#include "services/dialling.h"

#include <string>

#include "texts/user_interface.h"

namespace tavoli {

bool IsDialString(std::string_view number) {
  for (char c : number) {
    const bool dial = (c >= '0' && c <= '9') || c == '+' || c == '*' || c == '#' || c == ',' ||
                      c == 'p' || c == 'P' || c == 'w' || c == 'W' || c == ' ';
    if (!dial) return false;
  }
  return true;
}

bool Dial(PhoneLink& link, std::string_view number) {
  if (number.empty()) return false;
  if (!IsDialString(number)) {
    link.ui().ShowError(kDialCharactersText);
    return false;
  }
  ScopedReplyTimeout patience(link, kDialReplyTimeout);
  // ";": a voice call, the line stays ours
  return link.Query("ATD" + std::string(number) + ";").ok();
}

bool HangUp(PhoneLink& link) { return link.Query("AT+CHUP").ok(); }

std::string TrimDialNumber(std::string_view number) {
  const std::size_t first = number.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  number.remove_prefix(first);
  number = number.substr(0, number.find_last_not_of(' ') + 1);
  return std::string(number.substr(0, kDialNumberMax));
}

std::optional<std::string> ChooseDialNumber(const DialSelection& selection,
                                            const ConnectFn& connect, const AskNumberFn& ask) {
  // A calendar entry that is no call is not a number: the user types one instead.
  const std::string* selected = nullptr;
  if (selection.phonebook_number) {
    selected = &*selection.phonebook_number;
  } else if (selection.message_number) {
    selected = &*selection.message_number;
  } else if (selection.calendar_entry && selection.calendar_entry->type == kCalendarCallType) {
    selected = &selection.calendar_entry->text;
  }
  if (!connect()) return std::nullopt;
  const std::optional<std::string> number = selected ? std::optional(*selected) : ask();
  if (!number) return std::nullopt;
  std::string trimmed = TrimDialNumber(*number);
  if (trimmed.empty()) return std::nullopt;
  return trimmed;
}

bool DialNumber(Connection& connection, std::string_view number) {
  const std::string trimmed = TrimDialNumber(number);
  if (trimmed.empty()) return false;
  ScopedBusyBox busy(connection);
  return Dial(connection.link(), trimmed);
}

}  // namespace tavoli
