// What the network does to a running phone on the tester's word: one line a command, read
// from the control FIFO (tavoli-phonesim --control PATH).
//
//   deliver +421905000001 Ahoj, ideme do Café?
//   deliver-long +421905000001 <a text longer than one message: sent in parts>
//   deliver-part +421905000001 REF TOTAL SEQ <the text of that one part>
//   report REF STATUS [+421900000001]
//
// A text goes in the default alphabet when it can, else in UCS-2; a long one is cut as a
// phone cuts it (153 septets or 67 characters a part) and its parts arrive at once. A report
// names the message reference it confirms and its TP-ST (0 delivered); the recipient is the
// one the phone last sent that reference to, unless the line names one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sim/phone_state.h"

namespace phonesim {

// Queues what `line` asks for, due at now_ms. Returns "" or what is wrong with the line.
std::string ApplyControlLine(std::string_view line, PhoneState& state, int64_t now_ms);

}  // namespace phonesim
