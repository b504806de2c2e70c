#include "seed_corpus.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "data/bmp_header.h"
#include "data/calendar/calendar_entry.h"
#include "data/calendar/calendar_list.h"
#include "data/contacts/contact_list.h"
#include "data/contacts/contact_record.h"
#include "data/contacts/contact_table.h"
#include "data/dbf_builder.h"
#include "data/dbf_table.h"
#include "data/calendar/icalendar.h"
#include "data/ini_store.h"
#include "data/local_list.h"
#include "data/midi_file.h"
#include "data/settings.h"
#include "data/calendar/vcalendar.h"
#include "data/vcard.h"
#include "link/reply_parser.h"
#include "services/phonebook/phonebook_entry.h"
#include "services/sms/sms_references.h"
#include "services/sms/sms_submit_encoder.h"
#include "services/storage_table.h"
#include "sim/phone.h"
#include "sim/scenario.h"
#include "sim/sms_pdu.h"
#include "sim/sms_storage.h"
#include "texts/cp1250.h"

namespace tavoli::fuzzing {
namespace {

// A folder of its own for the writers that only write files, removed with its contents.
class Scratch {
 public:
  Scratch() {
    std::error_code error;
    std::string pattern =
        (std::filesystem::temp_directory_path(error) / "tavoli-seeds-XXXXXX").string();
    if (!error && ::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~Scratch() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  bool ok() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  std::string File(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
};

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Adds the file's bytes as a seed, or a failure when the writer left no file.
void AddFile(SeedSet& set, std::string name, const std::string& path, bool written) {
  std::string bytes = FileBytes(path);
  if (!written || bytes.empty()) {
    set.failures.push_back(name + ": the writer made no file");
    return;
  }
  set.seeds.push_back({std::move(name), std::move(bytes)});
}

std::string HexOf(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (const unsigned char c : bytes) {
    hex += kDigits[c >> 4];
    hex += kDigits[c & 0x0F];
  }
  return hex;
}

// --- Tavoli.ini: SaveSettings and the store's own writer ---------------------------------

void IniSeeds(SeedSet& set, const Scratch& scratch) {
  Settings settings;
  SetDataDir(settings, scratch.path());
  AddFile(set, "defaults.ini", settings.ini_path, SaveSettings(settings));

  // A second profile saved into the same file: two profile sections and the slots.
  settings.current_profile = std::string("Kancelária"_cp);
  settings.profile_list[0] = settings.current_profile;
  settings.profile_list[5] = std::string("Doma s IR"_cp);
  settings.port = 4;
  settings.speed = 115200;
  settings.custom_font = true;
  settings.list_font.height = -13;
  settings.list_font.weight = 700;
  settings.list_font.italic = 1;
  settings.list_font.face_name = std::string("Courier Nový"_cp);
  settings.country_code = "+421";
  settings.no_load_fd = true;
  settings.sms_options.delivery_report = true;
  settings.sms_options.validity_days = false;
  settings.sms_options.validity_hours = true;
  settings.bmp_dir = std::string("/home/ja/Obrázky/logá"_cp);
  AddFile(set, "two-profiles.ini", settings.ini_path, SaveSettings(settings));

  IniStore store = IniStore::FromText(
      "; Nastavenia\r\n[Tavoli] ; hlavný profil\r\nPort=2 ; COM2\r\nKEY_ColorSel=$00FF00FF\r\n"
      "NoLoadON=On\r\n\r\n[BTS]\r\n23002-0A1B-3C4D=Námestie\r\n"_cp);
  store.WriteString("BTS", "23001-0001-0002", "Stanica"_cp);
  store.WriteInteger("Tavoli", "AvailNetsTimeout", 3000);
  store.WriteBool("Tavoli", "MiniHelpOff", false);
  store.DeleteKey("Tavoli", "Port");
  set.seeds.push_back({"comments.ini", store.Text()});
}

// --- the local phone list: SaveLocalList ---------------------------------------------------

PhoneBookEntry Entry(int storage, int index, std::string_view number, std::string_view name,
                     int number_type = kNumberTypeNational, bool vip = false) {
  PhoneBookEntry entry;
  entry.storage = static_cast<std::uint8_t>(storage);
  entry.index = static_cast<std::int16_t>(index);
  entry.number = std::string(number);
  entry.name = std::string(name);
  entry.number_type = static_cast<std::int16_t>(number_type);
  entry.vip = vip;
  return entry;
}

void LocalListSeeds(SeedSet& set, const Scratch& scratch) {
  struct Made {
    const char* name;
    std::vector<PhoneBookEntry> entries;
  };
  const Made made[] = {
      {"phonebook.csv",
       {Entry(kStorageSM, 7, "+421905123456", "Jano", kNumberTypeInternational),
        Entry(kStorageME, 1, "0905111222", "Mamička"_cp, kNumberTypeNational, true),
        Entry(kStorageFD, 2, "*100#", "Kredit"),
        Entry(kStorageON, 1, "+420603000111", "Ja", kNumberTypeInternational)}},
      {"calls.csv",
       {Entry(kStorageMC, 1, "0042190511", ""),
        Entry(kStorageRC, 2, "+421903333000", "SMSC", kNumberTypeInternational),
        Entry(kStorageDC, 3, "112", "Tiesňové"_cp), Entry(kStorageLD, 10, "0800", "Linka")}},
      {"awkward-names.csv",
       {Entry(kStorageSM, 3, "'0905", "a \"b\", c; d"),
        Entry(kStorageME, 4, "123", std::string(255, 'x')), Entry(kStorageSM, 32767, "+", "!", 0)}},
  };
  for (const Made& m : made) {
    LocalList list;
    list.path = scratch.File(m.name);
    list.dbf_path = scratch.File("unused.DBF");
    for (const PhoneBookEntry& entry : m.entries) list.entries.Insert(entry);
    AddFile(set, m.name, list.path, SaveLocalList(list, nullptr));
  }
}

// --- contacts tables: DbfBuilder and DbfTable::Append --------------------------------------

void DbfSeeds(SeedSet& set, const Scratch& scratch) {
  const DbfToday day = [] { return DbfDate{2004, 3, 5}; };
  auto build = [&](const std::string& path, auto add_fields) {
    DbfBuilder builder(day);
    builder.Create(path);
    add_fields(builder);
    builder.Finish();
    return builder.LastError() == 0;
  };

  const std::string contacts = scratch.File("kontakty.DBF");
  const bool built = build(contacts, [](DbfBuilder& b) {
    b.AddField("INDEX", DbfFieldType::Numeric, 8);
    b.AddField("NAME", DbfFieldType::Character, 64);
    b.AddField("NUMBER", DbfFieldType::Character, 32);
    b.AddField("VIP", DbfFieldType::Logical, 1);
    b.AddField("BORN", DbfFieldType::Date, 8);
    b.AddField("LIMIT", DbfFieldType::Numeric, 10, 2);
  });
  AddFile(set, "empty-table.dbf", contacts, built);

  struct Row {
    const char* index;
    std::string name;
    const char* number;
    const char* vip;
    const char* born;
    const char* limit;
  };
  const Row rows[] = {{"1", "Jano", "+421905123456", "T", "19750612", "12.50"},
                      {"2", std::string("Ľubica Šťastná"_cp), "0905111222", "F", "", ""},
                      {"3", std::string(64, 'z'), "*100#", "?", "20041231", "-0.01"}};
  bool appended = built;
  {
    DbfTable table(day);
    table.Open(contacts, DbfMode::UpdateAppend);
    for (const Row& row : rows) {
      table.BlankRecord();
      table.SetField(1, row.index);
      table.SetField(2, row.name);
      table.SetField(3, row.number);
      table.SetField(4, row.vip);
      table.SetField(5, row.born);
      table.SetField(6, row.limit);
      table.Append();
      appended = appended && table.LastError() == 0;
    }
  }
  AddFile(set, "three-contacts.dbf", contacts, appended);

  const std::string narrow = scratch.File("narrow.DBF");
  bool narrow_ok = build(narrow, [](DbfBuilder& b) { b.AddField("F", DbfFieldType::Logical, 1); });
  {
    DbfTable table(day);
    table.Open(narrow, DbfMode::UpdateAppend);
    for (const char* value : {"T", "F", "Y", "N", " "}) {
      table.BlankRecord();
      table.SetField(1, value);
      table.Append();
      narrow_ok = narrow_ok && table.LastError() == 0;
    }
  }
  AddFile(set, "one-byte-records.dbf", narrow, narrow_ok);

  const std::string wide = scratch.File("wide.DBF");
  bool wide_ok = build(wide, [](DbfBuilder& b) {
    for (int i = 0; i < 40; ++i) {
      b.AddField("FIELD_" + std::to_string(i), DbfFieldType::Character, 1 + i % 7);
    }
  });
  {
    DbfTable table(day);
    table.Open(wide, DbfMode::UpdateAppend);
    table.BlankRecord();
    for (int n = 1; n <= 40; ++n) table.SetField(n, std::to_string(n));
    table.Append();
    wide_ok = wide_ok && table.LastError() == 0;
  }
  AddFile(set, "forty-fields.dbf", wide, wide_ok);

  // The program's own contacts table, with two contacts, as SaveContacts writes it.
  const std::string own = scratch.File("TAVOLI.DBF");
  bool own_ok = CreateContactTable(own, day);
  {
    ContactList list(own);
    ContactRecord jana;
    jana.index = 1;
    jana.display_name = std::string("Jana Kováčová"_cp);
    jana.tel_cell = "+421905123456";
    ContactRecord peter;
    peter.index = 7;
    peter.display_name = "Peter";
    peter.email = "peter@example.sk";
    list.Insert(jana);
    list.Insert(peter);
    own_ok = own_ok && SaveContacts(list);
  }
  AddFile(set, "contacts-table.dbf", own, own_ok);

  // Headers that promise far more than the file holds: a count of a thousand million and of
  // four thousand million, the longest header and the longest record length.
  const std::string whole = FileBytes(own);
  if (whole.size() > 32) {
    auto patched = [&](std::string name, std::size_t at, std::string bytes) {
      std::string copy = whole;
      copy.replace(at, bytes.size(), bytes);
      set.seeds.push_back({std::move(name), std::move(copy)});
    };
    patched("count-1e9.dbf", 4, std::string("\x00\xCA\x9A\x3B", 4));
    patched("count-max.dbf", 4, std::string("\xFF\xFF\xFF\xFF", 4));
    patched("header-length-max.dbf", 8, std::string("\xFF\xFF", 2));
    patched("record-length-max.dbf", 10, std::string("\xFF\xFF", 2));
  }
}

// --- organiser objects: WriteVCalendar ----------------------------------------------------

void VCalendarSeeds(SeedSet& set, const Scratch&) {
  WeekdaySet tuesday_friday;
  tuesday_friday.Add(2);
  tuesday_friday.Add(5);
  struct Made {
    const char* name;
    CalendarEntry entry;
    bool weekday_format;
  };
  const Made made[] = {
      {"weekly-meeting.vcs",
       {.weekdays = tuesday_friday,
        .repetition = CalendarCode::kWeekly,
        .type = CalendarCode::kMeeting,
        .start = "20010612T090000",
        .end = "20010612T103000",
        .description = "Porada"},
       true},
      {"weekly-moved.vcs",
       {.weekdays = tuesday_friday,
        .repetition = CalendarCode::kEvery7Days,
        .type = CalendarCode::kMeeting,
        .start = "20010611T090000",
        .description = std::string("Tréning"_cp),
        .alarm = false},
       false},
      {"anniversary.vcs",
       {.repetition = CalendarCode::kYearly,
        .type = CalendarCode::kAnniversary,
        .start = "19991213T100000",
        .description = "Jana"},
       false},
      {"call.vcs",
       {.repetition = CalendarCode::kDaily,
        .type = CalendarCode::kPhoneCall,
        .start = "20040305T080000",
        .description = "+421905123456"},
       false},
      {"monthly-note.vcs",
       {.repetition = CalendarCode::kMonthly,
        .start = "20040131T235959",
        .end = "20040201T000000",
        .description = std::string(kCalendarDescriptionMax, 'n'),
        .alarm = false},
       false},
      {"task-done.vcs",
       {.entry_class = CalendarCode::kVTodo,
        .status = CalendarCode::kCompleted,
        .start = "20040305T120000",
        .description = std::string("Kúpiť chlieb"_cp)},
       false},
      {"task-open.vcs",
       {.entry_class = CalendarCode::kVTodo,
        .status = CalendarCode::kNeedsAction,
        .type = CalendarCode::kPhoneCall,
        .description = "0905111222"},
       false},
  };
  for (const Made& m : made) {
    CalendarList list;
    list.set_weekday_format(m.weekday_format);
    CalendarEntry entry = m.entry;
    entry.index = 3;
    list.Insert(entry);
    std::string out;
    WriteVCalendar(list, 3, out);
    if (out.empty()) {
      set.failures.push_back(std::string(m.name) + ": nothing written");
      continue;
    }
    set.seeds.push_back({m.name, std::move(out)});
  }
  // How the phone sends a description it could not keep in plain text.
  set.seeds.push_back(
      {"phone-quoted-printable.vcs",
       "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nCATEGORIES:MISCELLANEOUS\r\n"
       "DTSTART:20040305T090703\r\nDESCRIPTION;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:"
       "=C5=BDlt=C3=BD k=C3=B4=C5=88 =\r\n=C3=BAp=C4=9Bl\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"});
}

// --- what the phone sends: a session with the simulated phone -----------------------------

struct SimulatedReply {
  std::string command;
  std::string bytes;  // the whole reply, as the engine keeps it
};

// Sends each command to the simulated phone (after ATE0, so no echo) and keeps each reply:
// everything the phone puts on the line until it has nothing more queued.
std::vector<SimulatedReply> SimulatedReplies(std::initializer_list<std::string_view> commands) {
  phonesim::Phone phone(phonesim::DefaultScenario());
  std::int64_t now_ms = 0;
  auto exchange = [&](std::string_view command) {
    phone.Receive(std::string(command) + "\r", now_ms);
    std::string reply;
    char chunk[4096];
    // Bounded: the default phone ends every reply, but a seed maker must not hang anyway.
    for (int reads = 0; reads < 100000; ++reads) {
      const std::optional<std::int64_t> next = phone.NextOutputAt();
      if (!next) break;
      now_ms = std::max(now_ms, *next);
      reply.append(chunk, phone.Transmit(chunk, sizeof chunk, now_ms));
    }
    return reply;
  };
  exchange("ATE0");
  std::vector<SimulatedReply> replies;
  for (const std::string_view command : commands) {
    replies.push_back({std::string(command), exchange(command)});
  }
  return replies;
}

// A file name for a command: "AT+CPBR=1,10" becomes "CPBR-1-10".
std::string CommandName(std::string_view command) {
  std::string name;
  for (const char c : command.substr(command.size() > 2 ? 2 : 0)) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (plain) {
      name += c;
    } else if (!name.empty() && name.back() != '-') {
      name += '-';
    }
  }
  while (!name.empty() && name.back() == '-') name.pop_back();
  return name;
}

// The phonebook and object replies: whole replies for the object readers, and their first
// lines without prefix (what the entry and storage readers get) for the line readers.
void PhonebookReplySeeds(SeedSet& set, const Scratch&) {
  const std::vector<SimulatedReply> replies = SimulatedReplies(
      {"AT+CPBS=?", "AT+CPBS=\"SM\"", "AT+CPBS?", "AT+CPBR=?", "AT+CPBW=?", "AT+CPBR=1,10",
       "AT+CPBS=\"ME\"", "AT+CPBS?", "AT+CPBR=1,10", "AT^SBNR=?", "AT^SBNR=\"vcs\",1",
       "AT^SBNR=\"vcf\",1", "AT^SBNR=\"bmp\",0", "AT^SBNR=\"mid\",0"});
  int n = 0;
  for (const SimulatedReply& r : replies) {
    const std::string name = "sim-" + std::to_string(++n) + "-" + CommandName(r.command);
    set.seeds.push_back({name + ".at", r.bytes});
    int pos = 0;
    for (int lines = 0; lines < 3; ++lines) {
      const std::string_view line = NextLine(r.bytes, pos);
      if (line.empty() || line == "OK") break;
      set.seeds.push_back({name + "-line" + std::to_string(lines + 1) + ".txt", std::string(line)});
    }
  }
  // The limits as QueryWriteLimits hands them on, the "+CPBW: " already off.
  set.seeds.push_back({"cpbw-limits.txt", "(1-250),20,(129,145),14"});
  set.seeds.push_back({"cpbw-limits-range-types.txt", "(1-100),40,(128-255),16"});
}

// The answer lines the Info view, the cell log and the networks view take apart, as
// FirstReplyLine leaves them, and network names as the user picks them.
void PhoneInfoSeeds(SeedSet& set, const Scratch&) {
  const std::vector<SimulatedReply> replies =
      SimulatedReplies({"AT+CREG=2", "AT+CREG?", "AT+CREG=0", "AT+CREG?", "AT+COPS?", "AT+COPS=3,2",
                        "AT+COPS?", "AT+CBC", "AT+CSQ"});
  int n = 0;
  for (const SimulatedReply& r : replies) {
    const std::string_view line = FirstReplyLine(r.bytes);
    if (line.empty() || line == "OK") continue;
    set.seeds.push_back(
        {"sim-" + std::to_string(++n) + "-" + CommandName(r.command) + ".txt", std::string(line)});
  }
  set.seeds.push_back({"network-picked.txt", "Slovensko <Orange SK> 23101"});
  set.seeds.push_back({"network-typed.txt", "23002"});
}

// --- what the phone sends: replies as real phones give them ------------------------------

void ReplySeeds(SeedSet& set, const Scratch&) {
  // A stored message as +CMGL lists it: service centre +421903333000, from +421905123456,
  // 7-bit "Ahoj", 23 octets without the service centre.
  const std::string pdu = std::string("0791249130330300") + "04" + "0C91249150214365" + "0000" +
                          "40305090703080" + "04" + "41F45B0D";
  const std::string vcs_hex = HexOf(
      "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nCATEGORIES:ANNIVERSARY\r\n"
      "DTSTART:19991213T100000\r\nDESCRIPTION:Jana\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
  const std::pair<const char*, std::string> replies[] = {
      {"csq", "\r\n+CSQ: 17,99\r\n\r\nOK\r\n"},
      {"echo-cgmi", "AT+CGMI\r\r\nSIEMENS\r\n\r\nOK\r\n"},
      {"cbc", "\r\n+CBC: 0,80\r\n\r\nOK\r\n"},
      {"creg", "\r\n+CREG: 2,1,\"0A1B\",\"3C4D\"\r\n\r\nOK\r\n"},
      {"cops", "\r\n+COPS: 0,0,\"EUROTEL - CZ\"\r\n\r\nOK\r\n"},
      {"cpin", "\r\n+CPIN: SIM PIN\r\n\r\nOK\r\n"},
      {"scid", "\r\n^SCID: 89421031234567890123\r\n\r\nOK\r\n"},
      {"cpbs-test", "\r\n+CPBS: (\"FD\",\"SM\",\"ON\",\"ME\",\"LD\",\"MC\",\"RC\")\r\n\r\nOK\r\n"},
      {"cpbs", "\r\n+CPBS: \"SM\",12,250\r\n\r\nOK\r\n"},
      {"cpbr-test", "\r\n+CPBR: (1-250),20,14\r\n\r\nOK\r\n"},
      {"cpbr", "\r\n+CPBR: 7,\"+421905123456\",145,\"Jano\"\r\n\r\nOK\r\n"},
      {"cpbr-escapes", "\r\n+CPBR: 8,\"0905\",129,\"A\\5CB\\22C\\00\"\r\n\r\nOK\r\n"},
      {"cpms-test", "\r\n+CPMS: (\"SM\",\"ME\"),(\"SM\",\"ME\"),(\"SM\",\"ME\")\r\n\r\nOK\r\n"},
      {"cpms", "\r\n+CPMS: 7,20,7,20,7,20\r\n\r\nOK\r\n"},
      {"cmgl", "\r\n+CMGL: 1,0,,23\r\n" + pdu + "\r\n+CMGL: 2,1,,23\r\n" + pdu + "\r\n\r\nOK\r\n"},
      {"smgl-no-blank", "\r\n^SMGL:3,1,,23\r\n" + pdu + "\r\n\r\nOK\r\n"},
      {"prompt", "AT+CMGS=23\r\r\n> "},
      {"cmgs", "\r\n+CMGS: 12\r\n\r\nOK\r\n"},
      {"csca", "\r\n+CSCA: \"+421903333000\",145\r\n\r\nOK\r\n"},
      {"sbnr-test",
       "\r\n^SBNR: "
       "(\"bmp\",(0-3)),(\"mid\",(0-9)),(\"vcs\",(1-50)),(\"vcf\",(1-200))\r\n\r\nOK\r\n"},
      {"sbnr-vcs", "\r\n^SBNR: \"vcs\",3,1,1\r\n" + vcs_hex + "\r\n\r\nOK\r\n"},
      {"cops-test",
       "\r\n+COPS: (2,\"EUROTEL - CZ\",,\"23002\"),(1,\"PAEGAS-CZ\",,\"23001\"),,(0,1,3,4),(0,2)"
       "\r\n\r\nOK\r\n"},
      {"copn",
       "\r\n+COPN: \"23001\",\"CZ PAEGAS\"\r\n+COPN: \"23102\",\"SK EUROTEL\"\r\n\r\nOK\r\n"},
      {"splr", "\r\n^SPLR: 1,\"23101\"\r\n^SPLR: 2,\"23002\"\r\n\r\nOK\r\n"},
      {"clck", "\r\n+CLCK: 1,1\r\n\r\nOK\r\n"},
      {"ccfc", "\r\n+CCFC: 1,1,\"+421905000111\",145,,,20\r\n+CCFC: 0,2\r\n\r\nOK\r\n"},
      {"cclk", "\r\n+CCLK: \"04/03/05,09:07:03\"\r\n\r\nOK\r\n"},
      {"srtc-test", "\r\n^SRTC: (1-42),(0-5)\r\n\r\nOK\r\n"},
      {"error", "\r\nERROR\r\n"},
      {"cme-text", "\r\n+CME ERROR: operation not allowed\r\n"},
      {"cme-busy", "\r\n+CME ERROR: PHONE BUSY\r\n"},
      {"cms-number", "\r\n+CMS ERROR: 321\r\n"},
      {"unsolicited",
       "\r\nRING\r\n\r\n+CREG: 1,\"0A1B\",\"3C4D\"\r\n\r\n+CSQ: 17,99\r\n\r\nOK\r\n"},
      {"smso", "\r\n^SMSO: MS OFF\r\n\r\nOK\r\n"},
      {"numeric-result", "0\r"},
      {"noise-after-ok", "\r\nOK\r\n\xFF\x7F"},
  };
  for (const auto& [name, bytes] : replies) set.seeds.push_back({std::string(name) + ".at", bytes});
  // Longer replies as the simulated phone gives them: a listing of stored messages, the
  // networks, the operator names, an error in words.
  int n = 0;
  for (const SimulatedReply& r :
       SimulatedReplies({"AT+CMGF=0", "AT+CPMS=\"SM\"", "AT+CMGL=4", "AT+COPS=?", "AT+COPN",
                         "AT^SPLR=1,30", "AT+CMEE=2", "AT+CPBR=999"})) {
    set.seeds.push_back(
        {"sim-" + std::to_string(++n) + "-" + CommandName(r.command) + ".at", r.bytes});
  }
}

// --- the Unicode decoders: quoted-printable UTF-8 and raw UCS-2 octets ---------------------

void UnicodeSeeds(SeedSet& set, const Scratch&) {
  const std::string_view text = "Žltý kôň úpěl ďábelské ódy; € 10"_cp;
  std::string quoted;
  for (const unsigned char c : Cp1250ToUtf8(text)) {
    if (c < 0x80 && c != '=') {
      quoted += static_cast<char>(c);
    } else {
      quoted += '=' + HexOf(std::string(1, static_cast<char>(c)));
    }
  }
  std::string octets;
  for (const char16_t unit : Cp1250ToUtf16(text)) {
    octets += static_cast<char>(unit >> 8);
    octets += static_cast<char>(unit & 0xFF);
  }
  set.seeds.push_back({"quoted-utf8.txt", quoted});
  set.seeds.push_back({"ucs2.bin", octets});
  // The pairs č ř š ě ž become after their UCS-2 octets went through the GSM alphabet.
  set.seeds.push_back({"gsm-mangled.txt", "=A3 =A3Y=A3a=A3=B3=A3=FC"});
  // A cp1250 byte quoted as it is, a broken escape, and one emoji as a surrogate pair.
  set.seeds.push_back({"odd.txt", "=E1a=4=C3x"});
  set.seeds.push_back({"surrogates.bin", std::string("\x00\x61\xD8\x3D\xDE\x00\x01\x0D", 8)});
}

// --- stored messages: the simulated phone's encoder and our own SUBMIT encoder -------------

// The target's input: the listed TPDU length, the status, then the PDU line.
std::string ListedPdu(int length, int status, std::string_view hex) {
  std::string bytes;
  bytes += static_cast<char>(length);
  bytes += static_cast<char>(status);
  bytes.append(hex);
  return bytes;
}

void SmsPduSeeds(SeedSet& set, const Scratch&) {
  // Every kind of message the simulated phone keeps: 7-bit, 8-bit and UCS-2 deliveries, the
  // parts of long messages, flash messages, status reports, sent and unsent submits.
  const phonesim::Messages messages = phonesim::DefaultMessages();
  int n = 0;
  for (const phonesim::SmsStorageData* storage : {&messages.sm, &messages.me}) {
    for (const phonesim::SmsEntry& entry : storage->messages) {
      std::string error;
      const std::optional<phonesim::StoredSms> stored =
          phonesim::MakeStoredSms(entry, messages, &error);
      const std::string name = "phone-" + std::to_string(++n) + "-" + entry.type + ".pdu";
      if (!stored) {
        set.failures.push_back(name + ": " + error);
        continue;
      }
      set.seeds.push_back(
          {name, ListedPdu(stored->length, stored->status, phonesim::ToHex(stored->pdu))});
    }
  }

  // What we store and send ourselves.
  struct Made {
    const char* name;
    SmsSubmitEncoder encoder;
  };
  SmsSubmitEncoder plain{.text = "Ahoj, o siedmej?",
                         .recipient = "+421905123456",
                         .service_centre = "+421903333000",
                         .validity_minutes = 3 * 24 * 60};
  SmsSubmitEncoder flash = plain;
  flash.flash = true;
  flash.status_report = true;
  flash.recipient = "0905123456";
  flash.text = "{Pozor} [~] \\ |^ €"_cp;
  SmsSubmitEncoder part = plain;
  part.concatenated = true;
  part.reference = 4660;
  part.total = 3;
  part.sequence = 2;
  part.service_centre = "00421903333000";
  part.text = std::string(kMaxSmsSeptets - kConcatHeaderSeptets, 'x');
  const Made made[] = {
      {"submit-plain.pdu", plain}, {"submit-flash.pdu", flash}, {"submit-part.pdu", part}};
  SmsReferences references(7);
  for (const Made& m : made) {
    const EncodedSmsSubmit encoded = EncodeSmsSubmit(m.encoder, references);
    if (!encoded.ok) {
      set.failures.push_back(std::string(m.name) + ": not encoded");
      continue;
    }
    set.seeds.push_back({m.name, ListedPdu(encoded.tpdu_length, 2, PduHex(encoded.octets))});
  }
}

// --- contacts as vCards: WriteVCard, and a card as phones write it -------------------------

void ICalendarSeeds(SeedSet& set, const Scratch&) {
  CalendarList list;
  CalendarEntry meeting;
  meeting.type = CalendarCode::kMeeting;
  meeting.repetition = CalendarCode::kWeekly;
  meeting.weekdays.Add(1);
  meeting.weekdays.Add(4);
  meeting.start = "20270105T090000";
  meeting.end = "20270105T103000";
  meeting.description = "Porada; ťažká, dlhá"_cp;
  meeting.index = 1;
  list.Insert(meeting);
  CalendarEntry task;
  task.entry_class = CalendarCode::kVTodo;
  task.status = CalendarCode::kCompleted;
  task.start = "20270110T120000";
  task.description = std::string(kCalendarDescriptionMax, 'x');
  task.index = 2;
  list.Insert(task);
  set.seeds.push_back({"organiser.ics", WriteICalendar(list, "20270104T101500Z")});
  set.seeds.push_back(
      {"program.ics",
       "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTIMEZONE\r\nTZID:Europe/Bratislava\r\n"
       "BEGIN:STANDARD\r\nDTSTART:19701025T030000\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n"
       "BEGIN:VEVENT\r\nDTSTART;TZID=Europe/Bratislava:20270301T080000\r\nDTEND;VALUE=DATE:"
       "20270302\r\nSUMMARY:Zub\xC3\xA1r\\, potom\\n\r\n n\xC3\xA1kup\r\nRRULE:FREQ=MONTHLY;"
       "INTERVAL=1\r\nBEGIN:VALARM\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\nEND:VEVENT\r\n"
       "BEGIN:VEVENT\r\nDTSTART:20270615T120000Z\r\nRRULE:FREQ=DAILY;COUNT=3\r\nEND:VEVENT\r\n"
       "END:VCALENDAR\r\n"});
}

void VCardSeeds(SeedSet& set, const Scratch&) {
  ContactRecord full;
  full.revision = "20040305T090703";
  full.category = "VIP";
  full.display_name = "Jana Nováková"_cp;
  full.name = MakeContactName("Nováková"_cp, "Jana");
  full.address = MakeContactAddress("Hlavná 1"_cp, "Nitra", "94901", "Slovensko");
  full.company = "Ďalekohľad s.r.o."_cp;
  full.tel_home = "037111222";
  full.tel_work = "037333444";
  full.tel_cell = "+421905123456";
  full.tel_fax = "037555666";
  full.email = "jana@example.sk";
  full.url = "http://example.sk/?a=1";
  full.birthday = "19800315";
  ContactRecord small;
  small.name = MakeContactName("Kováč"_cp, "");
  small.tel_cell = "0905111222";
  small.birthday = std::string(kNoBirthday);
  ContactRecord odd;
  odd.name = "a;b;c;d;e";
  odd.display_name = "x=y\r\nz";
  odd.tel_home = "+421 (0)905 123 456";
  set.seeds.push_back({"full.vcf", WriteVCard(full)});
  set.seeds.push_back(
      {"address-book-3.0.vcf",
       "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Nov\xC3\xA1kov\xC3\xA1;Jana;;;\r\nFN:Jana \r\n "
       "Nov\xC3\xA1kov"
       "\xC3\xA1\r\nORG:A\\, B\\;C\r\nTEL;TYPE=HOME,VOICE:037 111 222\r\nTEL;TYPE=CELL;TYPE=pref:"
       "+421905123456\r\nADR;TYPE=HOME:;;Hlavn\xC3\xA1 1;Nitra;;94901;SK\r\nBDAY:--0315\r\n"
       "END:VCARD\r\n"});
  set.seeds.push_back(
      {"address-book-4.0.vcf",
       "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Peter\r\nTEL;VALUE=uri;TYPE=\"voice,cell\";PREF=1:"
       "tel:+421-903-123-456;ext=1\r\nADR;TYPE=home;LABEL=\"a: b\":;;Ulica;Mesto;;;\r\n"
       "BDAY:19531015T231000Z\r\nEND:VCARD\r\n"});
  set.seeds.push_back({"small.vcf", WriteVCard(small)});
  set.seeds.push_back({"quoted.vcf", WriteVCard(odd)});
  set.seeds.push_back(
      {"phone-2.1.vcf",
       "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:"
       "Nov=C3=A1kov=C3=A1;Jana\r\nTEL;CELL:+421905123456\r\nTEL;HOME;VOICE:037111222\r\n"
       "ADR;HOME:;;Hlavn=C3=A1 1;Nitra;;94901;\r\nEMAIL;INTERNET:jana@example.sk\r\n"
       "item1.URL:http://example.sk\r\nNOTE:folded\r\n  line\r\nEND:VCARD\r\n"});
}

std::string Be(std::uint32_t value, int bytes) {
  std::string out;
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  return out;
}

std::string Le(std::uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  return out;
}

std::string MidiSeedFile(std::uint16_t format, std::uint16_t division, std::string_view body) {
  return "MThd" + Be(6, 4) + Be(format, 2) + Be(1, 2) + Be(division, 2) + "MTrk" +
         Be(static_cast<std::uint32_t>(body.size()), 4) + std::string(body);
}

// A melody as other programs write it (name, tempo, time signature, text, system exclusive,
// notes in running status) and its phone copy, as the melody window writes it.
void MidiSeeds(SeedSet& set, const Scratch&) {
  const std::string tempo("\x00\xFF\x51\x03\x07\xA1\x20", 7);
  const std::string signature("\x00\xFF\x58\x04\x04\x02\x18\x08", 8);
  const std::string sysex("\x00\xF0\x03\x7E\x7F\xF7", 6);
  const std::string notes("\x00\xC0\x05\x00\x90\x3C\x64\x60\x3C\x00\x00\x3E\x64\x60\x3E\x00", 16);
  const std::string end("\x00\xFF\x2F\x00", 4);
  const std::string body = std::string("\x00\xFF\x03\x04Tune", 8) + tempo + signature +
                           std::string("\x00\xFF\x01\x02hi", 6) + sysex + notes + end;
  const std::string file = MidiSeedFile(0, 96, body);
  set.seeds.push_back({"tune.mid", file});
  set.seeds.push_back({"smpte.mid", MidiSeedFile(0, 0xE728, notes + end)});
  const MidiReading reading = ReadMidi(file, {.make_copy = true});
  if (!PhoneCopySendable(reading)) {
    set.failures.push_back("the phone copy of tune.mid is not sendable");
    return;
  }
  set.seeds.push_back({"tune-phone-copy.mid", reading.copy});
}

// Logos of each depth the gallery takes, the colour table and rows after the headers.
void BmpSeeds(SeedSet& set, const Scratch&) {
  for (const int bits : {1, 4, 8, 24}) {
    const int width = 16;
    const int height = 8;
    const std::uint32_t colors = bits <= 8 ? (1u << bits) : 0;
    const std::uint32_t row_bytes = ((width * bits + 31) / 32) * 4;
    const std::uint32_t offset = 54 + colors * 4;
    std::string bytes = "BM" + Le(offset + row_bytes * height, 4) + Le(0, 4) + Le(offset, 4);
    bytes += Le(40, 4) + Le(width, 4) + Le(height, 4) + Le(1, 2) +
             Le(static_cast<std::uint32_t>(bits), 2) + Le(0, 4) + Le(row_bytes * height, 4) +
             Le(2835, 4) + Le(2835, 4) + Le(0, 4) + Le(0, 4);
    for (std::uint32_t i = 0; i < colors; ++i) bytes += Le(i * 0x010101u, 4);
    for (std::uint32_t i = 0; i < row_bytes * height; ++i)
      bytes.push_back(static_cast<char>(i * 37));
    if (!AcceptedLogoFile(bytes)) set.failures.push_back("a seed logo is not accepted");
    set.seeds.push_back({"logo-" + std::to_string(bits) + ".bmp", bytes});
  }
}

struct SeedMaker {
  std::string_view target;
  void (*make)(SeedSet&, const Scratch&);
};

constexpr SeedMaker kMakers[] = {
    // clang-format off
    {"bmp_header", BmpSeeds},
    {"dbf_table", DbfSeeds},
    {"icalendar", ICalendarSeeds},
    {"ini_store", IniSeeds},
    {"local_list", LocalListSeeds},
    {"midi_file", MidiSeeds},
    {"phone_info", PhoneInfoSeeds},
    {"phonebook_replies", PhonebookReplySeeds},
    {"reply_parsers", ReplySeeds},
    {"sms_pdu", SmsPduSeeds},
    {"unicode_decoders", UnicodeSeeds},
    {"vcalendar", VCalendarSeeds},
    {"vcard", VCardSeeds},
    // clang-format on
};

}  // namespace

std::vector<std::string_view> SeededTargets() {
  std::vector<std::string_view> names;
  for (const SeedMaker& maker : kMakers) names.push_back(maker.target);
  return names;
}

SeedSet MakeSeeds(std::string_view target) {
  SeedSet set;
  for (const SeedMaker& maker : kMakers) {
    if (maker.target != target) continue;
    Scratch scratch;
    if (!scratch.ok()) {
      set.failures.push_back("no scratch folder");
      return set;
    }
    maker.make(set, scratch);
  }
  return set;
}

}  // namespace tavoli::fuzzing
