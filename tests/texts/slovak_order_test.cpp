#include "texts/slovak_order.h"

#include <gtest/gtest.h>

#include <string_view>

#include "texts/cp1250.h"

namespace tavoli {
namespace {

TEST(CompareSlovak, Letters) {
  struct Case {
    const char* name;
    std::string_view a, b;
    int expected;
  } cases[] = {
      {"case-blind", "Abc"_cp, "aBC"_cp, 0},
      {"acute, ring, umlaut, circumflex are the base letter", "áéíóúýĺŕůäôöü"_cp,
       "aeiouylruaoou"_cp, 0},
      {"ď ť ň ľ ě are the base letter", "ĎŤŇĽĚ"_cp, "dtnle"_cp, 0},
      {"accent does not outweigh a later letter", "ár"_cp, "as"_cp, -1},
      {"č after c", "č"_cp, "c"_cp, 1},
      {"č after every c word", "ča"_cp, "cz"_cp, 1},
      {"č before d", "č"_cp, "d"_cp, -1},
      {"ř between r and s", "ř"_cp, "rz"_cp, 1},
      {"ř before s", "Ř"_cp, "s"_cp, -1},
      {"š after s", "ša"_cp, "sz"_cp, 1},
      {"ž after z", "ž"_cp, "zz"_cp, 1},
      {"ch after h", "cha"_cp, "hz"_cp, 1},
      {"ch before i", "ch"_cp, "i"_cp, -1},
      {"c before ch", "cz"_cp, "cha"_cp, -1},
      {"CH in any case", "CH"_cp, "cH"_cp, 0},
      {"ch inside a word", "Tchaj"_cp, "Thajsko"_cp, 1},
      {"shorter prefix first", "Juhoslávia"_cp, "Juhoslávia - Srbsko"_cp, -1},
      {"longer after its prefix", "ab"_cp, "a"_cp, 1},
      {"empty first", ""_cp, "a"_cp, -1},
      {"both empty", ""_cp, ""_cp, 0},
      {"blank before a letter", "a b"_cp, "ab"_cp, -1},
      {"dot before a letter", "fr. Z"_cp, "Fra"_cp, -1},
      {"other cp1250 letters are their base", "ŁąĆ"_cp, "lac"_cp, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompareSlovak(c.a, c.b), c.expected) << "row: " << c.name;
    EXPECT_EQ(CompareSlovak(c.b, c.a), -c.expected) << "row (swapped): " << c.name;
  }
}

}  // namespace
}  // namespace tavoli
