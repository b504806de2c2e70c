#include "app/mini_help_text.h"

#include <array>
#include <utility>

#include "app/qt_text.h"
#include "texts/message_text.h"

namespace tavoli {

QString MiniHelpText(int command, bool mini_help_off) {
  if (mini_help_off) return {};
  // Command number -> message number of its text.
  static constexpr std::array<std::pair<int, int>, 20> kTexts = {{
      {1100, 51}, {1101, 52}, {1102, 53}, {1103, 48}, {1104, 49}, {1105, 50}, {1106, 41},
      {1107, 42}, {1116, 59}, {1120, 60}, {1123, 56}, {1125, 58}, {1129, 43}, {1130, 44},
      {1131, 45}, {1132, 46}, {1133, 47}, {1134, 57}, {1135, 54}, {1139, 55},
  }};
  for (const auto& [key, message] : kTexts) {
    if (key == command) return ToQString(MessageText(message));
  }
  return {};
}

}  // namespace tavoli
