// The answer of AT+COPS=?, the network search, which the +COPS command of
// network_commands.cpp hands over to the operators family.
#pragma once

#include "sim/phone_state.h"
#include "sim/reply_writer.h"

namespace phonesim {

// +COPS: (2,"EUROTEL - SK",,"23102"),(1,"Orange SK",,"23101"),,(0,1,3,4),(0,2), after the
// scenario's search time.
void AnswerNetworkSearch(const PhoneState& state, ReplyWriter& reply);

}  // namespace phonesim
