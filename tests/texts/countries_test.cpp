#include "texts/countries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "texts/cp1250.h"

namespace tavoli {
namespace {

TEST(CountryName, Codes) {
  struct Case {
    std::int32_t code;
    std::string_view expected;
  } cases[] = {
      {23101, "Slovensko"_cp},
      {23002, "Česká republika"_cp},
      {20201, "Grécko"_cp},
      {21403, "Španielsko"_cp},
      {73001, "Chile"_cp},
      {34001, "fr. Západná India"_cp},
      {90101, "Iridium"_cp},
      {22001, "Juhoslávia - Srbsko"_cp},
      {22002, "Juhoslávia - Čierna hora"_cp},
      {22003, "Juhoslávia"_cp},
      {22000, "Juhoslávia"_cp},
      {22099, "Juhoslávia"_cp},
      {99999, "Neznámy štát"_cp},
      {23201 - 100, "Slovensko"_cp},
      {20300, "Neznámy štát"_cp},
      {310260, "Neznámy štát"_cp},  // six digits: country code 3102
      {0, "Neznámy štát"_cp},
      {-23101, "Neznámy štát"_cp},
      {2147483647, "Neznámy štát"_cp},
  };
  for (const auto& c : cases) EXPECT_EQ(CountryName(c.code), c.expected) << "row: " << c.code;
}

TEST(CompareNetworksByCountry, Examples) {
  struct Case {
    std::int32_t a, b;
    int expected;
  } cases[] = {
      {23002, 23101, -1},                      // Česká republika before Slovensko
      {23101, 23102, -1},                      // one country: by code
      {23101, 23101, 0},  {22003, 22001, -1},  // Juhoslávia before Juhoslávia - Srbsko (prefix)
      {22002, 22001, -1},                      // "- Čierna hora" before "- Srbsko"
      {22003, 22099, -1},                      // the same plain name: by code
      {99901, 99801, 1},                       // unknown countries share their name: by code
      {73001, 20401, 1},                       // Chile after Holandsko
      {46001, 28001, 1},                       // Čína after Cyprus
      {21401, 24001, -1},                      // Španielsko before Švédsko
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompareNetworksByCountry(c.a, c.b), c.expected) << "row: " << c.a << " " << c.b;
    EXPECT_EQ(CompareNetworksByCountry(c.b, c.a), -c.expected) << "row: " << c.b << " " << c.a;
  }
}

// The names of every network code the table knows, sorted as the networks view sorts them.
std::vector<std::string> SortedCountryNames() {
  std::vector<std::int32_t> codes;
  for (std::int32_t country = 0; country < 1000; ++country) {
    const std::int32_t code = country * 100 + 3;  // network 3: no refinement of 220
    if (CountryName(code) != "Neznámy štát"_cp) codes.push_back(code);
  }
  codes.push_back(22001);
  codes.push_back(22002);
  std::sort(codes.begin(), codes.end(),
            [](std::int32_t a, std::int32_t b) { return CompareNetworksByCountry(a, b) < 0; });
  std::vector<std::string> names;
  for (std::int32_t code : codes) names.emplace_back(CountryName(code));
  return names;
}

TEST(CompareNetworksByCountry, TrickyNeighboursInTheWholeTable) {
  const std::vector<std::string> names = SortedCountryNames();
  ASSERT_EQ(names.size(), 102u + 2);
  for (std::size_t i = 1; i < names.size(); ++i) EXPECT_NE(names[i - 1], names[i]);

  // Each run must stand in the sorted list exactly so, with nothing in between.
  const std::vector<std::vector<std::string_view>> runs = {
      {"Holandsko"_cp, "HongKong"_cp, "Chile"_cp, "Chorvátsko"_cp, "India"_cp, "Indonézia"_cp,
       "Iridium"_cp, "Írsko"_cp, "Island"_cp, "Izrael"_cp, "Jordánsko"_cp},
      {"Cyprus"_cp, "Česká republika"_cp, "Čína"_cp, "Dánsko"_cp},
      {"Fidži"_cp, "Filipíny"_cp, "Fínsko"_cp, "fr. Západná India"_cp, "Francúzsko"_cp, "Ghana"_cp},
      {"Juhoafrická republika"_cp, "Juhoslávia"_cp, "Juhoslávia - Čierna hora"_cp,
       "Juhoslávia - Srbsko"_cp, "Kambodža"_cp},
      {"Kanada"_cp, "Katar"_cp, "Kazachstan"_cp, "Kirgizsko"_cp},
      {"Slovensko"_cp, "Slovinsko"_cp, "Spojené arabské emiráty"_cp, "Srí Lanka"_cp, "Sýria"_cp,
       "Španielsko"_cp, "Švajčiarsko"_cp, "Švédsko"_cp, "Taliansko"_cp},
      {"Tanzánia"_cp, "Thajsko"_cp, "Tchaj-wan"_cp, "Tunisko"_cp},
  };
  for (const auto& run : runs) {
    const auto first = std::find(names.begin(), names.end(), run.front());
    ASSERT_NE(first, names.end()) << Cp1250ToUtf8(run.front());
    for (std::size_t k = 0; k < run.size(); ++k) {
      ASSERT_LT(first + k, names.end());
      EXPECT_EQ(Cp1250ToUtf8(first[k]), Cp1250ToUtf8(run[k]))
          << "after " << Cp1250ToUtf8(run.front());
    }
  }
  EXPECT_EQ(names.front(), "Albánsko"_cp);
  EXPECT_EQ(names.back(), "Zimbabwe"_cp);
}

}  // namespace
}  // namespace tavoli
