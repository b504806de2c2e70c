// The phone's message storages as the message commands see them: SM (the SIM) and ME (the
// phone's memory), slots numbered from 1, each holding a status and the PDU octets as the
// phone lists them (service centre address first). The scenario's readable entries become
// PDUs here, through the phone's own encoder.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/scenario.h"
#include "sim/sms_pdu.h"

namespace phonesim {

// Message status values of PDU mode.
inline constexpr int kRecUnread = 0;
inline constexpr int kRecRead = 1;
inline constexpr int kStoUnsent = 2;
inline constexpr int kStoSent = 3;
inline constexpr int kAnyStatus = 4;  // AT+CMGL=4: every message

struct StoredSms {
  int status = kRecRead;
  std::string pdu;  // octets, service centre address first
  int length = 0;   // what the listing shows: the TPDU's octets
};

class SmsStore {
 public:
  SmsStore(std::string name, int slot_count);

  const std::string& name() const { return name_; }
  int Total() const { return static_cast<int>(slots_.size()); }
  int Used() const;
  // The message in slot `index` (from 1); nullptr for an empty slot or one out of range.
  StoredSms* At(int index);
  // Puts a message into `index`, or into the first free slot for 0. Returns the slot, or
  // nullopt when it is taken, out of range, or (for 0) the storage is full.
  std::optional<int> Put(int index, StoredSms message);
  bool Erase(int index);

 private:
  std::string name_;
  std::vector<std::optional<StoredSms>> slots_;
};

// A message that left the phone with AT+CMGS.
struct SentSms {
  int reference = 0;  // the message reference the phone answered with
  std::string pdu;    // the octets as the program wrote them
  SmsPdu decoded;
};

enum class SmsMemory { kSm = 0, kMe = 1 };

// A message or status report on its way to the phone: due at `due_ms` (the phone's clock).
struct PendingSms {
  int64_t due_ms = 0;
  StoredSms sms;
  bool report = false;
};

// AT+CNMI: <mt> 1 announces a stored message with +CMTI; <ds> 1 routes a status report
// to the line (+CDS, not stored), 2 stores it and announces it with +CDSI.
struct NewMessageIndications {
  int mode = 0;
  int mt = 0;
  int bm = 0;
  int ds = 0;
  int bfr = 0;
};

struct SmsState {
  explicit SmsState(const Messages& messages);

  SmsStore& Store(SmsMemory memory) { return stores[static_cast<int>(memory)]; }
  // The storage of a name as AT+CPMS takes it ("SM", "me"); nullopt for one the phone
  // does not have.
  std::optional<SmsMemory> MemoryNamed(std::string_view name) const;

  std::array<SmsStore, 2> stores;
  // AT+CPMS: <mem1> read, list and delete; <mem2> write and send; <mem3> receive.
  std::array<SmsMemory, 3> memories{};
  std::string service_centre;
  int service_centre_type = 145;
  int next_reference = 1;
  std::vector<SentSms> sent;
  std::vector<PendingSms> arrivals;  // in no order; the earliest due goes first
  int next_concat_reference = 0;     // of the next long message the control FIFO brings
  NewMessageIndications indications;
};

// The stored form of a scenario entry: its PDU built by the phone's encoder (or its raw PDU).
// nullopt and *error when the entry cannot be encoded.
std::optional<StoredSms> MakeStoredSms(const SmsEntry& entry, const Messages& messages,
                                       std::string* error);
// The PDU record of an entry, before encoding; nullopt and *error for a field it cannot take.
std::optional<SmsPdu> EntryToPdu(const SmsEntry& entry, const Messages& messages,
                                 std::string* error);

// Checks the message part of a scenario: slots, indexes, statuses, and that every entry
// encodes. Returns an empty string when all is well.
std::string ValidateMessages(const Messages& messages);

}  // namespace phonesim
