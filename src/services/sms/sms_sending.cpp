/*
 * Sends or stores a message through the phone link as one or more PDUs. SendSms prepares the
 * parts, then encodes one, hands it over and records the number the phone answered before it turns
 * to the next. The first part that fails ends the run, and the numbers of parts already taken stay
 * in the report. HandSmsToPhone holds the two-step dialogue: the command line with the length,
 * then, once the phone prompts, the PDU text and Ctrl-Z. Other functions here pick values out of
 * reply lines.
 */
#include "services/sms/sms_sending.h"

#include "link/phone_link.h"
#include "link/reply_end.h"

namespace tavoli {
namespace {

constexpr std::size_t kPieceClosesAbove = 200;
constexpr std::size_t kServiceCentreLineLength = 40;

bool IsNumberChar(char c) { return c == '#' || c == '+' || (c >= '0' && c <= '9'); }

}  // namespace

std::string SmsSubmitCommandLine(SmsSendMode mode, int tpdu_length) {
  std::string line = mode == SmsSendMode::kSend ? "AT+CMGS=" : "AT+CMGW=";
  line += std::to_string(tpdu_length);
  line += '\r';
  return line;
}

std::vector<std::string> SmsPduPieces(std::string_view hex) {
  std::vector<std::string> pieces;
  std::string piece;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    piece += hex.substr(i, 2);
    // Digits are added in pairs, so a piece closes at 202 characters and no octet is split: 450
    // digits go out as 202, 202 and 46.
    if (piece.size() > kPieceClosesAbove) {
      pieces.push_back(std::move(piece));
      piece.clear();
    }
  }
  if (!piece.empty()) pieces.push_back(std::move(piece));
  return pieces;
}

std::string ServiceCentreFromReply(std::string_view line) {
  line = line.substr(0, kServiceCentreLineLength);
  std::size_t first = 0;
  while (first < line.size() && !IsNumberChar(line[first])) ++first;
  std::size_t end = first;
  while (end < line.size() && IsNumberChar(line[end])) ++end;
  return std::string(line.substr(first, end - first));
}

namespace {

// The number of "+CMGW: 5" / "+CMGS: 12" in a reply; -1 without one.
int NumberAnswered(std::string_view reply) {
  const std::size_t colon = reply.find(": ");
  if (colon == std::string_view::npos) return -1;
  int value = 0;
  std::size_t i = colon + 2;
  const std::size_t start = i;
  // Taking six digits at most keeps the value within an int, however long the number in the reply
  // is.
  while (i < reply.size() && i - start < 6 && reply[i] >= '0' && reply[i] <= '9') {
    value = value * 10 + (reply[i++] - '0');
  }
  return i > start ? value : -1;
}

// The phone's words in its final error line: "memory full" of "+CMS ERROR: memory full";
// "" when the line gives a number only or there is none.
std::string RefusalReason(std::string_view error_text) {
  const std::string_view line = LastCompleteLine(error_text);
  const std::size_t colon = line.find("ERROR: ");
  if (colon == std::string_view::npos) return {};
  const std::string_view words = line.substr(colon + 7);
  if (words.find_first_not_of("0123456789") == std::string_view::npos) return {};
  return std::string(words);
}

}  // namespace

bool HandSmsToPhone(PhoneLink& link, SmsSendMode mode, const EncodedSmsSubmit& pdu) {
  link.SetPrompt(kPduPrompt);
  // An OK status alone is not enough: without the prompt in the reply's tail the phone has not
  // asked for a PDU, and the hex text must not be sent.
  const bool asked = link.Execute(SmsSubmitCommandLine(mode, pdu.tpdu_length)).ok() &&
                     link.Tail().find(kPduPrompt) != std::string_view::npos;
  link.SetPrompt("");  // a view with data: the engine copies it with memcpy
  if (!asked) {
    // The phone may still be waiting for a PDU, so the cancel character goes out before giving up;
    // with no phone found there is nothing to cancel.
    if (link.PhoneFound()) link.WriteText(std::string_view(&kCancelPdu, 1));
    return false;
  }
  for (const std::string& piece : SmsPduPieces(PduHex(pdu.octets))) link.WriteText(piece);
  ScopedReplyTimeout patience(link, kSmsSubmitReplyTimeout);
  link.WriteText(std::string_view(&kCtrlZ, 1));
  return link.WaitReply().ok();
}

bool SendSms(PhoneLink& link, SmsReferences& references, SmsSendMode mode,
             const SmsSendRequest& request, SmsSendReport* report) {
  SmsSendReport ignored;
  SmsSendReport& out = report != nullptr ? *report : ignored;
  out = SmsSendReport{};
  const std::vector<SmsSubmitEncoder> parts = PrepareSmsParts(request, references);
  out.parts = static_cast<int>(parts.size());
  if (parts.empty()) return false;
  for (const SmsSubmitEncoder& part : parts) {
    // Each part is encoded just before it goes, so a part that is never sent takes no
    // message reference.
    const EncodedSmsSubmit pdu = EncodeSmsSubmit(part, references);
    if (!pdu.ok) return false;
    if (!HandSmsToPhone(link, mode, pdu)) {
      out.reason = RefusalReason(link.ErrorText());
      return false;
    }
    // A reply without a number adds -1, so the entries stay in step with the parts that were
    // taken.
    out.taken.push_back(NumberAnswered(link.Store()));
  }
  return true;
}

std::string SmsWriteStorage(PhoneLink& link) {
  // +CPMS: "SM",9,20,"SM",9,20,"SM",9,20: the second quoted code.
  const std::string_view line = link.Query("AT+CPMS?").line;
  std::size_t quote = 0;
  for (int n = 0; n < 2; ++n) {
    quote = line.find('"', quote);
    if (quote == std::string_view::npos) return {};
    quote = line.find('"', quote + 1);
    if (quote == std::string_view::npos) return {};
    ++quote;
  }
  const std::size_t open = line.find('"', quote);
  if (open == std::string_view::npos) return {};
  const std::size_t close = line.find('"', open + 1);
  if (close == std::string_view::npos || close - open - 1 > 2) return {};
  return std::string(line.substr(open + 1, close - open - 1));
}

Answer<std::string> ReadServiceCentre(PhoneLink& link) {
  const Reply reply = link.Query(kServiceCentreQuery);
  // The status goes along with the number, so a caller can tell a failed query from an answer that
  // names no centre.
  return {ServiceCentreFromReply(reply.line), reply.status};
}

}  // namespace tavoli
