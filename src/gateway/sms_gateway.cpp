#include "gateway/sms_gateway.h"

#include <algorithm>
#include <cctype>

#include "link/access_codes.h"
#include "services/sms/sms_pdu_decoder.h"
#include "services/sms/sms_reading.h"
#include "services/sms/sms_sending.h"
#include "services/sms/sms_splitting.h"
#include "texts/ascii.h"
#include "texts/cp1250.h"

namespace tavoli::gateway {
namespace {

constexpr int kFirstReference = 145;  // what a fresh SmsReferences starts at
// Seconds between two tries to find the phone: doubled after every failure up to a minute.
constexpr int kFirstReconnectDelay = 2;
constexpr int kLongestReconnectDelay = 60;
// A locked SIM is looked at again after so long (someone may enter its PIN on the phone).
constexpr int kLockedSimDelay = 60;
// Messages sent in one round before the storages are looked at again (sooner when the
// phone announces an arrival).
constexpr int kMessagesPerRound = 100;
// Parts taken and sent together: their copies wait in the phone's storage (marked sent by
// the phone) until one transaction has recorded them all, so the database syncs twice for
// the batch rather than a few times for each part. A storage that fills up first makes the
// batches smaller (see batch_parts_).
constexpr int kBatchParts = 16;
// Hundredths of a second for AT+CMSS: the message goes over the air.
constexpr int kSendFromStorageTimeout = 800;
constexpr std::size_t kMaxPduLine = 1024;
// The <stat> of a message stored unsent / sent (AT+CMGW, AT+CMSS).
constexpr int kStoredUnsent = 2;
constexpr int kStoredSent = 3;
constexpr char kCannotEncode[] = "cannot be encoded (number or length)";

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The number after "<prefix>: " in the reply, -1 without one.
int AnsweredNumber(std::string_view reply, std::string_view prefix) {
  std::size_t at = reply.find(prefix);
  if (at == std::string_view::npos) return -1;
  at += prefix.size();
  while (at < reply.size() && reply[at] == ' ') ++at;
  int value = 0;
  const std::size_t start = at;
  while (at < reply.size() && at - start < 6 && reply[at] >= '0' && reply[at] <= '9') {
    value = value * 10 + (reply[at++] - '0');
  }
  return at > start ? value : -1;
}

std::optional<std::vector<std::uint8_t>> Octets(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::vector<std::uint8_t> out;
  out.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexValue(hex[i]);
    const int low = HexValue(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    out.push_back(static_cast<std::uint8_t>(high * 16 + low));
  }
  return out;
}

// The PDU of a part as the outbox keeps it (hex, the service centre's field first), ready to be
// handed to the phone again; nothing for a damaged one.
std::optional<EncodedSmsSubmit> StoredPdu(const OutboxPart& part) {
  const auto octets = Octets(part.pdu);
  if (!octets || octets->empty()) return std::nullopt;
  EncodedSmsSubmit pdu;
  pdu.ok = true;
  pdu.octets = *octets;
  pdu.centre_octets = (*octets)[0] + 1;
  pdu.tpdu_length = part.tpdu_length;
  return pdu;
}

// The text of a UCS-2 message as UTF-8, every character kept (the program's own texts are
// cp1250, which lacks most of them). The user data are the PDU's last TP-UDL octets, after
// the header when there is one. nullopt when the PDU does not hold them.
std::optional<std::string> Ucs2Text(const SmsMessage& m, std::string_view pdu_hex) {
  const auto octets = Octets(pdu_hex);
  if (!octets || m.user_data_length > octets->size()) return std::nullopt;
  std::size_t at = octets->size() - m.user_data_length;
  if (m.has_header) at += 1 + m.user_data_header.size();
  if (at > octets->size()) return std::nullopt;
  std::string text;
  for (; at + 1 < octets->size(); at += 2) {
    char32_t unit = static_cast<char32_t>((*octets)[at] << 8 | (*octets)[at + 1]);
    if (unit >= 0xD800 && unit < 0xDC00 && at + 3 < octets->size()) {
      const char32_t low = static_cast<char32_t>((*octets)[at + 2] << 8 | (*octets)[at + 3]);
      if (low >= 0xDC00 && low < 0xE000) {
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        at += 2;
      }
    }
    if (unit >= 0xD800 && unit < 0xE000) unit = 0xFFFD;  // a lone half of a pair
    AppendUtf8(text, unit);
  }
  return text;
}

std::string CodingName(const SmsMessage& m) {
  if (m.ucs2) return "ucs2";
  if (m.eight_bit) return "8bit";
  return "7bit";
}

// The phone's own words in the last line of a refusal ("+CMS ERROR: memory full").
std::string RefusalText(PhoneLink& link) {
  std::string_view text = link.ErrorText();
  while (!text.empty() && IsLineEnd(text.back())) text.remove_suffix(1);
  const std::size_t line = text.find_last_of("\r\n");
  if (line != std::string_view::npos) text.remove_prefix(line + 1);
  return text.empty() ? std::string("ERROR") : std::string(text);
}

}  // namespace

std::string TpduHex(std::string_view pdu_hex) {
  std::string upper;
  if (pdu_hex.size() < 2) return upper;
  const int high = HexValue(pdu_hex[0]);
  const int low = HexValue(pdu_hex[1]);
  if (high < 0 || low < 0) return upper;
  const std::size_t skip = 2 * (1 + static_cast<std::size_t>(high * 16 + low));
  if (skip > pdu_hex.size()) return upper;
  for (char c : pdu_hex.substr(skip)) {
    upper.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  }
  return upper;
}

SmsGateway::SmsGateway(const GatewayConfig& config, GatewayStore& store, GatewayLog& log,
                       GatewayUi& ui, SerialPort& port, Clock& clock)
    : config_(config),
      store_(store),
      log_(log),
      ui_(ui),
      link_(port, clock, ui),
      connection_(link_, [this] {
        return ConnectTarget{config_.device, config_.speed};
      }) {
  own_storage_ = config.storage == "ME" ? SmsStorage::kMe : SmsStorage::kSm;
  if (config.reply_timeout > 0) link_.SetReplyTimeout(config.reply_timeout);
  // The handler runs inside the engine's wait, where no command may start: it only notes
  // that the storages are to be read.
  link_.SetUnsolicitedHandler([this](std::string_view line) {
    if (line.starts_with("+CMTI:") || line.starts_with("+CDSI:")) arrived_ = true;
  });
}

bool SmsGateway::Listening() const { return !LinkGone(); }

bool SmsGateway::WaitForPhone(int ms) {
  if (arrived_) return true;
  link_.WaitUnsolicited(ms);
  return arrived_;
}

void SmsGateway::Status(const std::string& state, const std::string& detail, long long now) {
  if (state != last_state_ || detail != last_detail_) {
    if (state == "running" || state == "stopped") {
      log_.Notice(state == "stopped" ? std::string("stopped")
                                     : "phone ready on " + config_.device +
                                           (detail.empty() ? "" : " (" + detail + ")"));
    } else {
      log_.Warning(state + (detail.empty() ? "" : ": " + detail));
    }
  }
  last_state_ = state;
  last_detail_ = detail;
  if (!store_.SetStatus(state, detail, now)) log_.Error("database: " + store_.error());
}

// A phone that let a command time out counts as gone as well: switched off, it says nothing
// more, and only a new connection's probe tells when it is back.
bool SmsGateway::LinkGone() const {
  return !connection_.Connected() || !link_.PhoneFound() || link_.TimedOut();
}

bool SmsGateway::EnsureConnected(long long now) {
  if (!LinkGone()) return true;
  if (connection_.Connected() && link_.TimedOut()) {
    Status("no-phone", "the phone does not answer", now);
    connection_.Disconnect();
    next_connect_ = now;
  }
  if (now < next_connect_) return false;
  ui_.BeginConnection();
  selected_ = -1;
  if (connection_.Connected()) connection_.Disconnect();
  // ToggleConnection, not Connect: a failed attempt must not stop the next one.
  if (!connection_.ToggleConnection()) {
    const int delay =
        std::min(kLongestReconnectDelay, kFirstReconnectDelay << std::min(connect_failures_, 5));
    ++connect_failures_;
    next_connect_ = now + delay;
    Status("no-phone", "no answer on " + config_.device, now);
    return false;
  }
  connect_failures_ = 0;
  if (QueryPinState(link_) != kNoAccessCode) {
    Status("sim-locked",
           ui_.PinRefused() ? "the configured PIN was refused"
                            : "the SIM waits for a code the configuration lacks",
           now);
    connection_.Disconnect();
    next_connect_ = now + kLockedSimDelay;
    return false;
  }
  SetUp();
  if (LinkGone()) return false;
  if (service_centre_.empty()) {
    Status("no-service-centre", "the phone keeps none; set service_centre", now);
    connection_.Disconnect();
    next_connect_ = now + kLockedSimDelay;
    return false;
  }
  Status("running",
         announced_ ? "" : "polling every " + std::to_string(config_.poll_interval) + " s", now);
  next_receive_ = 0;
  return true;
}

void SmsGateway::SetUp() {
  const std::string name(SmsStorageName(own_storage_));
  // Writing, sending from and receiving into one storage, so that reading it sees them all.
  link_.Query("AT+CPMS=" + name + "," + name + "," + name);
  selected_ = static_cast<int>(own_storage_);
  storages_ = SmsStoragesToList(std::string(link_.Query(kSmsStoragesQuery).line));
  if (std::find(storages_.begin(), storages_.end(), own_storage_) == storages_.end()) {
    storages_.insert(storages_.begin(), own_storage_);
  }
  // New messages announced by +CMTI and reports stored and announced by +CDSI. A phone that
  // refuses is polled: the storages are read every poll_interval seconds either way.
  announced_ = link_.Query("AT+CNMI=1,1,0,2,1", Boxes::kQuiet).ok();
  service_centre_ =
      config_.service_centre.empty() ? ReadServiceCentre(link_).value : config_.service_centre;
  references_.SetNextMessageReference(
      static_cast<std::uint8_t>(store_.NextReference(kFirstReference) & 0xFF));
}

bool SmsGateway::Select(SmsStorage storage) {
  if (selected_ == static_cast<int>(storage)) return true;
  if (!SelectSmsStorage(link_, storage)) {
    selected_ = -1;
    return false;
  }
  selected_ = static_cast<int>(storage);
  return true;
}

bool SmsGateway::ListStorage(SmsStorage storage, std::vector<Listed>* out) {
  out->clear();
  if (!Select(storage)) return false;
  // A listing that broke off may have cut its last PDU: only a whole listing is trusted.
  return ListSelectedSms(link_, [&](const ListedSms& listed) {
    if (listed.pdu.size() > kMaxPduLine) return false;
    out->push_back(Listed{listed.index, listed.status, listed.length, std::string(listed.pdu)});
    return true;
  });
}

bool SmsGateway::ReadOne(int index, Listed* out) {
  if (!link_.Execute("AT+CMGR=" + std::to_string(index)).ok()) return false;
  const std::string_view store = link_.Store();
  const std::size_t head = store.find("+CMGR:");
  if (head == std::string_view::npos) return false;
  out->index = index;
  out->status = AnsweredNumber(store.substr(head), "+CMGR:");
  std::size_t start = store.find_first_of("\r\n", head);
  if (start == std::string_view::npos) return false;
  while (start < store.size() && IsLineEnd(store[start])) ++start;
  std::size_t end = start;
  while (end < store.size() && !IsLineEnd(store[end])) ++end;
  out->pdu.assign(store.substr(start, end - start));
  return !out->pdu.empty();
}

bool SmsGateway::DeleteAt(int index) { return link_.Query(SmsDeleteCommand(index)).ok(); }

void SmsGateway::ReceiveAll(long long now) {
  for (SmsStorage storage : storages_) {
    std::vector<Listed> listed;
    const bool whole = ListStorage(storage, &listed);
    if (LinkGone()) return;
    for (const Listed& entry : listed) {
      if (entry.status == kStoredUnsent || entry.status == kStoredSent) continue;  // our own
      TakeListed(storage, entry, now);
      if (LinkGone()) return;
    }
    (void)whole;  // what a broken listing gave is taken; the rest comes next round
  }
  if (last_state_ != "running") Status("running", "", now);
}

void SmsGateway::TakeListed(SmsStorage storage, const Listed& entry, long long now) {
  const std::string storage_name(SmsStorageName(storage));
  if (!store_.Known(storage_name, entry.index, entry.pdu)) {
    if (!store_.error().empty()) {
      log_.Error("database: " + store_.error());
      return;
    }
    const SmsMessage m =
        DecodeSmsPdu(static_cast<std::uint8_t>(entry.status), entry.index, storage, entry.pdu,
                     2 * std::min(entry.length, static_cast<int>(kMaxPduLine)));
    ReceivedPdu pdu;
    pdu.storage = storage_name;
    pdu.index = entry.index;
    pdu.pdu = entry.pdu;
    pdu.sender = Cp1250ToUtf8(m.address);
    pdu.text = Cp1250ToUtf8(m.part_text);
    if (m.ucs2 && !m.malformed) {
      if (auto wide = Ucs2Text(m, entry.pdu)) pdu.text = std::move(*wide);
    }
    pdu.sent_time = m.sort_key;
    pdu.coding = m.malformed ? "malformed" : CodingName(m);
    pdu.flash = m.flash;
    pdu.concatenated = m.concatenated;
    pdu.concat_reference = m.concat_reference;
    pdu.concat_total = m.concat_total;
    pdu.concat_sequence = m.concat_sequence;
    if (m.message_type == kSmsStatusReport) {
      pdu.status_report = true;
      pdu.report_reference = m.message_reference;
      pdu.report_status = m.delivery_status;
    }
    if (!store_.Receive(pdu, now)) {
      log_.Error("database: " + store_.error());
      return;
    }
    if (pdu.status_report) {
      log_.Info("delivery report for reference " + std::to_string(pdu.report_reference) +
                ": status " + std::to_string(pdu.report_status));
    } else {
      log_.Info("received from " + pdu.sender + " (" + storage_name + " " +
                std::to_string(entry.index) + ")");
    }
  }
  if (config_.keep_messages) return;
  // Only what the inbox holds leaves the phone.
  if (Select(storage) && DeleteAt(entry.index)) {
    if (!store_.Forget(storage_name, entry.index, entry.pdu))
      log_.Error("database: " + store_.error());
  }
}

bool SmsGateway::SettlePart(OutboxPart& part, long long now) {
  const std::string ours = TpduHex(part.pdu);
  if (part.state == "storing") {
    // AT+CMGW was under way: the phone's storage says whether it took the part.
    // AT+CMSS may have followed (a batch records its parts only once they have all gone):
    // a copy the phone marked sent proves that the part left.
    std::vector<Listed> listed;
    if (!ListStorage(own_storage_, &listed)) return false;
    part.state = "pending";
    part.store_index = -1;
    std::vector<int> copies;
    bool sent = false;
    for (const Listed& entry : listed) {
      if ((entry.status != kStoredUnsent && entry.status != kStoredSent) ||
          TpduHex(entry.pdu) != ours) {
        continue;
      }
      if (entry.status == kStoredSent) sent = true;
      if (entry.status == kStoredUnsent && part.store_index < 0) {
        part.state = "stored";
        part.store_index = entry.index;
      } else {
        copies.push_back(entry.index);
      }
    }
    if (sent) {
      // Recorded before any copy goes: the copies are the proof until then.
      if (part.store_index >= 0) copies.push_back(part.store_index);
      part.state = "sent";
      part.sent_at = now;
      part.store_index = -1;
    }
    log_.Info("part " + std::to_string(part.sequence) + " of message " +
              std::to_string(part.message_id) +
              (sent                     ? " was sent before the restart"
               : part.state == "stored" ? " found stored"
                                        : " was not stored"));
    if (!store_.UpdatePart(part)) return false;
    for (int index : copies) {  // further copies of the same part
      if (!DeleteAt(index)) return false;
    }
    return true;
  }
  if (part.state == "sending" || (part.state == "sent" && part.store_index >= 0)) {
    if (!Select(own_storage_)) return false;
    Listed entry;
    const bool read = ReadOne(part.store_index, &entry);
    if (LinkGone()) return false;
    const bool mine = read && TpduHex(entry.pdu) == ours;
    if (part.state == "sending") {
      if (mine && entry.status == kStoredUnsent) {
        // The phone's own mark proves it did not send it: it goes again.
        part.state = "stored";
      } else {
        part.state = "sent";
        part.sent_at = now;
        if (!(mine && entry.status == kStoredSent)) part.reason = "unconfirmed";
        log_.Info("part " + std::to_string(part.sequence) + " of message " +
                  std::to_string(part.message_id) + " was sent before the restart" +
                  (part.reason.empty() ? "" : " (not confirmed by the phone)"));
      }
      if (!store_.UpdatePart(part)) return false;
      if (part.state == "stored") return true;
    }
    if (mine && !DeleteAt(part.store_index)) return false;
    part.store_index = -1;
    return store_.UpdatePart(part);
  }
  return true;
}

bool SmsGateway::SettleMessage(long long id, long long now) {
  for (OutboxPart& part : store_.Parts(id)) {
    if (!SettlePart(part, now)) return false;
  }
  return true;
}

bool SmsGateway::EncodeParts(const OutboxMessage& message, std::vector<OutboxPart>* out) {
  SmsSendRequest request;
  request.text = Utf8ToCp1250(message.text);
  request.recipient = message.recipient;
  request.service_centre = service_centre_;
  request.status_report = message.report;
  request.flash = message.flash;
  request.ucs2 = message.ucs2;
  request.validity_minutes = message.validity_minutes;
  const std::vector<SmsSubmitEncoder> encoders = PrepareSmsParts(request, references_);
  std::vector<OutboxPart> parts;
  for (const SmsSubmitEncoder& encoder : encoders) {
    const EncodedSmsSubmit pdu = EncodeSmsSubmit(encoder, references_);
    if (!pdu.ok) break;
    OutboxPart part;
    part.message_id = message.id;
    part.sequence = static_cast<int>(parts.size()) + 1;
    part.pdu = PduHex(pdu.octets);
    part.tpdu_length = pdu.tpdu_length;
    // TP-MR follows the first octet of the TPDU.
    part.reference = pdu.octets[static_cast<std::size_t>(pdu.centre_octets) + 1];
    // The first part goes to the phone next: marked on its way with the parts themselves,
    // it costs the database one sync less, and a run killed before AT+CMGW finds nothing
    // stored and sends it as pending.
    if (parts.empty()) part.state = "storing";
    parts.push_back(std::move(part));
  }
  if (encoders.empty() || parts.size() != encoders.size()) {
    log_.Warning("message " + std::to_string(message.id) + " cannot be encoded");
    return false;
  }
  *out = std::move(parts);
  return true;
}

bool SmsGateway::PrepareParts(const OutboxMessage& message, long long now) {
  std::vector<OutboxPart> parts;
  if (!EncodeParts(message, &parts)) {
    if (!store_.Finish(message.id, false, kCannotEncode, now)) {
      log_.Error("database: " + store_.error());
    }
    return false;
  }
  if (!store_.AddParts(parts, references_.NextMessageReference())) {
    log_.Error("database: " + store_.error());
    return false;
  }
  return true;
}

SmsGateway::Outcome SmsGateway::SendPart(OutboxPart& part, long long now, std::string* reason,
                                         bool last, bool* held, bool fresh) {
  if (fresh && part.state == "storing") {
    part.state = "pending";  // in memory only: the database has it "storing" already
  } else if (part.state == "storing" || part.state == "sending") {
    if (!SettlePart(part, now)) return Outcome::kUnknown;
    if (part.state == "sent") return Outcome::kDone;
  }
  if (part.state == "pending") {
    const std::optional<EncodedSmsSubmit> pdu = StoredPdu(part);
    if (!pdu) {
      *reason = "damaged PDU";
      return Outcome::kRefused;
    }
    part.state = "storing";
    if (!fresh && !store_.UpdatePart(part)) return Outcome::kUnknown;
    const bool stored = HandSmsToPhone(link_, SmsSendMode::kStore, *pdu);
    const int index = AnsweredNumber(link_.Store(), "+CMGW:");
    if (stored && index > 0) {
      // Written down with the step to "sending" below: a run killed in between finds the
      // part "storing" and its copy in the storage.
      part.state = "stored";
      part.store_index = index;
    } else if (LinkGone() || link_.TimedOut()) {
      return Outcome::kUnknown;  // the storage tells at the next connection
    } else {
      *reason = RefusalText(link_);
      part.state = "pending";
      store_.UpdatePart(part);
      return Outcome::kRefused;
    }
  }
  if (part.state != "stored") return Outcome::kDone;
  part.state = "sending";
  if (!store_.UpdatePart(part)) return Outcome::kUnknown;
  bool sent = false;
  {
    ScopedReplyTimeout patience(link_, kSendFromStorageTimeout);
    sent = link_.Execute("AT+CMSS=" + std::to_string(part.store_index)).ok();
  }
  if (sent) {
    part.state = "sent";
    part.sent_at = now;
    const int reference = AnsweredNumber(link_.Store(), "+CMSS:");
    if (reference >= 0) part.reference = reference;
    if (!store_.UpdatePart(part)) return Outcome::kUnknown;
    if (Select(own_storage_) && DeleteAt(part.store_index)) {
      part.store_index = -1;
      // Left unwritten, the index only costs a restart a look at an empty slot: the part is
      // recorded sent already.
      if (last && held != nullptr) {
        *held = true;
      } else {
        store_.UpdatePart(part);
      }
    }
    return Outcome::kDone;
  }
  if (LinkGone() || link_.TimedOut()) return Outcome::kUnknown;
  // An error answer: the phone did not send it. The stored copy goes, the part waits.
  *reason = RefusalText(link_);
  if (Select(own_storage_) && DeleteAt(part.store_index)) {
    part.state = "pending";
    part.store_index = -1;
  } else {
    part.state = "stored";
  }
  store_.UpdatePart(part);
  return Outcome::kRefused;
}

SmsGateway::Outcome SmsGateway::HandOver(OutboxPart& part, std::string* reason) {
  const std::optional<EncodedSmsSubmit> pdu = StoredPdu(part);
  if (!pdu) {
    *reason = "damaged PDU";
    part.state = "pending";
    return Outcome::kRefused;
  }
  const bool stored = HandSmsToPhone(link_, SmsSendMode::kStore, *pdu);
  const int index = AnsweredNumber(link_.Store(), "+CMGW:");
  if (!stored || index <= 0) {
    if (LinkGone() || link_.TimedOut()) return Outcome::kUnknown;
    *reason = RefusalText(link_);
    part.state = "pending";
    return Outcome::kRefused;
  }
  part.state = "stored";
  part.store_index = index;
  bool sent = false;
  {
    ScopedReplyTimeout patience(link_, kSendFromStorageTimeout);
    sent = link_.Execute("AT+CMSS=" + std::to_string(index)).ok();
  }
  if (sent) {
    part.state = "sent";
    const int reference = AnsweredNumber(link_.Store(), "+CMSS:");
    if (reference >= 0) part.reference = reference;
    return Outcome::kDone;
  }
  if (LinkGone() || link_.TimedOut()) return Outcome::kUnknown;
  *reason = RefusalText(link_);
  if (Select(own_storage_) && DeleteAt(index)) {
    part.state = "pending";
    part.store_index = -1;
  }
  return Outcome::kRefused;
}

void SmsGateway::RecordDeletedCopies() {
  if (deleted_copies_.empty()) return;
  if (store_.Atomically([this] {
        for (const OutboxPart& part : deleted_copies_) {
          if (!store_.UpdatePart(part)) return false;
        }
        return true;
      })) {
    deleted_copies_.clear();
  } else {
    log_.Error("database: " + store_.error());
  }
}

int SmsGateway::SendBatch(long long now, int most, bool* stop) {
  struct Taken {
    OutboxMessage message;
    std::vector<OutboxPart> parts;
  };
  int taken = 0;
  // Takes the next batch inside the transaction under way: the new messages with their
  // parts, all "storing". A run killed after it lists the storage: a copy marked sent proves
  // a part left, one marked unsent goes from there, none means it never reached the phone.
  const auto claim = [&](std::vector<Taken>* into) {
    int parts = 0;
    while (parts < batch_parts_ && taken < most) {
      std::optional<OutboxMessage> message = store_.TakeQueued(now);
      if (!message) return store_.error().empty();
      ++taken;
      // A message given back after a refusal keeps its parts and their history: it stays
      // this gateway's and goes on its own (TakeOwn) once the batch is done.
      if (!store_.Parts(message->id).empty()) continue;
      if (!store_.error().empty()) return false;
      std::vector<OutboxPart> encoded;
      if (!EncodeParts(*message, &encoded)) {
        if (!store_.Finish(message->id, false, kCannotEncode, now)) return false;
        continue;
      }
      for (OutboxPart& part : encoded) part.state = "storing";
      if (!store_.AddParts(encoded, references_.NextMessageReference())) return false;
      parts += static_cast<int>(encoded.size());
      into->push_back({std::move(*message), std::move(encoded)});
    }
    return true;
  };
  // The copies deleted since they were recorded sent go into the same transaction.
  const auto record_deleted = [this] {
    for (const OutboxPart& part : deleted_copies_) {
      if (!store_.UpdatePart(part)) return false;
    }
    return true;
  };

  std::vector<Taken> batch;
  std::uint8_t first_reference = references_.NextMessageReference();
  if (!store_.Atomically([&] { return record_deleted() && claim(&batch); })) {
    references_.SetNextMessageReference(first_reference);
    log_.Error("database: " + store_.error());
    *stop = true;
    return 0;
  }
  deleted_copies_.clear();

  while (!batch.empty()) {
    // Handing over. Nothing is written while the batch goes, unless a part is refused.
    OutboxPart* refused = nullptr;
    const OutboxMessage* refused_message = nullptr;
    std::string reason;
    bool halted = false;  // the rest of the batch did not go to the phone
    bool unknown = false;
    const OutboxPart* in_doubt = nullptr;  // the part under way when the phone went away
    int sent = 0;
    for (Taken& t : batch) {
      for (OutboxPart& part : t.parts) {
        if (halted) {
          part.state = "pending";
          continue;
        }
        const Outcome outcome = HandOver(part, &reason);
        if (outcome == Outcome::kDone) {
          part.sent_at = now;
          ++sent;
          continue;
        }
        halted = true;
        if (outcome == Outcome::kUnknown) {
          unknown = true;  // stays "storing": the storage tells at the next connection
          in_doubt = &part;
          continue;
        }
        if (sent > 0 && part.state == "pending" &&
            reason.find("memory full") != std::string::npos) {
          // Our own sent copies fill the storage: they go below, and this part with the
          // next batch (which is made no bigger than what fitted), without counting as a try.
          batch_parts_ = sent;
          continue;
        }
        refused = &part;
        refused_message = &t.message;
      }
    }

    // The second transaction: what left the phone (with the place of its copy), the
    // messages that left whole, the parts that never went back to "pending", and, while all
    // goes well, the next batch.
    std::vector<const Taken*> finished;
    std::vector<Taken> next;
    const bool go_on = !halted && !arrived_ && taken < most;
    first_reference = references_.NextMessageReference();
    const bool recorded = store_.Atomically([&] {
      if (!record_deleted()) return false;
      for (const Taken& t : batch) {
        bool whole = true;
        bool untouched = true;  // none of its parts went to the phone
        for (const OutboxPart& part : t.parts) {
          if (&part == refused || &part == in_doubt) {
            whole = false;
            untouched = false;
            continue;
          }
          if (part.state != "sent") whole = false;
          if (part.state != "pending") untouched = false;
          if (!store_.UpdatePart(part)) return false;
        }
        if (whole) {
          if (!store_.Finish(t.message.id, true, "", now)) return false;
          finished.push_back(&t);
        } else if (untouched && !store_.GiveBack(t.message.id)) {
          // What the halted batch never handed over goes back to the queue, for this
          // gateway's next batch or another gateway's.
          return false;
        }
      }
      return !go_on || claim(&next);
    });
    if (!recorded) {
      // The parts stay "storing" and their copies, marked sent, stay too: the next round's
      // settling finds them.
      references_.SetNextMessageReference(first_reference);
      log_.Error("database: " + store_.error());
      *stop = true;
      return taken;
    }
    deleted_copies_.clear();
    for (const Taken* t : finished) {
      log_.Info("sent message " + std::to_string(t->message.id) + " to " + t->message.recipient +
                " (" + std::to_string(t->parts.size()) +
                (t->parts.size() == 1 ? " part)" : " parts)"));
    }
    if (refused != nullptr) Refused(*refused_message, *refused, reason, now);
    if (unknown || LinkGone()) {
      *stop = true;
      return taken;
    }
    // The copies go only now that the database holds the parts as sent.
    for (Taken& t : batch) {
      for (OutboxPart& part : t.parts) {
        if (part.state != "sent" || part.store_index < 0) continue;
        if (!Select(own_storage_) || !DeleteAt(part.store_index)) {
          // A copy left behind is deleted by the next round's settling; a phone gone silent
          // is not asked again for each of the others.
          if (LinkGone()) {
            *stop = true;
            return taken;
          }
          continue;
        }
        part.store_index = -1;
        deleted_copies_.push_back(part);
      }
    }
    if (refused != nullptr) *stop = true;
    if (!halted) batch_parts_ = std::min(kBatchParts, batch_parts_ + 1);
    batch = std::move(next);
  }
  return taken;
}

void SmsGateway::Refused(const OutboxMessage& message, OutboxPart& part, const std::string& reason,
                         long long now) {
  part.reason = reason;
  if (reason.find("memory full") != std::string::npos) {
    // The phone's fault, not the message's: it waits for room without using up a try.
    Status("storage-full", "the phone's message storage is full", now);
    part.next_try = now + config_.poll_interval;
    store_.UpdatePart(part);
    if (part.state == "pending") store_.Release(message.id, part.next_try, reason);
    return;
  }
  ++part.attempts;
  log_.Warning("message " + std::to_string(message.id) + " part " + std::to_string(part.sequence) +
               " refused (" + reason + "), try " + std::to_string(part.attempts) + " of " +
               std::to_string(config_.retry_limit));
  if (part.attempts >= config_.retry_limit) {
    part.state = part.state == "stored" ? part.state : "failed";
    store_.UpdatePart(part);
    store_.Finish(message.id, false, reason, now);
    return;
  }
  const long long delay = static_cast<long long>(config_.retry_delay)
                          << std::min(part.attempts - 1, 10);
  part.next_try = now + delay;
  store_.UpdatePart(part);
  // Back to the queue, where this or another gateway takes it when it is due; a part still
  // in this phone's storage keeps the message here.
  if (part.state == "pending") store_.Release(message.id, part.next_try, reason);
}

bool SmsGateway::SendMessage(OutboxMessage message, long long now) {
  std::vector<OutboxPart> parts = store_.Parts(message.id);
  bool fresh = false;
  if (parts.empty()) {
    if (!PrepareParts(message, now)) return true;
    parts = store_.Parts(message.id);
    fresh = true;
  }
  OutboxPart* held_part = nullptr;
  for (OutboxPart& part : parts) {
    if (part.state == "sent" && part.store_index < 0) continue;
    if (part.state == "failed") {
      store_.Finish(message.id, false, part.reason, now);
      return true;
    }
    if (part.next_try > now) return true;
    std::string reason;
    bool held = false;
    const Outcome outcome =
        SendPart(part, now, &reason, &part == &parts.back(), &held, fresh && &part == &parts[0]);
    if (held) held_part = &part;
    if (outcome == Outcome::kUnknown) return true;
    if (outcome == Outcome::kRefused) {
      Refused(message, part, reason, now);
      return true;
    }
  }
  const bool finished = held_part != nullptr ? store_.FinishWithPart(*held_part, now)
                                             : store_.Finish(message.id, true, "", now);
  if (!finished) {
    log_.Error("database: " + store_.error());
    return true;
  }
  log_.Info("sent message " + std::to_string(message.id) + " to " + message.recipient + " (" +
            std::to_string(parts.size()) + (parts.size() == 1 ? " part)" : " parts)"));
  return false;
}

int SmsGateway::Round(long long now) {
  if (!EnsureConnected(now)) return static_cast<int>(std::max(1LL, next_connect_ - now));
  // What a killed run left on its way to the phone is settled before anything new goes.
  for (long long id : store_.UnsettledMessages()) {
    if (!SettleMessage(id, now)) break;
  }
  if (LinkGone()) return kFirstReconnectDelay;
  if (now >= next_receive_ || arrived_) {
    arrived_ = false;
    ReceiveAll(now);
    if (LinkGone()) return kFirstReconnectDelay;
    next_receive_ = now + config_.poll_interval;
  }
  bool more = false;
  for (int sent = 0; sent < kMessagesPerRound;) {
    // What this service took before and did not finish goes first, one message at a time.
    std::optional<OutboxMessage> message = store_.TakeOwn(now);
    bool stop = false;
    if (message) {
      stop = SendMessage(std::move(*message), now);
      ++sent;
    } else if (!store_.error().empty()) {
      log_.Error("database: " + store_.error());
      break;
    } else {
      const int taken = SendBatch(now, kMessagesPerRound - sent, &stop);
      if (taken == 0) break;
      sent += taken;
    }
    if (LinkGone()) return kFirstReconnectDelay;
    if (stop) break;
    more = sent >= kMessagesPerRound || arrived_;
    if (arrived_) break;  // what the phone announced is read first
  }
  RecordDeletedCopies();
  if (more || arrived_) return 0;
  return static_cast<int>(std::max(0LL, next_receive_ - now));
}

void SmsGateway::Stop(long long now) {
  Status("stopped", "", now);
  if (connection_.Connected()) connection_.Disconnect();
}

}  // namespace tavoli::gateway
