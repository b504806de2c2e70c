#include "services/sms_splitting.h"

#include "services/sms_septets.h"

namespace tavoli {
namespace {

std::string TrimBlanks(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return std::string(s.substr(first, last - first + 1));
}

}  // namespace

std::vector<std::string> SplitSmsText(std::string_view text) {
  if (SmsSeptetCount(text) <= kMaxSmsSeptets) return {std::string(text)};
  std::vector<std::string> parts;
  std::string part;
  std::size_t septets = 0;
  for (char c : text) {
    const std::size_t cost = static_cast<std::size_t>(SmsSeptetCost(c));
    if (septets + cost > kSmsPartSeptets) {
      if (parts.size() + 1 == kMaxSmsParts) return {};
      parts.push_back(std::move(part));
      part.clear();
      septets = 0;
    }
    part += c;
    septets += cost;
  }
  parts.push_back(std::move(part));
  return parts;
}

std::vector<SmsSubmitEncoder> PrepareSmsParts(const SmsSendRequest& request,
                                              SmsReferences& references) {
  const std::vector<std::string> texts = SplitSmsText(request.text);
  std::vector<SmsSubmitEncoder> parts;
  if (texts.empty()) return parts;
  parts.reserve(texts.size());
  const bool concatenated = texts.size() > 1;
  const std::uint16_t reference = concatenated ? references.DrawConcatenationReference() : 0;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SmsSubmitEncoder& part = parts.emplace_back();
    part.text = texts[i];
    part.recipient = TrimBlanks(request.recipient);
    part.service_centre = TrimBlanks(request.service_centre);
    part.status_report = request.status_report;
    part.flash = request.flash;
    part.validity_minutes = request.validity_minutes;
    if (concatenated) {
      part.concatenated = true;
      part.reference = reference;
      part.total = static_cast<std::uint16_t>(texts.size());
      part.sequence = static_cast<std::uint16_t>(i + 1);
    }
  }
  return parts;
}

}  // namespace tavoli
