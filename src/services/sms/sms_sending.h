// Handing SMS-SUBMIT PDUs to the phone: the texts of the prompt dialogue and the service
// centre number the phone keeps.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "link/reply.h"
#include "services/sms/sms_references.h"
#include "services/sms/sms_splitting.h"
#include "services/sms/sms_submit_encoder.h"

namespace tavoli {

class PhoneLink;

enum class SmsSendMode { kStore = 0, kSend = 1 };

// Ends the PDU after the "> " prompt.
inline constexpr char kCtrlZ = 0x1A;
// What the phone sends to ask for the PDU.
inline constexpr std::string_view kPduPrompt = "> ";
// Hundredths of a second to wait for the answer after Ctrl-Z: sending goes over the air.
inline constexpr int kSmsSubmitReplyTimeout = 800;

// When the phone does not ask for the PDU (it answered ERROR, or the prompt did not come in
// time), the PDU is not written: a phone that waits for commands would take the hex for
// commands. This is written instead; it ends a PDU input that a slow phone may still open,
// and the part counts as failed.
inline constexpr char kCancelPdu = 0x1B;  // ESC

inline constexpr std::string_view kServiceCentreQuery = "AT+CSCA?";

// What became of the parts of one text: those the phone took, each with the number it
// answered (+CMGW: the index it stored the part at; +CMGS: the message reference), the parts
// there were, and the phone's own words when it refused one ("memory full").
struct SmsSendReport {
  std::vector<int> taken;  // by part, in order: the number of "+CMGW: 5", -1 without one
  int parts = 0;
  std::string reason;
};

// Stores (AT+CMGW) or sends (AT+CMGS) a whole text as one message or as the parts of a long
// one, in order, while the phone says OK to each; true when it said OK to the last. Nothing
// is sent when a number is too short or too long: the first PDU fails to encode. `report`,
// when given, says which parts the phone took and why it refused one.
bool SendSms(PhoneLink& link, SmsReferences& references, SmsSendMode mode,
             const SmsSendRequest& request, SmsSendReport* report = nullptr);

// The storage AT+CMGW stores into (the second of AT+CPMS?): "SM", "ME", or "" when the phone
// does not say.
std::string SmsWriteStorage(PhoneLink& link);

// Hands one PDU to the phone: the command, the phone's "> ", the hex in pieces, Ctrl-Z, and
// up to 8 seconds of patience for the answer. True when the phone said OK.
bool HandSmsToPhone(PhoneLink& link, SmsSendMode mode, const EncodedSmsSubmit& pdu);

// The service centre number the phone keeps, as AT+CSCA? gives it ("+421903333000"), or ""
// when the phone does not answer with one; with the outcome of AT+CSCA?.
Answer<std::string> ReadServiceCentre(PhoneLink& link);

// The line handed to Execute: "AT+CMGW=19\r" to store, "AT+CMGS=19\r" to send. The engine
// adds its own carriage return, so the phone gets two; it takes the second as the end of an
// empty first line of hex.
std::string SmsSubmitCommandLine(SmsSendMode mode, int tpdu_length);

// The hex text of a PDU cut into the pieces written one after another: a piece is closed as
// soon as it holds more than 200 characters, so pieces have 202 except the last.
std::vector<std::string> SmsPduPieces(std::string_view hex);

// The number in the first line of AT+CSCA?'s reply (its prefix already off): the line is cut
// to 40 characters, then the first run of "#", "+" and digits is taken.
// "\"+421903333000\",145" -> "+421903333000"; "" -> "".
std::string ServiceCentreFromReply(std::string_view line);

}  // namespace tavoli
