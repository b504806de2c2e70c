/*
 * Turns a message record into status, storage and flag words, the view's information text, one CSV
 * export line and the list of places to delete. The functions keep no state and leave the record
 * unchanged. The flag words are shared by the information text and the export line, so a change to
 * them shows in both.
 */
#include "services/sms/sms_message.h"

#include "texts/csv_quote.h"

namespace tavoli {
namespace {

// A field of the export line: the message text keeps its line breaks.
void AppendQuoted(std::string& out, std::string_view field) {
  AppendQuotedField(out, field, LineBreaks::kKeep);
}

}  // namespace

std::string_view SmsStorageName(SmsStorage storage) {
  return storage == SmsStorage::kMe ? "ME" : "SM";
}

std::string_view SmsStatusWord(std::uint8_t status) {
  switch (status) {
    case kSmsReceivedUnread:
      return "REC_UNREAD";
    case kSmsReceivedRead:
      return "REC_READ";
    case kSmsStoredUnsent:
      return "STO_UNSENT";
    case kSmsStoredSent:
      return "STO_SENT";
    default:
      return {};
  }
}

std::string SmsFlagWords(const SmsMessage& message) {
  std::string words;
  if (message.eight_bit) words += " 8b";
  if (message.flash) words += " disp";
  if (message.status_report) words += " potv";
  return words;
}

std::string SmsInfoText(const SmsMessage& message) {
  std::string text = " ";
  text += SmsStorageName(message.storage);
  text += ' ';
  // A flag word brings its own leading blank, so a flash message in SM gives " SM  disp" with two
  // blanks, and one without flags gives " SM ".
  text += SmsFlagWords(message);
  if (message.concatenated) {
    text += " EMS";
    if (message.partial) {
      // An empty parts list means the message stands for itself alone, so it counts as one: a lone
      // part of three reads "1/3".
      const std::size_t present = message.parts.empty() ? 1 : message.parts.size();
      text += ' ' + std::to_string(present) + '/' + std::to_string(message.concat_total);
    }
  }
  return text;
}

std::string SmsExportLine(const SmsMessage& message, std::string_view name) {
  std::string line;
  line.reserve(64 + name.size() + message.address.size() + message.joined_text.size());
  AppendQuoted(line, SmsStatusWord(message.status));
  line += ',';
  line += std::to_string(message.index);
  line += ',';
  AppendQuoted(line, name);
  line += ',';
  AppendQuoted(line, message.display_time);
  line += ',';
  // The apostrophe keeps a spreadsheet from reading the number as a number.
  AppendQuoted(line, "'" + message.address);
  line += ',';
  AppendQuoted(line, SmsFlagWords(message));
  line += ',';
  AppendQuoted(line, message.joined_text);
  line += "\r\n";
  return line;
}

std::int32_t SmsValidityInMinutes(const SmsMessage& message) {
  constexpr std::int32_t kMinutesPerDay = 24 * 60;
  // Two weeks give 2 * 7 * 1440 = 20160 minutes.
  return message.validity_minutes + message.validity_days * kMinutesPerDay +
         message.validity_weeks * 7 * kMinutesPerDay;
}

std::vector<SmsPartLocation> SmsDeletionTargets(const SmsMessage& message) {
  // A joined message already has its own place in the parts list; adding it here as well would
  // send a second delete for the same index.
  if (message.parts.empty()) return {{message.storage, message.index}};
  return message.parts;
}

}  // namespace tavoli
