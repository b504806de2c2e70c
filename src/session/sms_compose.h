// The SMS dialog's work without its window: the recipient list, what the dialog shows when
// it opens, and the store and send of what the user filled in. The dialog fills an
// SmsForm; the rules here take it.
//
//   SmsForm form = OpenSmsForm(context);          // reads the service centre
//   form.text = "Ahoj";  form.recipient = "0900 123 456";
//   StoreOrSendSms(context, SmsSendMode::kSend, form);   // shows the result box
#pragma once

#include <string>
#include <vector>

#include "services/sms/sms_sending.h"
#include "session/app_context.h"

namespace tavoli {

// One line of the recipient combo box: "name  number" and the entry's number.
struct SmsRecipientItem {
  std::string line;
  std::string number;
};

enum class SmsValidityUnit { kMinutes = 0, kHours = 1, kDays = 2 };

// One field per control of the dialog, cp1250.
struct SmsForm {
  std::vector<SmsRecipientItem> recipients;  // the combo box's list
  std::string recipient;                     // the combo box's text
  std::string text;                          // the message edit, line breaks included
  bool flash = false;                        // "Len na displej telefónu"
  bool status_report = false;                // "Potvrdenie o doručení"
  bool remove_diacritics = false;            // "Zrušiť diakritiku"
  bool unicode = false;                      // "Unicode (UCS-2)"
  SmsValidityUnit unit = SmsValidityUnit::kDays;
  std::string validity;  // the validity field, decimal
  std::string service_centre;
};

// The recipient list: from the phone list when it exists, else from the local list; each
// line is the name, two blanks and the number, trailing blanks removed; empty lines left out.
std::vector<SmsRecipientItem> SmsRecipientItems(const AppContext& context);

// The dialog's first contents: the recipient list; the recipient (trimmed) and, for a
// message, its text, from the selection of the current view (a calendar call's
// description, a phonebook entry's number or a message's address); the options and the
// validity from the settings; the service centre as the phone keeps it (AT+CSCA?).
SmsForm OpenSmsForm(AppContext& context);

// The recipient's item in the combo box, chosen as the dialog does when it opens: the first
// line that begins with `recipient`; -1 when none does (the text then becomes the edit's).
int RecipientItemFor(const std::vector<SmsRecipientItem>& items, const std::string& recipient);

// The number a message goes to: the number of the list line when the combo box's text is
// one of its lines (a name may end in digits: "Peter 12  0900123456" goes to 0900123456),
// otherwise RecipientFromText of what the user typed.
std::string SmsRecipientNumber(const SmsForm& form);

// The options of the form as the settings keep them (SmsFlags, SmsValNum): an invalid or
// empty validity counts as 0.
void RememberSmsOptions(Settings& settings, const SmsForm& form);

// What SendSms is handed for the form: the text without line breaks (and without diacritics
// when asked), the recipient's number, the service centre, the options, the validity in
// minutes, and UCS-2 when SmsGoesAsUcs2 says so.
SmsSendRequest SmsRequestFromForm(const SmsForm& form);

// "Uložiť" / "Odoslať": remembers the options in the settings, stores or sends, and shows
// the result ("Správa bola úspešne uložená", "Chyba pri odosielaní správy!", ...). Returns
// whether the phone took the message.
bool StoreOrSendSms(AppContext& context, SmsSendMode mode, const SmsForm& form);

}  // namespace tavoli
