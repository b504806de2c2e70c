// Cuts a message text into the parts that travel as separate PDUs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "services/sms/sms_references.h"
#include "services/sms/sms_submit_encoder.h"

namespace tavoli {

// Septets of text in one part of a long message (160 less its header).
inline constexpr std::size_t kSmsPartSeptets = kMaxSmsSeptets - kConcatHeaderSeptets;
// Parts a long message can have: its header counts them in one octet.
inline constexpr std::size_t kMaxSmsParts = 255;

// A text of at most 160 septets is one part (an empty text too); a longer one is cut into
// parts of at most 152 septets, the last taking the rest. Characters of the extension table
// take two septets and are never cut in two. Empty when the text needs more than 255 parts.
// 161 plain characters give parts of 152 and 9.
// With `ucs2` every character takes two octets: up to 70 characters are one part, a longer
// text is cut into parts of 66 (the header takes 7 of the 140 octets).
std::vector<std::string> SplitSmsText(std::string_view text, bool ucs2 = false);

// True when every character of a cp1250 text has a code in the default alphabet (its
// extension table included): "€" and "ä" have, "č" and "ť" have not.
bool FitsGsmAlphabet(std::string_view text);

// Whether a text goes as UCS-2: the "Unicode (UCS-2)" option is on and, when the diacritics
// were removed first (`diacritics_removed`), a character the default alphabet lacks
// remains. Without the option the default alphabet carries it, "?" for what it lacks.
bool SmsGoesAsUcs2(std::string_view text, bool unicode, bool diacritics_removed);

// What the user asked to send or store.
struct SmsSendRequest {
  std::string text;  // cp1250
  std::string recipient;
  std::string service_centre;
  bool status_report = false;
  bool flash = false;
  bool ucs2 = false;  // the text goes as UCS-2 (SmsGoesAsUcs2 decides)
  std::int32_t validity_minutes = 0;
};

// One encoder per part, in order: numbers trimmed of blanks at both ends, options copied,
// and for a long message the concatenation header with one reference drawn for all parts.
// Empty when the text needs more than 255 parts.
std::vector<SmsSubmitEncoder> PrepareSmsParts(const SmsSendRequest& request,
                                              SmsReferences& references);

}  // namespace tavoli
