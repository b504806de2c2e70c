// sms export --format json|mbox: every message of both storages in a form other programs
// read: one JSON document, or an mbox file (one mail per message) for a mail program.
#include "cli/sms_export.h"

#include <cstdio>
#include <ctime>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "texts/cp1250.h"

namespace tavoli::cli {
namespace {

// "Mon, 14 Jun 2005 10:30:00" from the sort key "2005/06/14 10:30:00" (the phone's local
// time; the zone it was received in is not kept); empty for a message without a time.
struct MailTime {
  std::string header;  // for Date:
  std::string from;    // for the "From " line: "Tue Jun 14 10:30:00 2005"
};

MailTime MailTimeOf(std::string_view sort_key) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  const std::string key(sort_key);
  if (std::sscanf(key.c_str(), "%d/%d/%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6 || mo < 1 ||
      mo > 12 || d < 1 || d > 31) {
    return {};
  }
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  // Days since 1970-01-01 (a Thursday) from the civil calendar, for the weekday.
  const int yy = y - (mo <= 2 ? 1 : 0);
  const int era = (yy >= 0 ? yy : yy - 399) / 400;
  const int yoe = yy - era * 400;
  const int doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const long days = static_cast<long>(era) * 146097 + doe - 719468;
  const int weekday = static_cast<int>(((days % 7) + 11) % 7);  // 0 Sunday
  // The zone of this computer at that moment: the phone keeps no zone of its own.
  std::tm local{};
  local.tm_year = y - 1900;
  local.tm_mon = mo - 1;
  local.tm_mday = d;
  local.tm_hour = h;
  local.tm_min = mi;
  local.tm_sec = s;
  local.tm_isdst = -1;
  char zone[8] = "+0000";
  if (std::mktime(&local) != static_cast<std::time_t>(-1)) {
    std::strftime(zone, sizeof zone, "%z", &local);
  }
  char header[64];
  char from[64];
  std::snprintf(header, sizeof header, "%s, %02d %s %04d %02d:%02d:%02d %s", kDays[weekday], d,
                kMonths[mo - 1], y, h, mi, s, zone);
  std::snprintf(from, sizeof from, "%s %s %2d %02d:%02d:%02d %04d", kDays[weekday], kMonths[mo - 1],
                d, h, mi, s, y);
  return {header, from};
}

// An address as a mail address part: the number, or "telefon" for a message without one.
std::string MailAddress(std::string_view number) {
  std::string out;
  for (const char c : number) {
    if ((c >= '0' && c <= '9') || c == '+') out += c;
  }
  return out.empty() ? "telefon" : out;
}

}  // namespace

std::string SmsJsonDocument(const std::vector<nlohmann::ordered_json>& messages) {
  nlohmann::ordered_json all = nlohmann::ordered_json::array();
  for (const auto& message : messages) all.push_back(message);
  return nlohmann::ordered_json{{"messages", all}}.dump(2) + "\n";
}

std::string SmsMboxEntry(const SmsMessage& message, const std::string& name) {
  const MailTime time = MailTimeOf(message.sort_key);
  const std::string address = MailAddress(message.address);
  const bool sent = message.status == kSmsStoredSent || message.status == kSmsStoredUnsent;
  const std::string phone = "<" + address + "@sms.invalid>";
  const std::string who =
      name.empty() || name == message.address ? phone : "\"" + Cp1250ToUtf8(name) + "\" " + phone;
  std::string out = "From " + address + "@sms.invalid " +
                    (time.from.empty() ? "Thu Jan  1 00:00:00 1970" : time.from) + "\n";
  out += sent ? "To: " + who + "\n" : "From: " + who + "\n";
  if (!time.header.empty()) out += "Date: " + time.header + "\n";
  out += "Subject: SMS " + std::string(sent ? "pre " : "od ") + address + "\n";
  out +=
      "MIME-Version: 1.0\nContent-Type: text/plain; charset=UTF-8\n"
      "Content-Transfer-Encoding: 8bit\n";
  out += "X-SMS-Storage: " + std::string(SmsStorageName(message.storage)) + "\n";
  out += "X-SMS-Index: " + std::to_string(message.index) + "\n";
  out += "X-SMS-Status: " + std::string(SmsStatusWord(message.status)) + "\n\n";
  // A body line that starts with "From " (after any ">") would begin a new mail: quoted.
  const std::string body = Cp1250ToUtf8(message.joined_text);
  std::size_t at = 0;
  while (at <= body.size()) {
    std::size_t end = body.find('\n', at);
    if (end == std::string::npos) end = body.size();
    std::string line = body.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t quotes = line.find_first_not_of('>');
    if (quotes != std::string::npos && line.compare(quotes, 5, "From ") == 0) line.insert(0, ">");
    out += line + "\n";
    at = end + 1;
  }
  out += "\n";
  return out;
}

}  // namespace tavoli::cli
