/*
 * Keeps the accelerators as a constant table and finds a key press's command by scanning it from
 * the top, where the first matching row wins. Key rows compare the key and its modifiers;
 * character rows compare the code that CharacterCode makes of the same press. Both functions first
 * mask off modifiers other than Shift, Ctrl and Alt.
 */
#include "app/shortcut_table.h"

namespace tavoli {
namespace {

using K = ShortcutRow::Kind;

constexpr ShortcutRow Key(int key, Qt::KeyboardModifiers modifiers, int command) {
  return {K::kKey, key, modifiers, 0, command};
}
constexpr ShortcutRow Ctrl(char letter, int command) {
  // The letter must be a capital: 'C' gives 3, while 'c' would give 35, which CharacterCode does
  // not produce.
  return {K::kCharacter, 0, Qt::NoModifier, letter - 'A' + 1, command};
}

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kAlt = Qt::AltModifier;

const ShortcutRow kShortCuts[] = {
    Ctrl('C', 1106),  // the menu says Ctrl+P; the key has always been Ctrl+C
    Ctrl('V', 1129),
    Ctrl('Y', 1118),
    Key(Qt::Key_X, kAlt, 24340),
    Key(Qt::Key_Insert, kNone, 1131),
    Ctrl('E', 1132),
    Key(Qt::Key_Delete, kNone, 1133),
    Key(Qt::Key_F2, kCtrl, 1136),
    Key(Qt::Key_F2, kNone, 1137),
    Key(Qt::Key_L, kAlt, 1103),
    Key(Qt::Key_M, kAlt, 1104),
    Key(Qt::Key_H, kAlt, 1105),
    Key(Qt::Key_I, kAlt, 1100),
    Key(Qt::Key_N, kAlt, 1101),
    Key(Qt::Key_S, kAlt, 1102),
    Key(Qt::Key_O, kAlt, 1135),
    Ctrl('S', 1139),
    Ctrl('B', 1123),
    Ctrl('F', 1134),  // the menu says Ctrl+P
    Ctrl('L', 1125),
    Ctrl('M', 1116),  // character 13: Enter too
    Key(Qt::Key_Up, kNone, 1006),
    Key(Qt::Key_Down, kNone, 1007),
    Key(Qt::Key_Left, kNone, 1008),
    Key(Qt::Key_Right, kNone, 1009),
    Key(Qt::Key_PageUp, kNone, 1011),
    Key(Qt::Key_PageDown, kNone, 1010),
    Key(Qt::Key_Left, kCtrl, 1012),
    Key(Qt::Key_Right, kCtrl, 1013),
    Key(Qt::Key_Home, kNone, 1015),
    Key(Qt::Key_Home, kCtrl, 1015),
    Key(Qt::Key_End, kNone, 1016),
    Key(Qt::Key_End, kCtrl, 1016),
};

// Keypad keys count as the keys they stand for.
constexpr Qt::KeyboardModifiers kMatched =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

}  // namespace

std::span<const ShortcutRow> ShortCuts() { return kShortCuts; }

int CharacterCode(int key, Qt::KeyboardModifiers modifiers) {
  const Qt::KeyboardModifiers held = modifiers & kMatched;
  // Shift is dropped from the comparison, so Ctrl+Shift+C gives 3 just as Ctrl+C does. With Alt
  // held as well the test fails, and the next one returns 0.
  if (key >= Qt::Key_A && key <= Qt::Key_Z && (held & ~Qt::ShiftModifier) == kCtrl) {
    return key - Qt::Key_A + 1;
  }
  // Ctrl+Enter therefore does not count as character 13, but Shift+Enter does.
  if (held & (Qt::ControlModifier | Qt::AltModifier)) return 0;
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Tab:
      return 9;
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Escape:
      return 27;
    default:
      return 0;
  }
}

std::optional<int> ShortcutCommand(int key, Qt::KeyboardModifiers modifiers) {
  const Qt::KeyboardModifiers held = modifiers & kMatched;
  const int code = CharacterCode(key, modifiers);
  for (const ShortcutRow& row : kShortCuts) {
    // Code 0 stands for no character and must not match a row. Key rows need the exact modifiers:
    // Ctrl+Delete misses the plain Delete row.
    if (row.kind == K::kKey ? (row.key == key && row.modifiers == held)
                            : (code != 0 && row.code == code)) {
      return row.command;
    }
  }
  return std::nullopt;
}

}  // namespace tavoli
