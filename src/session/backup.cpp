/*
 * Copies a phone's contents into a list of named members and puts such a list back.
 * ReadPhoneBackup asks the phone area by area, makes a member of each list or object and sets a
 * manifest with SHA-256 sums in front; VerifyBackup checks a list against that manifest without
 * touching the phone. PlanRestore compares the members with what the phone holds and gathers the
 * writes needed, RestoreChangesText words the plan as a question, and ApplyRestore carries it out.
 * That is also the order of calls: PlanRestore checks no sums, and ApplyRestore compares nothing,
 * so a plan fits only the phone state it was made from.
 */
#include "session/backup.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "data/contacts/contact_record.h"
#include "data/csv_fields.h"
#include "data/local_list.h"
#include "link/field_tokenizer.h"
#include "link/quoted_parameter.h"
#include "services/binary_objects.h"
#include "services/call_forwarding.h"
#include "services/facility_locks.h"
#include "services/identity.h"
#include "services/networks.h"
#include "services/phonebook/phonebook_commands.h"
#include "services/phonebook/phonebook_storage.h"
#include "services/sms/sms_reading.h"
#include "services/sms/sms_sending.h"
#include "services/storage_table.h"
#include "session/phonebook_operations.h"
#include "texts/ascii.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kManifestName = "manifest.json";
constexpr std::string_view kFormatName = "tavoli-backup";
constexpr std::size_t kObjectCapacity = 20000;  // the phone's objects are far smaller
// The order here is the order of the members and, through PlanRestore, of the writes. Entries of
// one storage stay together in the plan, which is what ApplyRestore groups by.
constexpr int kBackupStorages[] = {kStorageFD, kStorageSM, kStorageME, kStorageON};
// The calls lists are the phone's own record of calls: kept in a backup, never written back.
constexpr int kCallsStorages[] = {kStorageDC, kStorageLD, kStorageMC, kStorageRC};
constexpr std::string_view kPreferredName = "networks/preferred.csv";
constexpr std::string_view kCentreName = "networks/centre.txt";
constexpr std::string_view kLocksName = "states/locks.jsonl";
constexpr std::string_view kForwardingName = "states/forwarding.jsonl";
constexpr ClassSelector kClasses[] = {ClassSelector::kVoice, ClassSelector::kData,
                                      ClassSelector::kFax};

// Ties one bit of the kinds mask to the phone's object type and to the member names,
// folder/index.extension. The extension includes its dot and must be four characters long, because
// PlanRestore cuts off exactly four.
struct ObjectKind {
  unsigned kind;
  BinaryObjectType type;
  std::string_view folder;
  std::string_view extension;
};
constexpr ObjectKind kObjectKinds[] = {
    {kBackupOrganiser, BinaryObjectType::kVcs, "organiser", ".vcs"},
    {kBackupCards, BinaryObjectType::kVcf, "cards", ".vcf"},
    {kBackupLogos, BinaryObjectType::kBmp, "logos", ".bmp"},
    {kBackupMelodies, BinaryObjectType::kMid, "melodies", ".mid"},
};

// One stored message as the phone lists it.
struct RawMessage {
  // The slot the message was listed under. A restore uses it only to name a refused message; the
  // phone is not told to use the same slot again.
  int index = 0;
  // The PDU mode state: 0 unread, 1 read, 2 unsent, 3 sent. It goes back to the phone as the
  // second parameter of AT+CMGW.
  int status = 0;
  // It leaves out the service centre's address at the front of hex, so it is smaller than
  // hex.size() / 2. With a 7-octet address after its length octet and a TPDU of 20, hex has 56
  // digits and length is 20.
  int length = 0;  // TPDU octets
  std::string hex;
};

// Two digits make an octet, so an odd number of digits is refused, and so is empty text.
bool IsHex(std::string_view text) {
  return !text.empty() && text.size() % 2 == 0 &&
         text.find_first_not_of("0123456789ABCDEFabcdef") == std::string_view::npos;
}

// Lists one SMS storage as raw PDUs. False when it could not be selected or listed.
bool ListRawMessages(PhoneLink& link, SmsStorage storage, std::vector<RawMessage>& out) {
  out.clear();
  // ListSelectedSms is given no storage and works on the selected one, so the selection has to
  // come first. It stays in force after the return.
  if (!SelectSmsStorage(link, storage)) return false;
  return ListSelectedSms(link, [&](const ListedSms& listed) {
    // A PDU that is not plain hex is answered with false and not stored: it would break the
    // comma-separated line it is later written to.
    if (!IsHex(listed.pdu)) return false;
    out.push_back(RawMessage{listed.index, listed.status, listed.length, std::string(listed.pdu)});
    return true;
  });
}

