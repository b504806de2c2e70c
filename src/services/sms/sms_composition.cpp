#include "services/sms/sms_composition.h"

#include <algorithm>
#include <array>

#include "services/sms/sms_splitting.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

constexpr std::size_t kRecipientTextLength = 50;
// Fewer collected characters than this before another character are taken for part of a
// name ("Peter 12"), not for the number.
constexpr std::size_t kShortestNumberRun = 4;

struct Replacement {
  std::string_view letters;  // cp1250
  char plain;
};

const std::array<Replacement, 28>& RemovalTable() {
  static const std::array<Replacement, 28> table = {{
      {"ÁÄ"_cp, 'A'},  {"áä"_cp, 'a'}, {"Č"_cp, 'C'},   {"č"_cp, 'c'},   {"Ď"_cp, 'D'},
      {"ď"_cp, 'd'},   {"ÉĚ"_cp, 'E'}, {"éě"_cp, 'e'},  {"Í"_cp, 'I'},   {"í"_cp, 'i'},
      {"ĹĽ"_cp, 'L'},  {"ĺľ"_cp, 'l'}, {"Ň"_cp, 'N'},   {"ň"_cp, 'n'},   {"ÓÔÖ"_cp, 'O'},
      {"óôö"_cp, 'o'}, {"ŔŘ"_cp, 'R'}, {"ŕř"_cp, 'r'},  {"Š"_cp, 'S'},   {"š"_cp, 's'},
      {"Ť"_cp, 'T'},   {"ť"_cp, 't'},  {"ÚŮÜ"_cp, 'U'}, {"úůü"_cp, 'u'}, {"Ý"_cp, 'Y'},
      {"ý"_cp, 'y'},   {"Ž"_cp, 'Z'},  {"ž"_cp, 'z'},
  }};
  return table;
}

bool Collected(char c) { return (c >= '0' && c <= '9') || c == '+' || c == '#'; }

}  // namespace

std::string RemoveSmsDiacritics(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    for (const Replacement& r : RemovalTable()) {
      if (r.letters.find(c) != std::string_view::npos) {
        c = r.plain;
        break;
      }
    }
  }
  return out;
}

std::string RecipientFromText(std::string_view text) {
  text = text.substr(0, std::min(text.size(), kRecipientTextLength));
  std::string reversed;
  for (std::size_t i = text.size(); i-- > 0;) {
    const char c = text[i];
    if (Collected(c)) {
      reversed += c;
    } else if (c == ' ' || c == '-') {
      continue;
    } else if (reversed.size() < kShortestNumberRun) {
      reversed.clear();
    } else {
      break;
    }
  }
  return {reversed.rbegin(), reversed.rend()};
}

std::string SmsTextToSend(std::string_view text, bool remove_diacritics) {
  std::string joined;
  joined.reserve(text.size());
  for (char c : text) {
    if (c != '\r' && c != '\n') joined += c;
  }
  return remove_diacritics ? RemoveSmsDiacritics(joined) : joined;
}

SmsCount CountSms(std::string_view text, bool unicode, bool remove_diacritics) {
  const std::string sent = SmsTextToSend(text, remove_diacritics);
  SmsCount count;
  count.characters = sent.size();
  const bool ucs2 = SmsGoesAsUcs2(sent, unicode, remove_diacritics);
  count.parts = std::max<std::size_t>(SplitSmsText(sent, ucs2).size(), 1);
  return count;
}

std::string SmsCounterText(const SmsCount& count) {
  return std::to_string(count.characters) + "/" + std::to_string(kMaxSmsDialogCharacters) + "/" +
         std::to_string(count.parts);
}

}  // namespace tavoli
