/*
 * Ties a label to its field through Qt's buddy mechanism, and marks the key letter in a text from
 * elsewhere.
 */
#include "app/field_keys.h"

#include <QLabel>

namespace tavoli {

QLabel* FieldLabel(const QString& text, QWidget* field, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(field);
  return label;
}

QString WithKey(const QString& text, QChar letter) {
  QString keyed;
  keyed.reserve(text.size() + 8);
  bool marked = false;
  for (const QChar c : text) {
    if (c == QLatin1Char('&')) {
      keyed += QLatin1String("&&");
      continue;
    }
    // "R&D" with the letter 'd' becomes "R&&&D": a doubled ampersand, then the mark.
    if (!marked && c.toLower() == letter.toLower()) {
      keyed += QLatin1Char('&');
      marked = true;
    }
    keyed += c;
  }
  return keyed;
}

}  // namespace tavoli
