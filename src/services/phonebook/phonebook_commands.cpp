#include "services/phonebook/phonebook_commands.h"

#include <algorithm>
#include <limits>

#include "link/field_tokenizer.h"
#include "link/phone_link.h"
#include "link/quoted_parameter.h"
#include "texts/gsm_alphabet.h"
#include "texts/message_text.h"
#include "texts/user_interface.h"

namespace tavoli {
namespace {

constexpr int kMessageCannotWrite = 5;  // "Nie je možné zapísať položku:"
// The engine writes at most this many characters of a line before its CR; a longer write
// would reach the phone cut, perhaps as a different, valid command.
constexpr std::size_t kLongestLine = 254;
constexpr char kVipMark = '!';

bool Answered(std::string_view answer) { return answer.find("OK") != std::string_view::npos; }

std::uint16_t Counter(int32_t value) {
  return static_cast<std::uint16_t>(std::clamp<int32_t>(value, 0, 65535));
}

}  // namespace

bool SelectStorage(PhoneLink& link, PhoneBookState& state, int storage, Boxes boxes) {
  const std::string_view code = StorageCode(storage);
  if (code.empty()) return false;
  std::string command = "AT+CPBS=\"";
  command.append(code);
  command.push_back('"');
  if (!Answered(link.Query(command, boxes).line)) return false;
  state.set_current_storage_code(std::string(code));
  return true;
}

void ParseStorageStatus(std::string_view answer, StorageStatus& status) {
  const int storage = FirstStorageCodeIn(answer);
  if (storage < 0) return;
  status.storage = storage;
  int pos = 1;
  NextField(answer, pos);
  status.used = Counter(NextNumber(answer, pos));
  status.total = Counter(NextNumber(answer, pos));
}

StorageStatus QueryStorage(PhoneLink& link) {
  StorageStatus status;
  const Reply answer = link.Query("AT+CPBS?");
  // "+CME ERROR: SIM busy" holds the code ME: a refusal would pass for an empty phone book.
  if (answer.ok()) ParseStorageStatus(answer.line, status);
  return status;
}

StorageSet QuerySupportedStorages(PhoneLink& link, PhoneBookState& state, BinaryObjectCaps& caps) {
  const Reply answer = link.Query("AT+CPBS=?");
  // A refusal names no storage, whatever codes its text happens to hold (+CME has ME).
  state.set_supported_storages(answer.ok() ? StorageCodesIn(answer.line) : 0);
  ProbeBinaryObjects(link, caps);
  if (caps.Has(BinaryObjectType::kVcf)) state.AddSupported(kStorageAD);
  return state.supported_storages();
}

std::optional<PhoneBookEntry> ParseEntryLine(std::string_view line, int storage) {
  if (line.empty()) return std::nullopt;
  PhoneBookEntry entry;
  int pos = 1;
  const int32_t index = NextNumber(line, pos);
  entry.number = NextField(line, pos);
  entry.number_type = static_cast<std::int16_t>(NextNumber(line, pos));
  entry.name = NextField(line, pos);
  if (entry.number.empty()) return std::nullopt;
  entry.index = static_cast<std::int16_t>(index);
  entry.storage = static_cast<std::uint8_t>(storage);
  while (!entry.name.empty() && entry.name.back() == ' ') entry.name.pop_back();
  if (!entry.name.empty() && entry.name.back() == kVipMark) {
    entry.vip = true;
    entry.name.pop_back();
  }
  return entry;
}

Answer<std::optional<PhoneBookEntry>> ReadEntry(PhoneLink& link, int index, int storage) {
  const Reply reply = link.Query("AT+CPBR=" + std::to_string(index));
  return {ParseEntryLine(reply.line, storage), reply.status};
}

std::optional<std::string> WriteEntryCommand(const PhoneBookEntry& entry) {
  std::string name;
  name.reserve(entry.name.size() + 1);
  for (char c : entry.name) {
    name.push_back(static_cast<char>(AnsiToGsmName(static_cast<unsigned char>(c))));
  }
  if (entry.vip) name.push_back(kVipMark);
  std::string command = "AT+CPBW=" + std::to_string(entry.index) + ",";
  AppendQuotedParameter(command, entry.number);
  command.append(",,");
  AppendQuotedParameter(command, name);
  if (command.size() > kLongestLine) return std::nullopt;
  return command;
}

std::optional<PhonebookWriteLimits> ParseWriteLimits(std::string_view line) {
  // (lowest-highest),number length,(types),name length
  if (line.empty() || line.front() != '(') return std::nullopt;
  const std::size_t close = line.find(')');
  if (close == std::string_view::npos) return std::nullopt;
  const Range indexes = ParseRange(line.substr(1, close - 1));
  std::string_view rest = line.substr(close + 1);
  const auto number_at = [](std::string_view text, std::size_t& used) -> std::optional<int> {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t start = i;
    int value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - start < 5) {
      value = value * 10 + (text[i++] - '0');
    }
    used = i;
    if (i == start) return std::nullopt;
    return value;
  };
  if (!rest.starts_with(',')) return std::nullopt;
  rest.remove_prefix(1);
  std::size_t used = 0;
  const std::optional<int> number_length = number_at(rest, used);
  if (!number_length) return std::nullopt;
  rest.remove_prefix(used);
  // The types, a list in parentheses (or a lone number), then the name length.
  if (!rest.starts_with(',')) return std::nullopt;
  rest.remove_prefix(1);
  while (rest.starts_with(' ')) rest.remove_prefix(1);
  const std::size_t types_end = rest.starts_with('(') ? rest.find(')') : 0;
  if (types_end == std::string_view::npos) return std::nullopt;
  const std::size_t comma = rest.find(',', types_end);
  if (comma == std::string_view::npos) return std::nullopt;
  const std::optional<int> name_length = number_at(rest.substr(comma + 1), used);
  if (!name_length || indexes.first <= 0 || indexes.last < indexes.first) return std::nullopt;
  return PhonebookWriteLimits{indexes.first, indexes.last, *number_length, *name_length};
}

std::optional<PhonebookWriteLimits> QueryWriteLimits(PhoneLink& link, Boxes boxes) {
  const Reply reply = link.Query("AT+CPBW=?", boxes);
  if (!reply.ok()) return std::nullopt;
  return ParseWriteLimits(reply.line);
}

std::size_t WrittenNameLength(const PhoneBookEntry& entry) {
  return entry.name.size() + (entry.vip ? 1 : 0);
}

bool WriteEntry(PhoneLink& link, const PhoneBookEntry& entry) {
  bool written = false;
  if (const std::optional<std::string> command = WriteEntryCommand(entry)) {
    written = Answered(link.Query(*command, Boxes::kQuiet).line);
  }
  if (!written) {
    link.ui().ShowError(std::string(MessageText(kMessageCannotWrite)) + " " + entry.name + "/" +
                        std::to_string(entry.index));
  }
  return written;
}

bool DeleteEntry(PhoneLink& link, int index) {
  return Answered(link.Query("AT+CPBW=" + std::to_string(index)).line);
}

}  // namespace tavoli
