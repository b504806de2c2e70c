// Joins the parts of long messages in the message list into one message each.
#pragma once

#include "services/sms/sms_list.h"

namespace tavoli {

// Parts belong together when they have the same reference, the same total, the same
// address (the sender of a received message) and the same message type; storage does not
// matter, as a phone may file the parts of one message in both memories.
//
// Within such a group the first part (sequence 1, the first in list order when there are
// copies) takes, for each following sequence number, the first part with that number not yet
// taken; its joined text is the part texts in sequence order and its `parts` the place of
// each. Taken parts leave the list. Parts left over (their first part is not in the phone,
// or they are second copies) are joined the same way among themselves, starting from the
// lowest sequence number present, so they stay visible and deletable. A message that lacks
// some of its parts is marked `partial`. Messages joined by an earlier call stay as they are.
void JoinSmsParts(SmsList& list);

}  // namespace tavoli
