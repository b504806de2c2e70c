#include "sim/sms_arrivals.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

namespace phonesim {

bool QueueArrival(PhoneState& state, const SmsEntry& message, int64_t due_ms, std::string* error) {
  auto stored = MakeStoredSms(message, state.data.messages, error);
  if (!stored) return false;
  stored->status = kRecUnread;
  state.sms.arrivals.push_back({due_ms, std::move(*stored), message.type == "status-report"});
  return true;
}

void ScheduleIncoming(PhoneState& state, int64_t power_on_ms) {
  for (const SmsArrival& arrival : state.data.messages.incoming) {
    std::string error;
    // A scenario made in code is not validated; an entry that does not encode never comes.
    QueueArrival(state, arrival.message, power_on_ms + arrival.at_ms, &error);
  }
}

void ScheduleStatusReport(PhoneState& state, const SmsPdu& sent, int reference) {
  const Messages& setup = state.data.messages;
  const auto when = ParseSmsTime(setup.report_time);
  if (!setup.status_reports || !when) return;
  SmsPdu report;
  report.type = SmsType::kStatusReport;
  report.smsc = state.sms.service_centre;
  report.reference = reference;
  report.address = sent.address;
  report.time = *when;
  report.discharge_time = *when;
  report.report_status = 0;  // delivered
  std::string error;
  if (auto octets = EncodePdu(report, &error)) {
    const int length = TpduLength(*octets);
    state.sms.arrivals.push_back({state.now_ms + setup.report_delay_ms,
                                  StoredSms{kRecUnread, std::move(*octets), length}, true});
  }
}

std::optional<int64_t> NextArrivalAt(const PhoneState& state) {
  std::optional<int64_t> next;
  for (const PendingSms& p : state.sms.arrivals) {
    if (!next || p.due_ms < *next) next = p.due_ms;
  }
  return next;
}

std::vector<std::string> DeliverDueArrivals(PhoneState& state, int64_t now_ms) {
  std::vector<std::string> said;
  SmsState& sms = state.sms;
  for (;;) {
    auto due = sms.arrivals.end();
    for (auto it = sms.arrivals.begin(); it != sms.arrivals.end(); ++it) {
      if (it->due_ms <= now_ms && (due == sms.arrivals.end() || it->due_ms < due->due_ms)) due = it;
    }
    if (due == sms.arrivals.end()) break;
    PendingSms arrival = std::move(*due);
    sms.arrivals.erase(due);
    const NewMessageIndications& cnmi = sms.indications;
    if (arrival.report && cnmi.ds == 1) {
      // Routed to the line as it is, never stored.
      said.push_back("+CDS: " + std::to_string(arrival.sms.length) + "\r\n" +
                     ToHex(arrival.sms.pdu));
      continue;
    }
    SmsStore& store = sms.Store(sms.memories[2]);
    const auto index = store.Put(0, arrival.sms);
    if (!index) {
      // The network keeps a message the phone has no room for and offers it again later; a
      // status report that finds no room is lost, as on a real phone.
      if (!arrival.report) {
        arrival.due_ms = now_ms + state.data.messages.network_retry_ms;
        sms.arrivals.push_back(std::move(arrival));
        // Nothing else can land either until a slot is freed.
        break;
      }
      continue;
    }
    const std::string place = "\"" + store.name() + "\"," + std::to_string(*index);
    if (arrival.report && cnmi.ds == 2) said.push_back("+CDSI: " + place);
    if (!arrival.report && cnmi.mt == 1) said.push_back("+CMTI: " + place);
  }
  return said;
}

void LogSentMessage(const PhoneState& state, const SentSms& sent) {
  const std::string& path = state.data.messages.sent_log;
  if (path.empty()) return;
  nlohmann::ordered_json line = {{"reference", sent.reference},
                                 {"to", sent.decoded.address.value},
                                 {"text", sent.decoded.text},
                                 {"pdu", ToHex(sent.pdu)}};
  if (sent.decoded.concat) {
    line["concat"] = {{"reference", sent.decoded.concat->reference},
                      {"total", sent.decoded.concat->total},
                      {"sequence", sent.decoded.concat->sequence}};
  }
  std::ofstream out(path, std::ios::app);
  out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}

}  // namespace phonesim
