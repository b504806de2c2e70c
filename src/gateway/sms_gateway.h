// The service's work over one phone: keep the connection (and find the phone again after a
// pulled cable or a switch-off), take what arrived into the inbox, send what the outbox
// holds, and settle whatever a killed run left half done. One round at a time; the caller
// sleeps between rounds for as long as Round says.
//
//   SmsGateway gateway(config, store, log, ui, port, clock);
//   for (;;) WaitForSignal(gateway.Round(std::time(nullptr)));
#pragma once

#include <string>
#include <vector>

#include "gateway/gateway_config.h"
#include "gateway/gateway_log.h"
#include "gateway/gateway_store.h"
#include "gateway/gateway_ui.h"
#include "link/clock.h"
#include "link/connection.h"
#include "link/phone_link.h"
#include "link/serial_port.h"
#include "services/sms/sms_message.h"
#include "services/sms/sms_references.h"

namespace tavoli::gateway {

class SmsGateway {
 public:
  SmsGateway(const GatewayConfig& config, GatewayStore& store, GatewayLog& log, GatewayUi& ui,
             SerialPort& port, Clock& clock);
  SmsGateway(const SmsGateway&) = delete;
  SmsGateway& operator=(const SmsGateway&) = delete;

  // Does one round of work at `now` (seconds since the epoch). Returns the seconds until the
  // next round is due: 0 when work is waiting already.
  int Round(long long now);

  // Says "stopped" in the status table and closes the link.
  void Stop(long long now);

  // Whether the phone is there to be listened to (WaitForPhone then waits on its line).
  bool Listening() const;
  // Waits up to `ms` on the idle line for the phone's announcements; true as soon as one
  // said a message or a report came (+CMTI, +CDSI): the next round reads it at once.
  bool WaitForPhone(int ms);

  PhoneLink& link() { return link_; }

 private:
  // The outcome of handing a part to the phone.
  enum class Outcome { kDone, kRefused, kUnknown };

  struct Listed {
    int index = 0;
    int status = 0;
    int length = 0;
    std::string pdu;
  };

  bool EnsureConnected(long long now);
  void SetUp();
  bool Select(SmsStorage storage);
  bool ListStorage(SmsStorage storage, std::vector<Listed>* out);
  bool ReadOne(int index, Listed* out);
  bool DeleteAt(int index);
  void ReceiveAll(long long now);
  void TakeListed(SmsStorage storage, const Listed& entry, long long now);
  bool SettleMessage(long long id, long long now);
  bool SettlePart(OutboxPart& part, long long now);
  // True when the message needs no more rounds now (sent, failed, released, or waiting for
  // the phone).
  bool SendMessage(OutboxMessage message, long long now);
  bool PrepareParts(const OutboxMessage& message, long long now);
  bool EncodeParts(const OutboxMessage& message, std::vector<OutboxPart>* out);
  // New messages, taken and sent a batch at a time (kBatchParts parts), up to `most`: one
  // transaction records a batch as sent and takes the next. Returns how many were taken;
  // *stop when something (a refusal, the phone, the database) ends the round's sending.
  int SendBatch(long long now, int most, bool* stop);
  // AT+CMGW and AT+CMSS for a part that is not on the phone, recording nothing: kDone with
  // the part "sent" and its copy at store_index; kRefused with the part "pending" (or
  // "stored" when its copy could not be deleted); kUnknown when the phone went away.
  Outcome HandOver(OutboxPart& part, std::string* reason);
  // Records that the copies of sent parts have left the phone's storage.
  void RecordDeletedCopies();
  // A last part leaves its final record (its copy deleted from the storage) to the caller,
  // which writes it together with the message's end; `*held` says so.
  // `fresh`: the part was stored "storing" with the message's parts a moment ago and has not
  // gone to the phone since, so there is nothing to settle.
  Outcome SendPart(OutboxPart& part, long long now, std::string* reason, bool last = false,
                   bool* held = nullptr, bool fresh = false);
  void Refused(const OutboxMessage& message, OutboxPart& part, const std::string& reason,
               long long now);
  bool LinkGone() const;
  void Status(const std::string& state, const std::string& detail, long long now);

  const GatewayConfig& config_;
  GatewayStore& store_;
  GatewayLog& log_;
  GatewayUi& ui_;
  PhoneLink link_;
  Connection connection_;
  SmsReferences references_;

  SmsStorage own_storage_ = SmsStorage::kSm;
  std::vector<SmsStorage> storages_;
  int selected_ = -1;  // the storage AT+CPMS last chose for reading (-1: not known)
  std::string service_centre_;
  bool announced_ = false;  // AT+CNMI took our wish for +CMTI
  bool arrived_ = false;    // a +CMTI or +CDSI came since the storages were last read
  long long next_connect_ = 0;
  int connect_failures_ = 0;
  long long next_receive_ = 0;
  // Sent parts whose copies have been deleted from the phone's storage, not yet recorded:
  // the next batch's first transaction writes them (a run killed before only looks at the
  // empty slot again).
  std::vector<OutboxPart> deleted_copies_;
  int batch_parts_ = 16;  // the parts of the next batch: kBatchParts, or what last fitted
  std::string last_state_;
  std::string last_detail_;
};

// The TPDU of a PDU in hex (the service centre address cut off), upper case: what tells two
// stored copies of one part apart from others, whatever centre the phone wrote in front.
std::string TpduHex(std::string_view pdu_hex);

}  // namespace tavoli::gateway
