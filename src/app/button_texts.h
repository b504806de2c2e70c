// The texts of the buttons that the boxes and dialogs share, written once.
#pragma once

#include <QString>

namespace tavoli {

inline QString OkButtonText() { return QStringLiteral("OK"); }
inline QString CancelButtonText() { return QString::fromUtf8("Zrušiť"); }
inline QString YesButtonText() { return QString::fromUtf8("Áno"); }
inline QString NoButtonText() { return QStringLiteral("Nie"); }

}  // namespace tavoli
