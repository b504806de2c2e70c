// The Alt keys of the dialogs' fields. A label names its field's key with an "&" before the
// letter, as the menus do, and hands the focus to the field it stands before.
#pragma once

#include <QChar>
#include <QLabel>
#include <QString>

namespace tavoli {

// A label for `field`: Alt and the letter after the "&" in `text` move the focus there.
QLabel* FieldLabel(const QString& text, QWidget* field, QWidget* parent = nullptr);

// `text` as a label with the key `letter`, for a text that is not the dialog's own (a text of
// the core, a device's name): an "&" of the text is doubled so that it shows, and an "&" goes
// before the first `letter` of either case. A text without that letter gets no key.
QString WithKey(const QString& text, QChar letter);

}  // namespace tavoli
