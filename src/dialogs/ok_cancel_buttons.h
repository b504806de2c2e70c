// The "OK" / "Zrušiť" row under the small setting dialogs: OK accepts the dialog, Zrušiť
// rejects it.
#pragma once

class QDialog;
class QDialogButtonBox;

namespace tavoli {

// Made as a child of nothing; the caller puts it into the dialog's layout.
QDialogButtonBox* OkCancelButtons(QDialog& dialog);

}  // namespace tavoli
