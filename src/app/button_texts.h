// The texts of the buttons that the boxes and dialogs share, written once.
#pragma once

#include <QString>

namespace tavoli {

inline QString OkButtonText() { return QStringLiteral("OK"); }
inline QString CancelButtonText() { return QString::fromUtf8("Zrušiť"); }

}  // namespace tavoli
