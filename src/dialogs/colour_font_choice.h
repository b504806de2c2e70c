// The colours of the list texts (the colour commands) and the list font (Command::kFont):
// the colour dialog with the run's sixteen custom colours, and the font dialog followed by
// the colour dialog for "KEY_Color5" (Qt's font dialog has no colour of its own).
#pragma once

#include <QColor>
#include <cstdint>

#include "texts/command.h"

class QWidget;

namespace tavoli {

struct Settings;

// The sixteen custom colours the colour dialog offers, set once when the commands are made;
// what the user adds to them stays for the run.
void InstallCustomColours();

// The setting a colour command changes (KEY_Color1 ... KEY_ColorBK); null for another
// command.
std::int32_t* ColourSettingOf(Settings& settings, Command command);

// Opens the colour dialog on `initial`; returns the chosen colour, or an invalid one when the
// user cancelled.
QColor ChooseColour(QWidget* parent, const QColor& initial);

// A colour command: the setting takes the chosen colour. Returns whether it changed.
bool ChooseTextColour(QWidget* parent, Settings& settings, Command command);

// The font command: the font dialog opens on the chosen list font (or the default one); on
// OK the lf* values and the custom-font flag are set, then the colour dialog asks for the
// colour of the texts painted with "KEY_Color5". Returns whether the font was chosen.
bool ChooseListFont(QWidget* parent, Settings& settings);

}  // namespace tavoli
