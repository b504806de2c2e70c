// Messages and status reports that reach the phone from the network, unasked: each lands
// in the receive storage (AT+CPMS's third) when it is due, and the phone says so on the line
// as AT+CNMI asks (+CMTI, +CDSI, or the report itself as +CDS).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/phone_state.h"

namespace phonesim {

// Queues the scenario's incoming messages on the phone's clock, counted from power-on.
void ScheduleIncoming(PhoneState& state, int64_t power_on_ms);

// Queues a message (or a status report: type "status-report") from the network, due at
// due_ms. False and *error when the entry does not encode.
bool QueueArrival(PhoneState& state, const SmsEntry& message, int64_t due_ms, std::string* error);

// Queues a status report for a message that just left the phone.
void ScheduleStatusReport(PhoneState& state, const SmsPdu& sent, int reference);

// When the next arrival is due; nullopt when none waits.
std::optional<int64_t> NextArrivalAt(const PhoneState& state);

// Delivers everything due by now_ms and returns the unsolicited texts to put on the line,
// in order ("+CMTI: \"SM\",3", "+CDS: 25\r\n0791..."). A message that finds the storage
// full stays with the network, which tries again later.
std::vector<std::string> DeliverDueArrivals(PhoneState& state, int64_t now_ms);

// Appends a message that left the phone to the scenario's sent log, when it names one.
void LogSentMessage(const PhoneState& state, const SentSms& sent);

}  // namespace phonesim
