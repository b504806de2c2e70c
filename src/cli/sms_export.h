// The forms sms export writes: a JSON document of every message, and mbox mails.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "services/sms/sms_message.h"

namespace tavoli::cli {

// {"messages": [...]}: the objects of sms list --json, pretty printed, ending in a newline.
std::string SmsJsonDocument(const std::vector<nlohmann::ordered_json>& messages);

// One mail of an mbox file (RFC 4155): the "From " line, From: (received) or To: (sent)
// with the number and the name, Date:, the storage, index and status as X-SMS- headers, and
// the text in UTF-8 with its "From " lines quoted; ends in an empty line.
std::string SmsMboxEntry(const SmsMessage& message, const std::string& name);

}  // namespace tavoli::cli
