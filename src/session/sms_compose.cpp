#include "session/sms_compose.h"

#include <charconv>

#include "services/dialling.h"
#include "services/sms/sms_composition.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

constexpr std::int32_t kMinutesPerHour = 60;
constexpr std::int32_t kMinutesPerDay = 1440;
constexpr std::size_t kFieldTextLength = 50;  // recipient and service centre as read

std::string TrimEnds(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return std::string(s.substr(first, last - first + 1));
}

std::string TrimTrailingBlanks(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

std::int32_t ValidityNumber(std::string_view text) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return 0;
  return value;
}

}  // namespace

std::vector<SmsRecipientItem> SmsRecipientItems(const AppContext& context) {
  std::vector<SmsRecipientItem> items;
  const PhoneBookList* list = nullptr;
  if (const auto& phone_list = context.session.phone_list()) {
    list = &*phone_list;
  } else if (const auto& local_list = context.session.local_list()) {
    list = &local_list->entries;
  }
  if (list == nullptr) return items;
  for (const PhoneBookEntry& entry : *list) {
    std::string line = TrimTrailingBlanks(entry.name + "  " + entry.number);
    if (TrimEnds(line).empty()) continue;
    items.push_back({std::move(line), entry.number});
  }
  return items;
}

int RecipientItemFor(const std::vector<SmsRecipientItem>& items, const std::string& recipient) {
  if (recipient.empty()) return -1;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].line.compare(0, recipient.size(), recipient) == 0) return static_cast<int>(i);
  }
  return -1;
}

SmsForm OpenSmsForm(AppContext& context) {
  SmsForm form;
  form.recipients = SmsRecipientItems(context);
  const ViewSelection& selection = context.view.selection;
  std::string recipient;
  if (selection.calendar_entry) {
    if (static_cast<int>(selection.calendar_entry->type) == kCalendarCallType) {
      recipient = selection.calendar_entry->description;
    }
  } else if (selection.entry) {
    recipient = selection.entry->number;
  } else if (selection.sms) {
    recipient = selection.sms->address;
    form.text = selection.sms->joined_text.substr(
        0, std::min(selection.sms->joined_text.size(), kMaxSmsDialogCharacters));
  }
  recipient = TrimEnds(recipient);
  const int item = RecipientItemFor(form.recipients, recipient);
  form.recipient = item >= 0 ? form.recipients[static_cast<std::size_t>(item)].line : recipient;

  const SmsOptions& options = context.settings.sms_options;
  form.unit = options.validity_hours     ? SmsValidityUnit::kHours
              : options.validity_minutes ? SmsValidityUnit::kMinutes
                                         : SmsValidityUnit::kDays;
  form.flash = options.display_only;
  form.status_report = options.delivery_report;
  form.remove_diacritics = options.remove_diacritics;
  form.unicode = options.unicode;
  form.validity = std::to_string(context.settings.sms_validity_count);
  form.service_centre = ReadServiceCentre(context.link).value;
  return form;
}

std::string SmsRecipientNumber(const SmsForm& form) {
  const std::string text =
      form.recipient.substr(0, std::min(form.recipient.size(), kFieldTextLength));
  for (const SmsRecipientItem& item : form.recipients) {
    if (item.line == form.recipient) return item.number;
  }
  return RecipientFromText(text);
}

void RememberSmsOptions(Settings& settings, const SmsForm& form) {
  SmsOptions& options = settings.sms_options;
  options.remove_diacritics = form.remove_diacritics;
  options.unicode = form.unicode;
  options.display_only = form.flash;
  options.delivery_report = form.status_report;
  options.validity_minutes = form.unit == SmsValidityUnit::kMinutes;
  options.validity_hours = form.unit == SmsValidityUnit::kHours;
  options.validity_days = form.unit == SmsValidityUnit::kDays;
  // The field takes four digits, so the number fits the setting's 16 bits.
  settings.sms_validity_count =
      static_cast<std::int16_t>(std::min<std::int32_t>(ValidityNumber(form.validity), 32767));
}

SmsSendRequest SmsRequestFromForm(const SmsForm& form) {
  SmsSendRequest request;
  request.text = SmsTextToSend(form.text, form.remove_diacritics);
  request.text.resize(std::min(request.text.size(), kMaxSmsDialogCharacters));
  request.ucs2 = SmsGoesAsUcs2(request.text, form.unicode, form.remove_diacritics);
  request.recipient = SmsRecipientNumber(form);
  request.service_centre =
      form.service_centre.substr(0, std::min(form.service_centre.size(), kFieldTextLength));
  request.status_report = form.status_report;
  request.flash = form.flash;
  const std::int32_t number = std::min<std::int32_t>(ValidityNumber(form.validity), 32767);
  switch (form.unit) {
    case SmsValidityUnit::kMinutes:
      request.validity_minutes = number;
      break;
    case SmsValidityUnit::kHours:
      request.validity_minutes = number * kMinutesPerHour;
      break;
    case SmsValidityUnit::kDays:
      request.validity_minutes = number * kMinutesPerDay;
      break;
  }
  return request;
}

bool StoreOrSendSms(AppContext& context, SmsSendMode mode, const SmsForm& form) {
  RememberSmsOptions(context.settings, form);
  const bool ok = SendSms(context.link, context.sms_references, mode, SmsRequestFromForm(form));
  if (mode == SmsSendMode::kStore) {
    context.ui.ShowMessage("Ukladanie SMS",
                           ok ? "Správa bola úspešne uložená"_cp : "Chyba pri ukladaní správy!"_cp);
  } else {
    context.ui.ShowMessage("Odosielanie SMS"_cp, ok ? "Správa bola úspešne odeslaná"_cp
                                                    : "Chyba pri odosielaní správy!"_cp);
  }
  return ok;
}

}  // namespace tavoli
