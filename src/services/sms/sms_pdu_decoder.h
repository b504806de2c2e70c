// Turns one stored PDU, as the phone lists it, into an SmsMessage.
#pragma once

#include <cstdint>
#include <string_view>

#include "services/sms/sms_message.h"

namespace tavoli {

// Decodes the hex text of one PDU: service centre address first, then the TPDU, whose
// length in characters (twice the octets the listing gave) is `tpdu_chars`. Whatever the
// text holds, the result is a message: one that is shorter than its fields, or has other
// characters than hex digits, comes back with `malformed` set and its missing octets read
// as 0. Characters beyond the listed length are not read.
//
// DELIVER, SUBMIT and, for received messages, status reports are decoded; a status report
// gets the recipient as its address, the time the message was delivered (or given up) as its
// time, and a text that says whether it arrived. Other types keep an empty text.
//
// The joined text of a message that is not part of a long one is its part text; parts get
// theirs when the list is joined.
SmsMessage DecodeSmsPdu(std::uint8_t status, int index, SmsStorage storage,
                        std::string_view pdu_hex, int tpdu_chars);

}  // namespace tavoli
