// Handing SMS-SUBMIT PDUs to the phone: the texts of the prompt dialogue and the service
// centre number the phone keeps.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavoli {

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
