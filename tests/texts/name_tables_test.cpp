#include "texts/name_tables.h"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>
#include <vector>

#include "texts/cp1250.h"

namespace tavoli {
namespace {

struct Row {
  const char* table;
  std::function<std::string_view(int)> lookup;
  int key;
  std::string_view expected;
};

TEST(NameTables, KeysAndFallbacks) {
  const auto month = [](int k) { return MonthName(k); };
  const auto weekday = [](int k) { return WeekdayName(k); };
  const auto language = [](int k) { return LanguageName(k); };
  const auto pin = [](int k) { return PinKindName(k); };
  const auto storage = [](int k) { return StorageName(k); };
  const auto registration = [](int k) { return RegistrationName(k); };
  const auto selection = [](int k) { return SelectionModeName(k); };
  const auto call_class = [](int k) { return CallClassName(k); };
  const Row rows[] = {
      {"month", month, 1, "Január"_cp},
      {"month", month, 5, "Máj"_cp},
      {"month", month, 12, "December"_cp},
      {"month", month, 0, "?"},
      {"month", month, 13, "?"},
      {"weekday", weekday, 0, "nedeľa"_cp},
      {"weekday", weekday, 1, "pondelok"_cp},
      {"weekday", weekday, 4, "štvrtok"_cp},
      {"weekday", weekday, 6, "sobota"_cp},
      {"weekday", weekday, 7, "nedeľa"_cp},
      {"weekday", weekday, 8, "?"},
      {"weekday", weekday, -1, "?"},
      {"language", language, 0, "Nemčina"_cp},
      {"language", language, 3, "Francúzština"_cp},
      {"language", language, 14, "Poľščina"_cp},
      {"language", language, 32, "Čeština"_cp},
      {"language", language, 107, "Slovenčina"_cp},
      {"language", language, 108, "Slovinčina"_cp},
      {"language", language, 15, ""},
      {"language", language, 106, ""},
      {"language", language, -1, ""},
      {"pin", pin, 1, "SIM PIN"_cp},
      {"pin", pin, 4, "PH-SIM PUK"_cp},
      {"pin", pin, 6, "SIM PUK2"_cp},
      {"pin", pin, 0, ""},
      {"pin", pin, 7, ""},
      {"storage", storage, 0, "SIM pevné čísla"_cp},
      {"storage", storage, 2, "MT adresár"_cp},
      {"storage", storage, 3, "Kontakty"_cp},
      {"storage", storage, 4, "SIM/MT vlastné čísla"_cp},
      {"storage", storage, 5, "MT volané čísla"_cp},
      {"storage", storage, 6, "SIM volané čísla"_cp},
      {"storage", storage, 8, "MT prijaté volania"_cp},
      {"storage", storage, 9, ""},
      {"storage", storage, -1, ""},
      {"registration", registration, 0, "Neregistrovaný"_cp},
      {"registration", registration, 2, "Hľadá sieť"_cp},
      {"registration", registration, 5, "Roaming"_cp},
      {"registration", registration, 6, ""},
      {"selection", selection, 0, "Automatická"_cp},
      {"selection", selection, 1, "Ručná"_cp},
      {"selection", selection, 2, ""},
      {"call class", call_class, 0, "Hovory"_cp},
      {"call class", call_class, 2, "Faxy"_cp},
      {"call class", call_class, 3, "??"},
      {"call class", call_class, -1, "??"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.lookup(r.key), r.expected) << "row: " << r.table << " " << r.key;
  }
  EXPECT_EQ(ConnectionName(true), "Pripojené"_cp);
  EXPECT_EQ(ConnectionName(false), "Odpojené"_cp);
  EXPECT_EQ(VersionText(), " Verzia 1.56");
}

TEST(NameTables, LanguageCodesAreExactlyTheNamedOnesInOrder) {
  const std::vector<int> expected = {0,  1,  2,  3,  4,  5,  6,   7,   8,   9,
                                     10, 11, 12, 13, 14, 32, 104, 105, 107, 108};
  const auto codes = LanguageCodes();
  EXPECT_EQ(std::vector<int>(codes.begin(), codes.end()), expected);
  int named = 0;
  for (int code = 0; code <= 255; ++code) named += !LanguageName(code).empty();
  EXPECT_EQ(named, static_cast<int>(expected.size()));
}

}  // namespace
}  // namespace tavoli
