// The one place where the core's cp1250 texts and colour numbers meet Qt's types: every
// widget that shows a text of the core converts it here, and every text a widget gives back
// to the core comes through here.
#pragma once

#include <QColor>
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavoli {

// A cp1250 text of the core as a QString ("Kováč" stays "Kováč").
QString ToQString(std::string_view cp1250);
// A QString as cp1250 bytes; a character cp1250 lacks becomes `replacement`.
std::string ToCp1250(const QString& text, char replacement = '?');

// The settings keep colours as the number 0x00BBGGRR (red in the low byte).
QColor ColorFromSetting(int32_t value);
int32_t SettingFromColor(const QColor& color);

}  // namespace tavoli
