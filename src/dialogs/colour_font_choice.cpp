#include "dialogs/colour_font_choice.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QPushButton>
#include <array>

#include "app/button_texts.h"
#include "app/list/list_font.h"
#include "app/qt_text.h"
#include "data/settings.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

constexpr int kColour5 = 4;  // text_colors index of KEY_Color5

// Qt's own colour and font dialogs say "Cancel"; every other box of the program says
// "Zrušiť". (A native dialog of the desktop has no such button box and speaks its language.)
void SayZrusit(QDialog& dialog) {
  if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
    if (QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel)) {
      cancel->setText(CancelButtonText());
    }
  }
}

}  // namespace

void InstallCustomColours() {
  static constexpr std::array<QRgb, 16> kCustom = {
      qRgb(0, 0, 0),       qRgb(0, 0, 127),   qRgb(0, 127, 0),   qRgb(0, 127, 127),
      qRgb(127, 0, 0),     qRgb(127, 0, 127), qRgb(127, 127, 0), qRgb(192, 192, 192),
      qRgb(127, 127, 127), qRgb(0, 0, 255),   qRgb(0, 255, 0),   qRgb(0, 255, 255),
      qRgb(255, 0, 0),     qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(255, 255, 255)};
  for (int i = 0; i < static_cast<int>(kCustom.size()); ++i) {
    QColorDialog::setCustomColor(i, QColor(kCustom[static_cast<std::size_t>(i)]));
  }
}

std::int32_t* ColourSettingOf(Settings& settings, Command command) {
  switch (command) {
    case Command::kSelectionBackground:  // KEY_ColorBK
      return &settings.selected_background_color;
    case Command::kSelectionColour:  // KEY_ColorSel
      return &settings.selected_text_color;
    case Command::kColourIndex:
      return &settings.text_colors[0];  // KEY_Color1
    case Command::kColourName:
      return &settings.text_colors[2];  // KEY_Color3
    case Command::kColourNumber:
      return &settings.text_colors[3];  // KEY_Color4
    case Command::kColourSmsNumber:
      return &settings.text_colors[4];  // KEY_Color5
    case Command::kColourPhoneIndex:
      return &settings.text_colors[5];  // KEY_Color6
    case Command::kColourMessage:
      return &settings.text_colors[6];  // KEY_Color7
    default:
      return nullptr;
  }
}

QColor ChooseColour(QWidget* parent, const QColor& initial) {
  QColorDialog dialog(initial, parent);
  dialog.setWindowTitle(ToQString("Farba"));
  SayZrusit(dialog);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedColor();
}

bool ChooseTextColour(QWidget* parent, Settings& settings, Command command) {
  std::int32_t* setting = ColourSettingOf(settings, command);
  if (setting == nullptr) return false;
  const QColor chosen = ChooseColour(parent, ColorFromSetting(*setting));
  if (!chosen.isValid()) return false;
  *setting = SettingFromColor(chosen);
  return true;
}

bool ChooseListFont(QWidget* parent, Settings& settings) {
  QFontDialog dialog(ListFont(settings), parent);
  dialog.setWindowTitle(ToQString("Písmo"_cp));
  SayZrusit(dialog);
  if (dialog.exec() != QDialog::Accepted) return false;
  settings.list_font = LogicalFromFont(dialog.selectedFont());
  settings.custom_font = !settings.list_font.face_name.empty();
  const QColor colour = ChooseColour(parent, ColorFromSetting(settings.text_colors[kColour5]));
  if (colour.isValid()) settings.text_colors[kColour5] = SettingFromColor(colour);
  return true;
}

}  // namespace tavoli
