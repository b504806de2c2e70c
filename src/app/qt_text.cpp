#include "app/qt_text.h"

#include "texts/cp1250.h"

namespace tavoli {

QString ToQString(std::string_view cp1250) {
  const std::u16string utf16 = Cp1250ToUtf16(cp1250);
  return QString::fromUtf16(utf16.data(), static_cast<qsizetype>(utf16.size()));
}

std::string ToCp1250(const QString& text, char replacement) {
  return Utf16ToCp1250(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                           static_cast<size_t>(text.size())),
                       replacement);
}

QColor ColorFromSetting(int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                static_cast<int>((v >> 16) & 0xFF));
}

int32_t SettingFromColor(const QColor& color) {
  return static_cast<int32_t>(static_cast<uint32_t>(color.red()) |
                              (static_cast<uint32_t>(color.green()) << 8) |
                              (static_cast<uint32_t>(color.blue()) << 16));
}

}  // namespace tavoli
