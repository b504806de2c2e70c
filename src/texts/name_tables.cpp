#include "texts/name_tables.h"

#include <algorithm>
#include <array>

#include "texts/cp1250.h"
#include "texts/message_text.h"

namespace tavoli {
namespace {

constexpr std::string_view kNoName = "?"_cp;
constexpr std::string_view kNoCallClass = "??"_cp;

constexpr std::array kMonths = {
    "Január"_cp, "Február"_cp, "Marec"_cp,     "Apríl"_cp,   "Máj"_cp,      "Jún"_cp,
    "Júl"_cp,    "August"_cp,  "September"_cp, "Október"_cp, "November"_cp, "December"_cp,
};

struct Language {
  int code;
  std::string_view name;
};

// The codes are those the phone uses in AT^SLNG.
constexpr std::array kLanguages = {
    Language{0, "Nemčina"_cp},      Language{1, "Angličtina"_cp},   Language{2, "Taliančina"_cp},
    Language{3, "Francúzština"_cp}, Language{4, "Španielčina"_cp},  Language{5, "Holandčina"_cp},
    Language{6, "Švédčina"_cp},     Language{7, "Dánčina"_cp},      Language{8, "Portugalčina"_cp},
    Language{9, "Fínčina"_cp},      Language{10, "Nórčina"_cp},     Language{11, "Gréčtina"_cp},
    Language{12, "Turečtina"_cp},   Language{13, "Maďarčina"_cp},   Language{14, "Poľščina"_cp},
    Language{32, "Čeština"_cp},     Language{104, "Ruština"_cp},    Language{105, "Bulharčina"_cp},
    Language{107, "Slovenčina"_cp}, Language{108, "Slovinčina"_cp},
};

static_assert(std::is_sorted(kLanguages.begin(), kLanguages.end(),
                             [](const Language& a, const Language& b) { return a.code < b.code; }));

constexpr auto kLanguageCodes = [] {
  std::array<int, kLanguages.size()> codes{};
  for (std::size_t i = 0; i < kLanguages.size(); ++i) codes[i] = kLanguages[i].code;
  return codes;
}();

constexpr std::array kPinKinds = {
    "SIM PIN"_cp, "SIM PUK"_cp, "PH-SIM PIN"_cp, "PH-SIM PUK"_cp, "SIM PIN2"_cp, "SIM PUK2"_cp,
};

// Message number of each storage index (FD SM ME AD ON DC LD MC RC).
constexpr std::array kStorageMessages = {80, 81, 82, 67, 84, 83, 85, 86, 87};

// Registration states 0-5 are messages 88-93, selection modes 0-1 messages 94-95 and call
// classes 0-2 messages 71-73.
constexpr int kFirstRegistrationMessage = 88;
constexpr int kRegistrationStates = 6;
constexpr int kFirstSelectionModeMessage = 94;
constexpr int kSelectionModes = 2;
constexpr int kFirstCallClassMessage = 71;
constexpr int kCallClasses = 3;
constexpr int kConnectedMessage = 96;
constexpr int kDisconnectedMessage = 97;
constexpr int kMondayMessage = 204;
constexpr int kSundayMessage = 210;
constexpr int kVersionMessage = 0;
constexpr std::string_view kVersionNumber = "1.56"_cp;

}  // namespace

std::string_view MonthName(int month) {
  return month >= 1 && month <= 12 ? kMonths[month - 1] : kNoName;
}

std::string_view WeekdayName(int weekday) {
  if (weekday == 0 || weekday == 7) return MessageText(kSundayMessage);
  if (weekday >= 1 && weekday <= 6) return MessageText(kMondayMessage + weekday - 1);
  return kNoName;
}

std::string_view LanguageName(int code) {
  const auto it = std::lower_bound(kLanguages.begin(), kLanguages.end(), code,
                                   [](const Language& l, int c) { return l.code < c; });
  return (it != kLanguages.end() && it->code == code) ? it->name : std::string_view{};
}

std::span<const int> LanguageCodes() { return kLanguageCodes; }

std::string_view PinKindName(int kind) {
  return kind >= 1 && kind <= static_cast<int>(kPinKinds.size()) ? kPinKinds[kind - 1]
                                                                 : std::string_view{};
}

std::string_view StorageName(int index) {
  return index >= 0 && index < static_cast<int>(kStorageMessages.size())
             ? MessageText(kStorageMessages[index])
             : std::string_view{};
}

std::string_view RegistrationName(int state) {
  return state >= 0 && state < kRegistrationStates ? MessageText(kFirstRegistrationMessage + state)
                                                   : std::string_view{};
}

std::string_view SelectionModeName(int mode) {
  return mode >= 0 && mode < kSelectionModes ? MessageText(kFirstSelectionModeMessage + mode)
                                             : std::string_view{};
}

std::string_view ConnectionName(bool connected) {
  return MessageText(connected ? kConnectedMessage : kDisconnectedMessage);
}

std::string_view CallClassName(int call_class) {
  return call_class >= 0 && call_class < kCallClasses
             ? MessageText(kFirstCallClassMessage + call_class)
             : kNoCallClass;
}

std::string VersionText() {
  std::string text = " ";
  text += MessageText(kVersionMessage);
  text += ' ';
  text += kVersionNumber;
  return text;
}

}  // namespace tavoli
