#include "app/qt_text.h"

#include <gtest/gtest.h>

#include "texts/cp1250.h"

namespace tavoli {
namespace {

TEST(QtText, SlovakLettersSurviveBothWays) {
  const std::string cp("Kováč Ľubomír, ťava, dôchodok"_cp);
  const QString text = ToQString(cp);
  EXPECT_EQ(text, QString::fromUtf8("Kováč Ľubomír, ťava, dôchodok"));
  EXPECT_EQ(ToCp1250(text), cp);
  EXPECT_EQ(ToCp1250(QString::fromUtf8("日")), "?");
}

TEST(QtText, ColoursKeepRedInTheLowByte) {
  EXPECT_EQ(ColorFromSetting(0x0000FF), QColor(255, 0, 0));
  EXPECT_EQ(ColorFromSetting(0xFF0000), QColor(0, 0, 255));
  EXPECT_EQ(SettingFromColor(QColor(0x12, 0x34, 0x56)), 0x563412);
}

}  // namespace
}  // namespace tavoli
