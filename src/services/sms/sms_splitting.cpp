#include "services/sms/sms_splitting.h"

#include "services/sms/sms_septets.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

std::string TrimBlanks(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return std::string(s.substr(first, last - first + 1));
}

}  // namespace

std::vector<std::string> SplitSmsText(std::string_view text, bool ucs2) {
  if (ucs2) {
    // cp1250 has no character outside the basic plane: one UCS-2 unit per byte.
    if (text.size() <= kMaxUcs2Characters) return {std::string(text)};
    std::vector<std::string> parts;
    for (std::size_t at = 0; at < text.size(); at += kUcs2PartCharacters) {
      if (parts.size() == kMaxSmsParts) return {};
      parts.emplace_back(text.substr(at, kUcs2PartCharacters));
    }
    return parts;
  }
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

bool FitsGsmAlphabet(std::string_view text) {
  // The letters of the default alphabet (GSM 03.38) beyond ASCII that cp1250 also has; every
  // other one would arrive as "?" or as a look-alike ("í" as "ì", "ô" as "ø").
  static constexpr std::u32string_view kGsmLetters =
      U"\u00A4\u00A7\u00C4\u00C7\u00C9\u00D6"
      U"\u00DC\u00DF\u00E4\u00E9\u00F6\u00FC"
      U"\u20AC";
  for (const char c : text) {
    const char32_t cp = Cp1250ToCodePoint(static_cast<unsigned char>(c));
    if (cp == '\r' || cp == '\n') continue;
    if (cp >= 0x20 && cp < 0x7F && cp != '`') continue;  // the extension table has [ ] { } ...
    if (kGsmLetters.find(cp) != std::u32string_view::npos) continue;
    return false;
  }
  return true;
}

bool SmsGoesAsUcs2(std::string_view text, bool unicode, bool diacritics_removed) {
  if (!unicode) return false;
  return !diacritics_removed || !FitsGsmAlphabet(text);
}

std::vector<SmsSubmitEncoder> PrepareSmsParts(const SmsSendRequest& request,
                                              SmsReferences& references) {
  const std::vector<std::string> texts = SplitSmsText(request.text, request.ucs2);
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
    part.ucs2 = request.ucs2;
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
