// The accelerator table "ShortCuts" as data, and the one rule that turns a key press into an
// accelerator's command.
//
// Accelerators come in two kinds, as the table always had them: a key with modifiers
// (Alt+X, Ctrl+F2, Insert, the arrows) and a character code (Ctrl+letter is the character
// 1-26). A character accelerator fires for every key that types that character: Enter types
// character 13, which is Ctrl+M, so Enter opens the melody window.
#pragma once

#include <QKeySequence>
#include <optional>
#include <span>

class QKeyEvent;

namespace tavoli {

struct ShortcutRow {
  enum class Kind { kKey, kCharacter };
  Kind kind;
  // kKey: the key and its modifiers (shift, control and alt must match exactly);
  // kCharacter: `code` is the character (1-26 for Ctrl+A .. Ctrl+Z).
  int key = 0;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
  int code = 0;
  int command = 0;
};

std::span<const ShortcutRow> ShortCuts();

// The character a key press types for the character accelerators: Ctrl+A .. Ctrl+Z give 1-26
// (with or without Shift), Enter and Return 13, Tab 9, Backspace 8, Esc 27; 0 for any other.
int CharacterCode(int key, Qt::KeyboardModifiers modifiers);

// The command of the accelerator that `key` with `modifiers` fires, if any.
std::optional<int> ShortcutCommand(int key, Qt::KeyboardModifiers modifiers);

}  // namespace tavoli
