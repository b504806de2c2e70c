#include "services/sms_sending.h"

#include "link/phone_link.h"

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

bool HandSmsToPhone(PhoneLink& link, SmsSendMode mode, const EncodedSmsSubmit& pdu) {
  link.SetPrompt(kPduPrompt);
  link.Execute(SmsSubmitCommandLine(mode, pdu.tpdu_length));
  const bool asked = link.LastOk() && link.Tail().find(kPduPrompt) != std::string_view::npos;
  link.SetPrompt("");  // a view with data: the engine copies it with memcpy
  if (!asked) {
    if (link.PhoneFound()) link.WriteText(std::string_view(&kCancelPdu, 1));
    return false;
  }
  for (const std::string& piece : SmsPduPieces(PduHex(pdu.octets))) link.WriteText(piece);
  ScopedReplyTimeout patience(link, kSmsSubmitReplyTimeout);
  link.WriteText(std::string_view(&kCtrlZ, 1));
  link.WaitReply();
  return link.LastOk();
}

bool SendSms(PhoneLink& link, SmsReferences& references, SmsSendMode mode,
             const SmsSendRequest& request) {
  const std::vector<SmsSubmitEncoder> parts = PrepareSmsParts(request, references);
  if (parts.empty()) return false;
  for (const SmsSubmitEncoder& part : parts) {
    // Each part is encoded just before it goes, so a part that is never sent takes no
    // message reference.
    const EncodedSmsSubmit pdu = EncodeSmsSubmit(part, references);
    if (!pdu.ok || !HandSmsToPhone(link, mode, pdu)) return false;
  }
  return true;
}

std::string ReadServiceCentre(PhoneLink& link) {
  return ServiceCentreFromReply(link.Query(kServiceCentreQuery));
}

}  // namespace tavoli