// The octet whose first digit is at `at`, counted in digits and not octets; -1 when the text ends
// too early or a digit is not hex. "1A" gives 1 * 16 + 10 = 26.
int HexByte(std::string_view hex, std::size_t at) {
  if (at + 2 > hex.size()) return -1;
  int value = 0;
  for (std::size_t i = at; i < at + 2; ++i) {
    const int digit = HexValue(hex[i]);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

// A status report (TP-MTI 2 after the service centre's address) is the network's word on a
// sent message: phones take no such PDU through AT+CMGW.
bool IsStatusReport(std::string_view hex) {
  // The first octet tells how many address octets follow it. With "07" the TPDU starts at digit 2
  // + 2 * 7 = 16, the 2 being the digits of the length octet itself.
  const int centre_octets = HexByte(hex, 0);
  if (centre_octets < 0) return false;
  const int first = HexByte(hex, 2 + 2 * static_cast<std::size_t>(centre_octets));
  // The message type is in the two lowest bits: 0x06 & 3 is 2, a report, while 0x04 & 3 is 0, a
  // received message. A PDU too short to tell gives -1 and counts as no report.
  return first >= 0 && (first & 3) == 2;
}

// One line a message, "index,status,length,hex". MessagesOf reads the same four fields back, so
// the two must change together.
std::string MessagesText(const std::vector<RawMessage>& messages) {
  std::string text;
  for (const RawMessage& m : messages) {
    text += std::to_string(m.index) + "," + std::to_string(m.status) + "," +
            std::to_string(m.length) + "," + m.hex + "\n";
  }
  return text;
}

// The reverse of MessagesText. A line that does not parse is passed over without a word, so the
// result can be shorter than the text.
std::vector<RawMessage> MessagesOf(std::string_view text) {
  std::vector<RawMessage> out;
  std::istringstream in{std::string(text)};
  std::string line;
  while (std::getline(in, line)) {
    RawMessage m;
    char hex[1200] = {};
    if (line.size() >= sizeof hex) continue;
    // The width 1100 keeps sscanf inside hex with its closing null. %s ends at white space, so a
    // carriage return at the end of the line does not get into the PDU.
    if (std::sscanf(line.c_str(), "%d,%d,%d,%1100s", &m.index, &m.status, &m.length, hex) != 4) {
      continue;
    }
    m.hex = hex;
    // Only states 0 to 3 and a positive length go on, because both numbers end up unchanged in an
    // AT+CMGW command.
    if (IsHex(m.hex) && m.status >= 0 && m.status <= 3 && m.length > 0) out.push_back(m);
  }
  return out;
}

// The used and total count of the selected SMS storage ("+CPMS: 3,20,..." after a select).
std::pair<int, int> SmsCounts(PhoneLink& link, SmsStorage storage) {
  const std::string line(link.Query("AT+CPMS=" + std::string(SmsStorageName(storage))).line);
  // Both calls share this position in the line, so their order matters: for "+CPMS: 3,20" the
  // first gives 3 used and the second 20 in total.
  int field = 1;
  const int used = link.NextNumber(line, field);
  const int total = link.NextNumber(line, field);
  return {used, total};
}

// For index 12 of the organiser this is "organiser/12.vcs". PlanRestore takes the index back out
// of the name, so the number must be the phone's own slot number.
std::string ObjectName(const ObjectKind& kind, int index) {
  return std::string(kind.folder) + "/" + std::to_string(index) + std::string(kind.extension);
}

// Reads one object slot without error boxes: an empty slot answers with an error.
std::string ReadObject(AppContext& context, BinaryObjectType type, int index) {
  UserInterface& ui = context.link.ui();
  // The setting found is put back afterwards instead of simply switching the boxes on, as a caller
  // may have had them off already.
  const bool boxes = ui.error_boxes_enabled();
  ui.set_error_boxes_enabled(false);
  std::vector<char> buffer(kObjectCapacity);
  const std::size_t n =
      ReadBinaryObject(context.link, context.object_caps, type, index, buffer).value;
  ui.set_error_boxes_enabled(boxes);
  // The length is given explicitly because pictures and melodies can contain zero bytes. An empty
  // result means an empty slot or a failed read alike, so callers ask Stopped() before they trust
  // it.
  return std::string(buffer.data(), n);
}

// True when the user broke off or the phone is gone. It is asked after talking to the phone, since
// a cut-off answer can look like an empty one. The break holds until ClearBreak, which each of the
// three phone operations calls at its start.
bool Stopped(AppContext& context) {
  return context.link.BreakPressed() || !context.link.PhoneFound() || context.link.DeviceLost();
}

std::string UtcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// Returns the first member of that name, or null. The pointer leads into the vector and holds only
// while the vector is not changed.
const BackupMember* FindMember(const std::vector<BackupMember>& members, std::string_view name) {
  for (const BackupMember& m : members) {
    if (m.name == name) return &m;
  }
  return nullptr;
}

PhonebookAccess AccessOf(AppContext& context) {
  return PhonebookAccess{context.connection, context.phonebooks, context.object_caps, nullptr};
}


std::string_view ClassName(ClassSelector selector) {
  switch (selector) {
    case ClassSelector::kVoice:
      return "voice";
    case ClassSelector::kData:
      return "data";
    case ClassSelector::kFax:
      return "fax";
  }
  return "";
}

// The entries of a phonebook member. The member is the local list's format, but where the
// local list skips a line without a name, a backup keeps it: the phone holds numbers without
// names, and a restore must bring them back as well.
void ReadMemberEntries(std::string_view text, PhoneBookList& list) {
  while (!text.empty() && list.size() < PhoneBookList::kMaxEntries) {
    // CR and LF each end a line. A CRLF file therefore gives an empty line in between, which has
    // no number and is dropped below.
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    CsvFieldReader fields(line, /*semicolons=*/true);
    PhoneBookEntry entry;
    const int storage = StorageFromCode(fields.Next());
    const std::int32_t index = FieldNumber(fields.Next());
    entry.name = fields.Next();
    // One character more than a number may have, to leave room for the leading apostrophe that the
    // next line takes off.
    entry.number = fields.Next(kPhoneBookTextMax + 1);
    if (entry.number.starts_with('\'')) entry.number.erase(0, 1);
    // Without an apostrophe the extra character would still be there, so the number is cut to its
    // limit here.
    if (entry.number.size() > kPhoneBookTextMax) entry.number.resize(kPhoneBookTextMax);
    entry.vip = fields.Next().find('!') != std::string::npos;
    entry.number_type = static_cast<std::int16_t>(FieldNumber(fields.Next()));
    // The upper bound is what the 16-bit index can hold; a larger value would turn into another
    // slot in the cast below. A missing number drops the line, a missing name does not.
    if (storage < 0 || storage == kStorageAD || index < 1 || index > 0x7fff ||
        entry.number.empty()) {
      continue;
    }
    entry.storage = static_cast<std::uint8_t>(storage);
    entry.index = static_cast<std::int16_t>(index);
    list.Insert(std::move(entry));
  }
}

// The local list's lines of `list`, each with the entry's own name: an export would give a
// nameless entry its number for a name, and a restore would then write that name.
std::string MemberText(const PhoneBookList& list) {
  std::string text;
  for (const PhoneBookEntry& entry : list) text += PhoneListLine(entry, entry.name);
  return text;
}

// Counts line ends, so a last line without one would not be counted. The texts written here end
// each line with one.
std::size_t LineCount(std::string_view text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The preferred networks as the member keeps them: "position,code" a line.
std::string PreferredText(const OperatorList& preferred) {
  std::string text;
  for (const OperatorEntry& e : preferred.entries()) {
    // In this list the status field carries the position, and the code is the network's number.
    // PreferredOf reads the pair in the same order.
    text += std::to_string(e.status) + "," + std::to_string(e.code) + "\n";
  }
  return text;
}

std::vector<RestorePlan::Network> PreferredOf(std::string_view text) {
  std::vector<RestorePlan::Network> out;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) {
    RestorePlan::Network n;
    // Catches anything behind the second number. "3,23101" fills two fields and is taken;
    // "3,23101x" fills three and is skipped.
    char rest = 0;
    if (std::sscanf(line.c_str(), "%d,%d%c", &n.position, &n.code, &rest) != 2) continue;
    // A network code has at most six digits, three for the country and two or three for the
    // network.
    if (n.position > 0 && n.code > 0 && n.code <= 999999) out.push_back(n);
  }
  return out;
}

// The range of positions the SIM's preferred list takes (AT^SPLW=?: "(1-30)").
Range PreferredRange(PhoneLink& link) {
  // First above last is an empty range: ReadPhoneBackup then makes no member for the networks, and
  // PlanRestore refuses each saved position.
  if (!link.Query("AT^SPLW=?").ok()) return Range{1, 0};
  int pos = 0;
  // "(1-30)" becomes first 1 and last 30, both of them valid positions.
  return ParseRange(link.NextGroup(pos));
}

// A number the phone's AT+CSCA takes: dial digits only, as the phone answers it.
bool IsCentreNumber(std::string_view number) {
  // The list of allowed characters also keeps quotes and line ends out of the AT+CSCA command that
  // ApplyRestore builds from the number.
  return !number.empty() && number.size() <= 40 &&
         number.find_first_not_of("+0123456789*#") == std::string_view::npos;
}

// The facility locks and the forwarding per class, a JSON object a line, as `phone locks` and
// `phone forwarding` show them; a state the phone would not tell is null.
std::string LocksText(PhoneLink& link) {
  std::string text;
  for (const ClassSelector selector : kClasses) {
    for (int facility = 0; facility < kDialogFacilities; ++facility) {
      const Answer<bool> locked = QueryLock(link, facility, selector);
      Json line = {{"class", ClassName(selector)}, {"facility", FacilityCode(facility)}};
      // Null keeps "not known" apart from false, which says that the lock is open.
      line["locked"] = locked.ok() ? Json(locked.value) : Json(nullptr);
      // dump() without an indent writes no line breaks, so one object is one line and LineCount
      // gives the number of states.
      text += line.dump() + "\n";
    }
  }
  return text;
}

std::string ForwardingText(AppContext& context) {
  PhoneLink& link = context.link;
  UserInterface& ui = link.ui();
  const bool boxes = ui.error_boxes_enabled();
  ui.set_error_boxes_enabled(false);  // a reason the network will not tell is no error here
  std::string text;
  for (const ClassSelector selector : kClasses) {
    // Each class and reason gives a line whether or not the query succeeds, so the number of lines
    // does not depend on the network.
    for (int reason = 0; reason < kForwardReasons; ++reason) {
      const Answer<ForwardingState> state = QueryForwarding(link, reason, selector);
      Json line = {{"class", ClassName(selector)}, {"reason", reason}};
      if (state.ok()) {
        line["active"] = state.value.active;
        // The JSON library throws on text that is not valid UTF-8 when it dumps, so strings in the
        // phone side's code page are converted first.
        line["number"] = Cp1250ToUtf8(state.value.number);
        line["time"] = state.value.time;
      } else {
        // The number and the time are left out here; a reader must not expect them when active is
        // null.
        line["active"] = nullptr;
      }
      text += line.dump() + "\n";
    }
  }
  ui.set_error_boxes_enabled(boxes);
  return text;
}

}  // namespace

// Turns words such as "sms, cards" into the matching bits joined together. One unknown or empty
// word makes the whole result 0, so "sms," is refused as well; 0 therefore means a bad list and
// not an empty choice.
unsigned BackupKindsFromList(std::string_view list) {
  static constexpr struct {
    std::string_view word;
    unsigned kind;
  } kWords[] = {{"phonebooks", kBackupPhonebooks}, {"sms", kBackupSms},
                {"organiser", kBackupOrganiser},   {"cards", kBackupCards},
                {"logos", kBackupLogos},           {"melodies", kBackupMelodies},
                {"networks", kBackupNetworks}};
  unsigned kinds = 0;
  while (true) {
    // With no comma left, substr(0, npos) takes the rest as the last word, and the loop ends after
    // it.
    const std::size_t comma = list.find(',');
    const std::string_view word = TrimBlanks(list.substr(0, comma));
    unsigned found = 0;
    for (const auto& w : kWords) {
      if (w.word == word) found = w.kind;
    }
    if (found == 0) return 0;
    kinds |= found;
    if (comma == std::string_view::npos) return kinds;
    list.remove_prefix(comma + 1);
  }
}

bool ReadPhoneBackup(AppContext& context, std::vector<BackupMember>& members) {
  // The list stays empty on each return of false, so a caller cannot take an interrupted backup
  // for a finished one.
  members.clear();
  PhoneLink& link = context.link;
  link.ClearBreak();
  Json counts = Json::object();
  Json limits = Json::object();
  // Collected apart from members, because the manifest goes first but can only be made once
  // everything has been read.
  std::vector<BackupMember> read;

  // The phonebooks, each storage the phone has as its own local-list file.
  EnsureSupportedStorages(context);
  const PhonebookAccess access = AccessOf(context);
  for (const int storage : kBackupStorages) {
    // A storage the phone lacks gets no member. PlanRestore passes over a missing member, while an
    // empty one would still be compared.
    if (!context.phonebooks.IsSupported(storage)) continue;
    PhoneBookList list(PhoneBookOrder::kPhoneList);
    // The remembered state is cleared so that read_to_end and total below tell of this read and
    // not of an earlier one.
    context.phonebooks[storage] = StorageState{};
    ReadStorage(access, list, storage);
    if (Stopped(context)) return false;
    const StorageState& state = context.phonebooks[storage];
    // A list cut short would look complete in the archive, so one unfinished storage gives up the
    // whole backup.
    if (!state.read_to_end) return false;
    const std::string lines = MemberText(list);
    const std::string code(StorageCode(storage));
    read.push_back({"phonebooks/" + code + ".csv", lines});
    // The counts are keyed by folder and code, the limits by the code alone.
    counts["phonebooks/" + code] = list.size();
    limits[code] = state.total;
  }
  // The same reading as above, but under "calls/". PlanRestore looks for phonebook entries under
  // "phonebooks/" only, so these cannot get into the writes.
  for (const int storage : kCallsStorages) {
    if (!context.phonebooks.IsSupported(storage)) continue;
    PhoneBookList list(PhoneBookOrder::kPhoneList);
    context.phonebooks[storage] = StorageState{};
    ReadStorage(access, list, storage);
    if (Stopped(context)) return false;
    if (!context.phonebooks[storage].read_to_end) return false;
    const std::string lines = MemberText(list);
    const std::string code(StorageCode(storage));
    read.push_back({"calls/" + code + ".csv", lines});
    counts["calls/" + code] = list.size();
    limits[code] = context.phonebooks[storage].total;
  }

  // The messages of both storages, as the phone keeps them.
  const std::string storages_line(link.Query(kSmsStoragesQuery).line);
  for (const SmsStorage storage : SmsStoragesToList(storages_line)) {
    std::vector<RawMessage> messages;
    link.ShowProgress("SMS " + std::string(SmsStorageName(storage)));
    // One storage that cannot be listed ends the backup, for the same reason as an unfinished
    // phonebook.
    if (!ListRawMessages(link, storage, messages) || Stopped(context)) return false;
    const std::string code(SmsStorageName(storage));
    read.push_back({"sms/" + code + ".pdu", MessagesText(messages)});
    counts["sms/" + code] = messages.size();
  }

  // The objects: organiser, cards, logos, melodies, slot by slot.
  if (link.ExtendedCommands()) {
    // Fills object_caps, which Has and RangeOf below answer from, so it must run before the loop.
    ProbeBinaryObjects(link, context.object_caps);
    for (const ObjectKind& kind : kObjectKinds) {
      if (!context.object_caps.Has(kind.type)) continue;
      const Range range = context.object_caps.RangeOf(kind.type);
      int found = 0;
      for (int index = range.first; index <= range.last; ++index) {
        link.ShowProgress(std::string(kind.folder) + " " + std::to_string(index) + "/" +
                          std::to_string(range.last));
        std::string bytes = ReadObject(context, kind.type, index);
        // Asked before the test for empty bytes: with the link gone each further slot would read
        // as empty, and the backup would seem complete.
        if (Stopped(context)) return false;
        if (bytes.empty()) continue;
        read.push_back({ObjectName(kind, index), std::move(bytes)});
        ++found;
      }
      // Written even when nothing was found, so a 0 tells a phone with empty slots from one that
      // has no such objects.
      counts[std::string(kind.folder)] = found;
      limits[std::string(kind.folder)] = {range.first, range.last};
    }
  }

  // The preferred networks (the maker's commands) and the service centre.
  if (link.ExtendedCommands()) {
    link.ShowProgress("Preferované siete"_cp.data());
    NetworkLists lists;
    const ReplyStatus preferred = ReadPreferredOperators(link, lists);
    if (Stopped(context)) return false;
    // A SIM that would not list them gets no member: an empty one would say it has none.
    const bool listed = preferred == ReplyStatus::kOk && lists.preferred.has_value();
    const Range range = PreferredRange(link);
    if (listed && range.last >= range.first) {
      read.push_back({std::string(kPreferredName), PreferredText(*lists.preferred)});
      counts["networks"] = lists.preferred->size();
      limits["networks"] = {range.first, range.last};
    }
  }
  // Outside the test for extended commands, because the service centre is read with a standard GSM
  // command.
  const Answer<std::string> centre = ReadServiceCentre(link);
  if (Stopped(context)) return false;
  if (centre.ok()) {
    // A phone that answers but has no centre set gets an empty member and a count of 0; one that
    // does not answer gets no member at all.
    read.push_back({std::string(kCentreName), centre.value.empty() ? "" : centre.value + "\n"});
    counts["centre"] = centre.value.empty() ? 0 : 1;
  }

  // The locks and the forwarding: kept to be looked at, never written back.
  link.ShowProgress("Zámky a presmerovanie"_cp.data());
  std::string locks = LocksText(link);
  if (Stopped(context)) return false;
  std::string forwarding = ForwardingText(context);
  if (Stopped(context)) return false;
  counts["locks"] = LineCount(locks);
  counts["forwarding"] = LineCount(forwarding);
  read.push_back({std::string(kLocksName), std::move(locks)});
  read.push_back({std::string(kForwardingName), std::move(forwarding)});

  context.session.ReadPhoneInfo([&](PhoneInfo& info) { ReadPhoneInfo(context.connection, info); });
  const PhoneInfo& info = context.session.phone_info();
  Json listed = Json::array();
  // Must run before the bytes are moved out of `read` further down, or the sizes and sums would be
  // those of empty strings.
  for (const BackupMember& m : read) {
    listed.push_back({{"name", m.name}, {"size", m.bytes.size()}, {"sha256", Sha256Hex(m.bytes)}});
  }
  const Json manifest = {{"format", kFormatName},
                         {"version", kBackupFormatVersion},
                         {"created", UtcNow()},
                         {"phone",
                          {{"maker", Cp1250ToUtf8(info.maker)},
                           {"model", Cp1250ToUtf8(info.model)},
                           {"firmware", Cp1250ToUtf8(info.firmware)},
                           {"imei", Cp1250ToUtf8(info.imei)}}},
                         {"counts", counts},
                         {"limits", limits},
                         {"members", listed}};
  // The manifest cannot hold its own sum, so it is not among its listed members, and VerifyBackup
  // leaves it out of the check for unlisted ones.
  members.push_back({std::string(kManifestName), manifest.dump(2) + "\n"});
  for (BackupMember& m : read) members.push_back(std::move(m));
  return true;
}

// An empty string means that the backup is in order; otherwise the text is a message for the user
// about the first thing found wrong.
std::string VerifyBackup(const std::vector<BackupMember>& members) {
  const BackupMember* manifest_member = FindMember(members, kManifestName);
  if (manifest_member == nullptr)
    return std::string("Záloha nemá zoznam členov (manifest.json)"_cp);
  // The false turns exceptions off: text that is not JSON gives a discarded value, which then
  // fails is_object() below.
  const Json manifest = Json::parse(manifest_member->bytes, nullptr, false);
  // is_object() has to come first, since value() throws on anything that is not an object.
  if (!manifest.is_object() || manifest.value("format", "") != kFormatName ||
      !manifest.contains("version") || !manifest["version"].is_number_integer() ||
      !manifest.contains("members") || !manifest["members"].is_array()) {
    return std::string("Súbor nie je záloha Tavoli (manifest.json sa nedá prečítať)"_cp);
  }
  const long long version = manifest["version"].get<long long>();
  // Tested before the list of members is walked, so a newer archive is reported as newer and not
  // as damaged. The same or a lower version goes on.
  if (version > kBackupFormatVersion) {
    return std::string("Záloha je vo formáte verzie "_cp) + std::to_string(version) +
           std::string(", tento program pozná len verziu "_cp) +
           std::to_string(kBackupFormatVersion) +
           std::string(" (je potrebná novšia verzia Tavoli)"_cp);
  }
  // The names seen in the manifest, kept for the second pass. The first pass finds members that
  // are missing or altered, the second finds members the manifest does not know.
  std::set<std::string> listed;
  for (const Json& item : manifest["members"]) {
    if (!item.is_object() || !item.contains("name") || !item["name"].is_string() ||
        !item.contains("sha256") || !item["sha256"].is_string()) {
      return std::string("Zoznam členov zálohy je poškodený"_cp);
    }
    const std::string name = item["name"].get<std::string>();
    listed.insert(name);
    const BackupMember* member = FindMember(members, name);
    if (member == nullptr) return std::string("V zálohe chýba člen "_cp) + name;
    // The sum covers the length too, so the size in the manifest is not compared.
    if (Sha256Hex(member->bytes) != item["sha256"].get<std::string>()) {
      return std::string("Člen zálohy je poškodený: "_cp) + name;
    }
  }
  for (const BackupMember& member : members) {
    if (member.name != kManifestName && !listed.contains(member.name)) {
      return std::string("Člen zálohy nie je v zozname: "_cp) + member.name;
    }
  }
  return {};
}

RestorePlan PlanRestore(AppContext& context, const std::vector<BackupMember>& members,
                        unsigned kinds) {
  // Filled by reading the phone only; nothing is stored in it here. What the phone has beyond the
  // backup is not planned for removal: a restore adds and replaces.
  RestorePlan plan;
  PhoneLink& link = context.link;
  link.ClearBreak();

  if (kinds & kBackupPhonebooks) {
    EnsureSupportedStorages(context);
    const PhonebookAccess access = AccessOf(context);
    for (const int storage : kBackupStorages) {
      const std::string code(StorageCode(storage));
      const BackupMember* member = FindMember(members, "phonebooks/" + code + ".csv");
      if (member == nullptr) continue;
      PhoneBookList saved(PhoneBookOrder::kPhoneList);
      ReadMemberEntries(member->bytes, saved);
      RestoreCount count{"phonebooks", code};
      if (!context.phonebooks.IsSupported(storage)) {
        // The count is still added, with zeros, so the storage shows in the summary next to the
        // reason it was refused.
        plan.refused.push_back(code + std::string(": telefón túto pamäť nemá ("_cp) +
                               std::to_string(saved.size()) + std::string(" položiek)"_cp));
        plan.counts.push_back(count);
        continue;
      }
      PhoneBookList phone(PhoneBookOrder::kPhoneList);
      context.phonebooks[storage] = StorageState{};
      ReadStorage(access, phone, storage);
      // Planning goes on after a failed read, but the plan is marked: slots that were not read
      // look free, and their entries would count as added.
      if (Stopped(context) || !context.phonebooks[storage].read_to_end) plan.read_ok = false;
      // QueryWriteLimits takes no storage and asks about the selected one, so the selection must
      // be renewed for each storage.
      SelectStorage(link, context.phonebooks, storage);
      const std::optional<PhonebookWriteLimits> limits = QueryWriteLimits(link);
      const int total = context.phonebooks[storage].total;
      for (const PhoneBookEntry& entry : saved) {
        // A line may name another storage than the file it is in. Letting it through would check
        // it against the wrong limits and contents.
        if (entry.storage != storage) continue;
        const std::string where = code + " " + std::to_string(entry.index);
        if (entry.index < 1 || entry.index > total) {
          plan.refused.push_back(where + std::string(": mimo pamäte telefónu (1 až "_cp) +
                                 std::to_string(total) + ")");
          continue;
        }
        // With no limits from the phone the check is skipped. A number may be one character over
        // its limit: with number_length 20, 21 characters pass and 22 are refused.
        if (limits && (static_cast<int>(WrittenNameLength(entry)) > limits->name_length ||
                       static_cast<int>(entry.number.size()) > limits->number_length + 1)) {
          plan.refused.push_back(where + " " + entry.name +
                                 std::string(": meno alebo číslo je dlhšie, než telefón vezme"_cp));
          continue;
        }
        // The slot decides: a free one is an addition, one with the same number, name and mark is
        // left alone, and anything else is overwritten.
        const std::size_t at = phone.Find(storage, entry.index);
        if (at == PhoneBookList::kNotFound) {
          ++count.added;
        } else if (phone[at].number == entry.number && phone[at].name == entry.name &&
                   phone[at].vip == entry.vip) {
          ++count.left;
          continue;
        } else {
          ++count.replaced;
        }
        // The saved entry is const, so a copy takes the changed mark into the plan.
        PhoneBookEntry write = entry;
        write.changed = true;
        plan.entries.push_back({write});
      }
      plan.counts.push_back(count);
    }
  }

  if (kinds & kBackupSms) {
    for (const SmsStorage storage : {SmsStorage::kMe, SmsStorage::kSm}) {
      const std::string code(SmsStorageName(storage));
      const BackupMember* member = FindMember(members, "sms/" + code + ".pdu");
      if (member == nullptr) continue;
      RestoreCount count{"sms", code};
      std::vector<RawMessage> phone;
      if (!ListRawMessages(link, storage, phone)) plan.read_ok = false;
      // What the phone holds, by PDU text alone, with duplicates kept. The slot and the state play
      // no part, so a message that has been read or moved since still counts as present.
      std::multiset<std::string> held;
      for (const RawMessage& m : phone) held.insert(m.hex);
      const auto [used, total] = SmsCounts(link, storage);
      // With 3 of 20 used there is room for 17. The bound at 0 matters because the loop tests for
      // exactly 0, and a negative start would pass that test and count on down.
      int room = std::max(0, total - used);
      for (const RawMessage& m : MessagesOf(member->bytes)) {
        if (const auto it = held.find(m.hex); it != held.end()) {
          // Each message on the phone answers for one in the backup. With A, A, B saved and one A
          // on the phone, the first A is left, and the second A and B are added.
          held.erase(it);  // the same message twice goes back twice
          ++count.left;
          continue;
        }
        // After the comparison, so a report still on the phone counts as left, and before the room
        // test, so a refused one takes no place.
        if (IsStatusReport(m.hex)) {
          plan.refused.push_back(
              "SMS " + code + " " + std::to_string(m.index) +
              std::string(": hlásenie o doručení sa do telefónu zapísať nedá"_cp));
          continue;
        }
        if (room == 0) {
          plan.refused.push_back("SMS " + code + " " + std::to_string(m.index) +
                                 std::string(": pamäť správ v telefóne je plná"_cp));
          continue;
        }
        --room;
        ++count.added;
        plan.messages.push_back({storage, m.status, m.length, m.hex});
      }
      plan.counts.push_back(count);
    }
  }

  if (link.ExtendedCommands()) ProbeBinaryObjects(link, context.object_caps);
  for (const ObjectKind& kind : kObjectKinds) {
    if ((kinds & kind.kind) == 0) continue;
    RestoreCount count{std::string(kind.folder), ""};
    // Stays false when the backup has no usable member of this kind, and then the summary gets no
    // line for it.
    bool any = false;
    const Range range = context.object_caps.RangeOf(kind.type);
    const bool has = link.ExtendedCommands() && context.object_caps.Has(kind.type);
    for (const BackupMember& member : members) {
      const std::string prefix = std::string(kind.folder) + "/";
      if (!member.name.starts_with(prefix) || !member.name.ends_with(kind.extension)) continue;
      // The part between the folder and the four-character extension. For "organiser/12.vcs" it is
      // 16 - 10 - 4 = 2 characters, "12".
      const std::string number =
          member.name.substr(prefix.size(), member.name.size() - prefix.size() - 4);
      // Five digits at most keep std::stoi below from throwing on a number too large for an int.
      if (number.empty() || number.size() > 5 ||
          number.find_first_not_of("0123456789") != std::string::npos) {
        continue;
      }
      any = true;
      const int index = std::stoi(number);
      if (!has || index < range.first || index > range.last) {
        plan.refused.push_back(member.name + std::string(": telefón takú pozíciu nemá"_cp));
        continue;
      }
      const std::string present = ReadObject(context, kind.type, index);
      // A lost phone reads as an empty slot and the object would count as added, so the plan is
      // marked as unreliable.
      if (Stopped(context)) plan.read_ok = false;
      if (present == member.bytes) {
        ++count.left;
        continue;
      }
      // The conditional yields one of the two counters itself, and the increment goes to that one.
      ++(present.empty() ? count.added : count.replaced);
      plan.objects.push_back({kind.type, index, member.bytes});
    }
    if (any) plan.counts.push_back(count);
  }

  if (kinds & kBackupNetworks) {
    if (const BackupMember* member = FindMember(members, kPreferredName)) {
      RestoreCount count{"networks", ""};
      if (!link.ExtendedCommands()) {
        // One refusal stands for the whole list, since without the extended commands no position
        // can be written.
        plan.refused.push_back(std::string("Preferované siete: telefón ich zapísať nedá"_cp));
      } else {
        NetworkLists lists;
        const ReplyStatus read = ReadPreferredOperators(link, lists);
        if (Stopped(context) || read != ReplyStatus::kOk || !lists.preferred) {
          plan.read_ok = false;
        }
        const Range range = PreferredRange(link);
        for (const RestorePlan::Network& n : PreferredOf(member->bytes)) {
          // When the phone gave no range this is 1 to 0, and each saved position ends up here.
          if (n.position < range.first || n.position > range.last) {
            plan.refused.push_back(std::string("Preferovaná sieť "_cp) + std::to_string(n.code) +
                                   std::string(": SIM nemá pozíciu "_cp) +
                                   std::to_string(n.position) + " (" +
                                   std::to_string(range.first) + std::string(" až "_cp) +
                                   std::to_string(range.last) + ")");
            continue;
          }
          const OperatorEntry* present =
              lists.preferred ? FindPreferred(*lists.preferred, n.position) : nullptr;
          // The comparison is by position: the same network at another position counts as an
          // addition or a replacement.
          if (present != nullptr && present->code == n.code) {
            ++count.left;
            continue;
          }
          ++(present == nullptr ? count.added : count.replaced);
          plan.networks.push_back(n);
        }
      }
      plan.counts.push_back(count);
    }
    if (const BackupMember* member = FindMember(members, kCentreName)) {
      RestoreCount count{"centre", ""};
      std::string_view first_line = member->bytes;
      // Only the first line counts; the line end that the backup adds must not get into the
      // number.
      first_line = first_line.substr(0, first_line.find_first_of("\r\n"));
      const std::string saved(TrimBlanks(first_line));
      const Answer<std::string> centre = ReadServiceCentre(link);
      if (!centre.ok()) plan.read_ok = false;
      const std::string& present = centre.value;
      // A backup without a centre counts as left and does not clear the one in the phone.
      if (saved.empty() || saved == present) {
        ++count.left;
      } else if (!IsCentreNumber(saved)) {
        plan.refused.push_back(std::string("Servisné centrum SMS: číslo "_cp) + saved +
                               std::string(" sa do telefónu zapísať nedá"_cp));
      } else {
        ++(present.empty() ? count.added : count.replaced);
        plan.centre = saved;
      }
      plan.counts.push_back(count);
    }
  }

  // What is kept only to be looked at: counted as left whenever everything is restored.
  if (kinds == kAllBackupKinds) {
    for (const int storage : kCallsStorages) {
      const std::string code(StorageCode(storage));
      if (const BackupMember* m = FindMember(members, "calls/" + code + ".csv")) {
        // The zeros are added and replaced, the line count goes into left, and false marks the row
        // as not restored, which RestoreChangesText words differently.
        plan.counts.push_back({"calls", code, 0, 0, static_cast<int>(LineCount(m->bytes)), false});
      }
    }
    for (const auto& [name, kind] : {std::pair{kLocksName, "locks"},
                                     std::pair{kForwardingName, "forwarding"}}) {
      if (const BackupMember* m = FindMember(members, name)) {
        plan.counts.push_back({kind, "", 0, 0, static_cast<int>(LineCount(m->bytes)), false});
      }
    }
  }
  return plan;
}

std::string RestoreChangesText(const RestorePlan& plan) {
  static constexpr struct {
    std::string_view kind;
    std::string_view name;
  } kNames[] = {{"phonebooks", "Zoznam"}, {"sms", "SMS"},       {"organiser", "Termíny"_cp},
                {"cards", "Vizitky"},     {"logos", "Logá"_cp}, {"melodies", "Melódie"_cp},
                {"networks", "Preferované siete"_cp},   {"centre", "Centrum SMS"},
                {"calls", "Zoznam hovorov"},            {"locks", "Zámky"_cp},
                {"forwarding", "Presmerovanie"}};
  std::string text;
  for (const RestoreCount& count : plan.counts) {
    // A kind that the table does not know is shown under its own internal name.
    std::string name = count.kind;
    for (const auto& k : kNames) {
      if (k.kind == count.kind) name = std::string(k.name);
    }
    if (!count.storage.empty()) name += " " + count.storage;
    if (!count.restored) {
      // Kept in the archive only: the phone's own stays.
      text += name + std::string(": ponechá sa, ako je (v zálohe "_cp) +
              std::to_string(count.left) + ")\n";
      continue;
    }
    text += name + std::string(": pridať "_cp) + std::to_string(count.added) +
            std::string(", nahradiť "_cp) + std::to_string(count.replaced) +
            std::string(", ponechať "_cp) + std::to_string(count.left) + "\n";
  }
  // The refused items follow the counts, one a line, so the user reads what will not come back
  // before the question.
  for (const std::string& refused : plan.refused) text += refused + "\n";
  text += std::string("\nZapísať tieto zmeny do telefónu?"_cp);
  return text;
}

// True only when each planned write succeeded. False can mean a stop half way or some refused
// writes, and what was written before stays in the phone. plan.read_ok is not looked at here, so
// the caller must weigh it before calling.
bool ApplyRestore(AppContext& context, const RestorePlan& plan) {
  PhoneLink& link = context.link;
  link.ClearBreak();
  bool all = true;
  const PhonebookAccess access = AccessOf(context);
  const std::size_t steps = plan.entries.size() + plan.messages.size() + plan.objects.size() +
                            plan.networks.size() + (plan.centre.empty() ? 0 : 1);
  std::size_t step = 0;
  const auto progress = [&] {
    link.ShowProgress("Obnova "_cp.data() + std::to_string(++step) + "/" + std::to_string(steps));
  };
  // A storage at a time: the phone may want a code first (FD: the PIN2), and after it the
  // writing goes on from the entry it refused.
  for (std::size_t first = 0; first < plan.entries.size();) {
    const int storage = plan.entries[first].entry.storage;
    // Lives outside the lambda, so a second run after a code goes on from here. A refused entry
    // returns before ++next and is therefore tried again, while those already written are not.
    std::size_t next = first;
    // One past the last entry of this storage. With entries FD, FD, SM the first round takes 0 to
    // 2 and the next one 2 to 3.
    std::size_t end = first;
    while (end < plan.entries.size() && plan.entries[end].entry.storage == storage) ++end;
    const bool written = WriteWithAccessCodes(context.connection, [&] {
      for (; next < end; ++next) {
        progress();
        if (!WriteEntryChecked(access, plan.entries[next].entry)) return false;
        if (Stopped(context)) return false;
      }
      return true;
    });
    // Asked before the result, because a break also makes the lambda return false, and the loop
    // would otherwise go on to the next storage.
    if (Stopped(context)) return false;
    // A storage that could not be finished does not hold up the others; the failure only shows in
    // the result.
    if (!written) all = false;
    first = end;
  }
  // Empty at first, so the first message makes a selection. The plan lists messages by storage,
  // which keeps it to one command a storage.
  std::optional<SmsStorage> selected;
  for (const RestorePlan::Message& m : plan.messages) {
    progress();
    if (selected != m.storage) {
      // The storage listed, read and written (mem1, mem2): the message lands where it was.
      const std::string code = "\"" + std::string(SmsStorageName(m.storage)) + "\"";
      // Gives up at once instead of going on, as the messages would otherwise be written to
      // whichever storage was selected before.
      if (!link.Query("AT+CPMS=" + code + "," + code).ok()) return false;
      selected = m.storage;
    }
    // After AT+CMGW the phone sends a prompt and waits for the PDU instead of giving a final
    // result, so the link has to know the prompt as an end of the answer.
    link.SetPrompt(kPduPrompt);
    const bool asked =
        link.Execute("AT+CMGW=" + std::to_string(m.length) + "," + std::to_string(m.status)).ok() &&
        link.Tail().find(kPduPrompt) != std::string_view::npos;
    // Taken off on both paths before anything else is sent, so that later replies end at their
    // result code again.
    link.SetPrompt("");
    if (!asked) {
      // The phone may still be waiting for a PDU; the cancel character ends that, or the next
      // command would be taken as message data.
      if (link.PhoneFound()) link.WriteText(std::string_view(&kCancelPdu, 1));
      all = false;
      continue;
    }
    for (const std::string& piece : SmsPduPieces(m.hex)) link.WriteText(piece);
    // Ctrl-Z closes the PDU and makes the phone store it; only then does the result come that the
    // next line waits for.
    link.WriteText(std::string_view(&kCtrlZ, 1));
    if (!link.WaitReply().ok()) all = false;
    if (Stopped(context)) return false;
  }
  for (const RestorePlan::Object& o : plan.objects) {
    progress();
    bool written = false;
    WriteBinaryObject(link, context.object_caps, o.type, o.index, o.bytes, &written);
    // Success is read from the flag that the call sets, which starts as false, so a call that ends
    // early counts as a failure.
    if (!written) all = false;
    if (Stopped(context)) return false;
  }
  for (const RestorePlan::Network& n : plan.networks) {
    progress();
    // Position 3 and code 23101 give AT^SPLW=3,"23101".
    const std::string command =
        "AT^SPLW=" + std::to_string(n.position) + ",\"" + std::to_string(n.code) + "\"";
    if (!link.Query(command).ok()) all = false;
    if (Stopped(context)) return false;
  }
  if (!plan.centre.empty()) {
    progress();
    // 145: an international number ("+" in front), 129: a national one.
    const std::string command = "AT+CSCA=" + QuotedParameter(plan.centre) + "," +
                                (plan.centre.front() == '+' ? "145" : "129");
    if (!link.Query(command).ok()) all = false;
    if (Stopped(context)) return false;
  }
  return all;
}

}  // namespace tavoli
