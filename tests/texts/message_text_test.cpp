#include "texts/message_text.h"

#include <gtest/gtest.h>

#include "texts/cp1250.h"

namespace tavoli {
namespace {

TEST(MessageText, KnownAndUnknownNumbers) {
  struct Case {
    int number;
    std::string_view text;
  } cases[] = {{0, "Verzia"_cp},
               {1, "Modem nebol nájdený"_cp},
               {2, "Timeout"_cp},
               {13, "Nový "_cp},
               {210, "nedeľa"_cp},
               {212, "Port používa iný program"_cp},
               {218, "Úloha"_cp},
               {6, ""},
               {100, ""},
               {999, ""},
               {-1, ""}};
  for (const auto& c : cases) EXPECT_EQ(MessageText(c.number), c.text) << "message " << c.number;
}

}  // namespace
}  // namespace tavoli
