// The phonebook storages of 07.07: AT+CPBS selects one, AT+CPBR reads its positions, AT+CPBW
// writes and deletes them. Names travel in the GSM default alphabet, quoted with the phone's
// \XX escapes; an empty position answers only OK; the fixed dialling numbers need PIN2.
#include <algorithm>
#include <cctype>
#include <string>

#include "sim/command_families.h"
#include "sim/phone_contents.h"
#include "sim/pin_commands.h"

namespace phonesim {
namespace {

constexpr int kInternational = 145;
constexpr int kNational = 129;
constexpr unsigned char kFirstNonGsm = 0x80;  // the default alphabet has 128 codes

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool IsDialCharacter(char c) {
  return (c >= '0' && c <= '9') || c == '+' || c == '*' || c == '#' || c == 'p' || c == 'P' ||
         c == 'w' || c == 'W' || c == ',';
}

std::string EntryLine(const PhonebookEntry& e) {
  return "+CPBR: " + std::to_string(e.index) + "," + QuoteString(e.number) + "," +
         std::to_string(e.type) + "," + QuoteString(e.name);
}

void SelectStorage(const AtCommand& cmd, PhoneState& state, ReplyWriter& reply) {
  switch (cmd.form) {
    case CommandForm::kTest: {
      std::string list;
      for (const PhonebookStorage& s : state.data.phonebooks) {
        if (!list.empty()) list += ",";
        list += "\"" + s.code + "\"";
      }
      return reply.Line("+CPBS: (" + list + ")");
    }
    case CommandForm::kRead: {
      PhonebookStorage* s = FindStorage(state.data, state.phonebook_storage);
      if (s == nullptr) return reply.Error(kOperationNotAllowed);
      return reply.Line("+CPBS: \"" + s->code + "\"," + std::to_string(s->entries.size()) + "," +
                        std::to_string(s->total));
    }
    case CommandForm::kSet: {
      const auto code = cmd.Text(0);
      if (!code || cmd.Count() != 1) return reply.Error(kOperationNotAllowed);
      PhonebookStorage* s = FindStorage(state.data, *code);
      if (s == nullptr) return reply.Error(kOperationNotSupported);
      state.phonebook_storage = s->code;
      return;
    }
    case CommandForm::kAction:
      return reply.Error();
  }
}

void ReadEntries(const AtCommand& cmd, PhoneState& state, ReplyWriter& reply) {
  PhonebookStorage* s = FindStorage(state.data, state.phonebook_storage);
  if (s == nullptr) return reply.Error(kOperationNotAllowed);
  if (cmd.form == CommandForm::kTest) {
    return reply.Line("+CPBR: (1-" + std::to_string(s->total) + ")," +
                      std::to_string(s->number_length) + "," + std::to_string(s->name_length));
  }
  if (cmd.form != CommandForm::kSet || cmd.Count() > 2) return reply.Error();
  const auto first = cmd.Number(0);
  const auto last = cmd.Count() == 2 ? cmd.Number(1) : first;
  if (!first || !last || *first < 1 || *last < *first || *last > s->total) {
    return reply.Error(kInvalidIndex);
  }
  std::vector<const PhonebookEntry*> found;
  for (const PhonebookEntry& e : s->entries) {
    if (e.index >= *first && e.index <= *last) found.push_back(&e);
  }
  std::sort(found.begin(), found.end(),
            [](const PhonebookEntry* a, const PhonebookEntry* b) { return a->index < b->index; });
  for (const PhonebookEntry* e : found) reply.Line(EntryLine(*e));
}

// AT+CPBW=<index>[,<number>[,<type>[,<name>]]]: without a number the position is emptied;
// without an index the first free position is taken.
void WriteEntry(const AtCommand& cmd, PhoneState& state, ReplyWriter& reply) {
  PhonebookStorage* s = FindStorage(state.data, state.phonebook_storage);
  if (s == nullptr) return reply.Error(kOperationNotAllowed);
  if (cmd.form == CommandForm::kTest) {
    return reply.Line("+CPBW: (1-" + std::to_string(s->total) + ")," +
                      std::to_string(s->number_length) + ",(129,145)," +
                      std::to_string(s->name_length));
  }
  if (cmd.form != CommandForm::kSet || cmd.Count() > 4) return reply.Error();
  const bool erase = cmd.Count() == 1;
  if (erase && !cmd.Has(0)) return reply.Error(kOperationNotAllowed);

  std::optional<int64_t> index = cmd.Number(0);
  if (cmd.Has(0) && (!index || *index < 1 || *index > s->total)) {
    return reply.Error(kInvalidIndex);
  }
  const std::string number = cmd.Text(1).value_or("");
  const std::string name = cmd.Text(3).value_or("");
  if (!erase) {
    if (number.empty()) return reply.Error(kOperationNotAllowed);
    if (static_cast<int>(number.size()) > s->number_length) {
      return reply.Error(kDialStringTooLong);
    }
    if (!std::all_of(number.begin(), number.end(), IsDialCharacter)) {
      return reply.Error(kInvalidDialChars);
    }
    if (static_cast<int>(name.size()) > s->name_length) return reply.Error(kTextTooLong);
    for (char c : name) {
      if (static_cast<unsigned char>(c) >= kFirstNonGsm) return reply.Error(kInvalidTextChars);
    }
    if (cmd.Has(2) && cmd.Number(2) != kNational && cmd.Number(2) != kInternational) {
      return reply.Error(kOperationNotAllowed);
    }
  }
  if (!index) {
    for (int i = 1; i <= s->total && !index; ++i) {
      if (FindEntry(*s, i) == nullptr) index = i;
    }
    if (!index) return reply.Error(kMemoryFull);
  }
  if (Upper(s->code) == "FD" && !RequirePin2(state, reply)) return;

  const int position = static_cast<int>(*index);
  auto& entries = s->entries;
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                               [position](const PhonebookEntry& e) { return e.index == position; }),
                entries.end());
  if (erase) return;
  PhonebookEntry entry;
  entry.index = position;
  entry.number = number;
  entry.type = cmd.Has(2) ? static_cast<int>(*cmd.Number(2))
                          : (number.front() == '+' ? kInternational : kNational);
  entry.name = name;
  entries.push_back(std::move(entry));
}

}  // namespace

void RegisterPhonebookCommands(CommandTable& table) {
  table.Add("+CPBS", SelectStorage, {.needs_sim = true});
  table.Add("+CPBR", ReadEntries, {.needs_sim = true});
  table.Add("+CPBW", WriteEntry, {.needs_sim = true});
}

}  // namespace phonesim
