// The gateway's tables over either database: the schema and its migration, the outbox with
// its parts, the inbox with the parts of long messages still waiting for the rest, the
// received PDUs still on the phone, and one status row per service. docs/smsd-schema.md
// describes the tables; every change of state happens in one transaction.
//
//   GatewayStore store(*db, "host-a:/dev/ttyUSB0");
//   if (!store.Migrate()) ... store.error();
//   store.Enqueue({.recipient = "+421900000001", .text = "Ahoj"}, &id);
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gateway/database.h"

namespace tavoli::gateway {

// The newest schema this program knows; Migrate brings an older database up to it.
inline constexpr int kSchemaVersion = 2;

// Texts are UTF-8 in the database.
struct OutboxMessage {
  long long id = 0;
  std::string recipient;
  std::string text;
  bool ucs2 = false;
  bool flash = false;
  bool report = false;
  int validity_minutes = 0;
  int priority = 0;
  long long not_before = 0;  // seconds since the epoch; 0: at once
  std::string state;         // queued, taken, sent, failed
  std::string owner;
  std::string reason;
  long long created = 0;
  long long finished = 0;
};

// Where one part stands. pending: not on the phone; storing: AT+CMGW under way; stored: in
// the phone's storage at `store_index`, not sent; sending: AT+CMSS under way; sent; failed.
struct OutboxPart {
  long long message_id = 0;
  int sequence = 1;
  std::string pdu;  // upper-case hex, service centre address first
  int tpdu_length = 0;
  int reference = 0;  // TP-MR
  std::string state;
  int store_index = -1;
  int attempts = 0;
  long long next_try = 0;
  std::string reason;
  long long sent_at = 0;
  int report_status = -1;  // TP-ST of the delivery report; -1 none yet
};

struct InboxMessage {
  long long id = 0;
  std::string sender;
  std::string text;
  std::string sent_time;  // the service centre's time stamp, "2001/06/12 15:17:09"
  std::string coding;     // 7bit, 8bit, ucs2
  bool flash = false;
  int parts = 1;
  std::string owner;
  long long received = 0;
};

// One received PDU, decoded, as it lies in the phone.
struct ReceivedPdu {
  std::string storage;  // SM, ME
  int index = 0;
  std::string pdu;  // hex as listed
  std::string sender;
  std::string text;  // UTF-8
  std::string sent_time;
  std::string coding;
  bool flash = false;
  bool concatenated = false;
  int concat_reference = 0;
  int concat_total = 1;
  int concat_sequence = 1;
  // A status report: the TP-MR of the message it is about and its TP-ST.
  bool status_report = false;
  int report_reference = 0;
  int report_status = 0;
};

struct ServiceStatus {
  std::string owner;
  std::string state;  // running, no-phone, sim-locked, storage-full, stopped ...
  std::string detail;
  long long updated = 0;
};

class GatewayStore {
 public:
  // `owner` names this service in the shared tables; tavolictl passes "".
  GatewayStore(Database& db, std::string owner) : db_(db), owner_(std::move(owner)) {}

  // Creates the tables or brings them up to kSchemaVersion. False when the database is
  // newer than this program or a statement failed.
  bool Migrate();
  int SchemaVersion();

  bool Enqueue(const OutboxMessage& message, long long* id);

  // The next message this service works on: one it took before (and did not finish), else
  // the queued message of highest priority that is due, taken for this service so that no
  // other takes it. nullopt when none is due (or the database failed: see error()).
  std::optional<OutboxMessage> TakeNext(long long now);
  // Its two halves: a message this service took before and did not finish (not one whose
  // next part waits for a retry); the next queued message that is due, taken.
  std::optional<OutboxMessage> TakeOwn(long long now);
  std::optional<OutboxMessage> TakeQueued(long long now);
  // Gives a message this service took back to the queue, due again at `next_try`.
  bool Release(long long id, long long next_try, const std::string& reason);
  bool Finish(long long id, bool sent, const std::string& reason, long long now);
  // Gives back a taken message none of whose parts went to the phone: queued again at once,
  // its parts forgotten (whoever takes it encodes them anew).
  bool GiveBack(long long id);

  std::vector<OutboxPart> Parts(long long id);
  // Stores the encoded parts of a taken message together with the next message reference;
  // each in its own state ("pending" when it has none).
  bool AddParts(const std::vector<OutboxPart>& parts, int next_reference);
  bool UpdatePart(const OutboxPart& part);
  // The last part's final record and the message's end in one transaction (one sync of the
  // database instead of two).
  bool FinishWithPart(const OutboxPart& part, long long now);
  // The messages of this service with a part that was on its way to the phone when the
  // service stopped, or a sent part whose copy is still in the phone's storage.
  std::vector<long long> UnsettledMessages();

  // The next TP-MR this service hands out (kept across restarts so that delivery reports
  // find their parts); `fallback` when none is kept yet.
  int NextReference(int fallback);

  // Sets the delivery outcome of the most recent sent part of this service with TP-MR
  // `reference` that has none yet. False when there was no such part.
  bool MatchReport(int reference, int status, long long now);

  // Whether a PDU in the phone's `storage` at `index` has been taken into the inbox already
  // (then it only waits to be deleted from the phone).
  bool Known(const std::string& storage, int index, const std::string& pdu);
  // Takes a received PDU: an ordinary message goes into the inbox; a part of a long message
  // waits for the others and the last one to come puts the whole message there. One
  // transaction, which also marks the PDU as known.
  bool Receive(const ReceivedPdu& pdu, long long now);
  // The PDU has left the phone.
  bool Forget(const std::string& storage, int index, const std::string& pdu);

  bool SetStatus(const std::string& state, const std::string& detail, long long now);

  std::vector<InboxMessage> Inbox(long long after_id = 0);
  std::vector<OutboxMessage> Outbox();
  std::vector<ServiceStatus> Statuses();
  long long PendingCount();

  // Runs `work` in one transaction (one sync of the database): what the calls inside it
  // change happens together or not at all. Calls that make a transaction of their own join
  // this one. False when `work` returned false or the commit failed (then see error()).
  bool Atomically(const std::function<bool()>& work) { return Transaction(work); }

  const std::string& error() const { return error_; }

 private:
  bool Exec(std::string_view sql, const std::vector<SqlValue>& params = {},
            std::vector<SqlRow>* rows = nullptr);
  bool Fail();
  bool Transaction(const std::function<bool()>& work);
  bool MatchReportRows(int reference, int status, long long now, std::vector<SqlRow>* rows);

  Database& db_;
  std::string owner_;
  std::string error_;
  int transaction_depth_ = 0;
};

}  // namespace tavoli::gateway
