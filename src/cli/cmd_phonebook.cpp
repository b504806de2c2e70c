// tavolictl phonebook read [CODE...] | phonebook write FILE CODE... [--range A-B]
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_files.h"
#include "cli/cli_session.h"
#include "cli/commands.h"
#include "data/local_list.h"
#include "link/field_tokenizer.h"
#include "services/phonebook/phonebook_storage.h"
#include "session/phone_contacts.h"
#include "session/phonebook_operations.h"
#include "texts/ascii.h"
#include "texts/cp1250.h"
#include "texts/message_text.h"

namespace tavoli::cli {
namespace {

// Phonebook storages are moved between the phone and the line format of the local list. Reading
// turns codes into storage numbers, fills the session's phone and calls lists from the phone and
// exports both as text. Writing goes the other way: the file is parsed into a list, checked,
// completed with contacts when AD is asked for, and handed to SendPhonebook. The writing does its
// file checks before it connects, so a bad file never reaches the phone. Both directions share the
// context's phonebooks state, which must know the supported storages before it is asked about one.
constexpr int kMessageStorageNotSupported = 12;  // "Požadovaný zoznam nie je podporovaný"

// The storages of the codes given, in their order; -1 in `unknown` names the first that is
// none of the nine (or, for a sending, none of those the phone list sends).
std::vector<int> StoragesOf(const std::vector<std::string>& codes, StorageSet allowed,
                            std::string* unknown) {
  std::vector<int> storages;
  for (const std::string& code : codes) {
    // Codes are accepted in either case, while an error repeats the code as the user typed it.
    const std::string upper = AsciiUpper(code);
    const int storage = StorageFromCode(upper);
    // The sign is tested first, so no bit is ever asked for a negative storage number.
    if (storage < 0 || (allowed & StorageBit(storage)) == 0) {
      *unknown = code;
      // The result is also empty when no codes were given, so callers test `unknown` and not the
      // vector to see a failure.
      return {};
    }
    storages.push_back(storage);
  }
  return storages;
}

// Decides which of the session's two lists a storage is read into: the calls list or the phone
// list.
bool IsCallsStorage(int storage) { return (kCallsListStorages & StorageBit(storage)) != 0; }

int RunRead(const GlobalOptions& options, const std::vector<std::string>& codes) {
  std::string unknown;
  // 0x1FF has the nine lowest bits set, one for each storage, so a reading refuses no known code.
  const std::vector<int> storages = StoragesOf(codes, 0x1FF, &unknown);
  if (!unknown.empty()) {
    std::fprintf(stderr, "%s: %s (FD SM ME ON DC LD MC RC AD)\n",
                 Cp1250ToUtf8("Neznáma pamäť"_cp).c_str(), unknown.c_str());
    return kExitUsage;
  }
  CliSession session(options);
  AppContext& context = session.context();
  if (!session.Connect()) return kExitFailed;

  bool failed = false;
  std::vector<int> read;
  // Without codes, the reading covers the storages that the settings choose for the phone list
  // view.
  if (storages.empty()) {
    ReadPhoneListView(context);
    read = PhoneListViewStorages(context.settings);
  } else {
    EnsureSupportedStorages(context);
    PhoneContacts contacts(context);
    const PhonebookAccess access{context.connection, context.phonebooks, context.object_caps,
                                 &contacts};
    for (int storage : storages) {
      // An unsupported storage is reported and passed over; the others are still read and printed,
      // but the command ends as failed.
      if (!context.phonebooks.IsSupported(storage)) {
        session.ui().ShowError(std::string(MessageText(kMessageStorageNotSupported)) + ": " +
                               std::string(StorageCode(storage)));
        failed = true;
        continue;
      }
      auto list = IsCallsStorage(storage) ? context.session.EditCallsList(Session::Missing::kMake)
                                          : context.session.EditPhoneList(Session::Missing::kMake);
      ReadStorageIfNeeded(access, *list, storage);
      read.push_back(storage);
    }
  }
  session.ui().EndProgress();
  // A reading cut short printed what it had, but the listing is not the phone's whole.
  for (int storage : read) {
    // Catches storages whose reading began but did not reach the end. Their entries are still
    // printed below, and only the exit status tells that some are lacking.
    const StorageState& s = context.phonebooks[storage];
    if (s.read && !s.read_to_end) failed = true;
  }

  // Entries without a name show the one the lists know for their number, as the views do.
  const LocalList local =
      OpenLocalList(context.settings.local_list_path, context.settings.local_dbf_path, nullptr);
  const auto& phone_list = context.session.phone_list();
  const auto& calls_list = context.session.calls_list();
  // This holds pointers into the phone list and the local list, so both must stay in place until
  // the exports are done. The phone list may be missing, as when only call storages were read.
  const NameSources names{phone_list ? &*phone_list : nullptr, &local.entries};
  std::ostringstream lines;
  // Lines follow the lists and not the order of the codes: everything in the phone list comes
  // first, then the calls.
  if (phone_list) ExportPhoneList(*phone_list, names, lines);
  if (calls_list) ExportPhoneList(*calls_list, names, lines);
  if (!PrintLines(options, lines.str())) return kExitFailed;
  return failed || !context.connection.Connected() ? kExitFailed : kExitOk;
}

// What the parser fills in for a writing. An empty range stands for no limit on positions, and
// allow_erase is off unless the flag is given.
struct WriteArgs {
  std::string file;
  std::vector<std::string> codes;
  std::string range;
  bool allow_erase = false;
};

// A storage named twice gives the same bit, so a repeated code changes nothing in the set.
StorageSet StorageSetOf(const std::vector<int>& storages) {
  StorageSet set = 0;
  for (int storage : storages) set |= StorageBit(storage);
  return set;
}

int RunWrite(const GlobalOptions& options, const WriteArgs& args) {
  std::string unknown;
  // The storages a sending may change; the call storages DC, LD, MC and RC are left out and end in
  // a usage error.
  const StorageSet sendable = StorageBit(kStorageFD) | StorageBit(kStorageSM) |
                              StorageBit(kStorageME) | StorageBit(kStorageON) |
                              StorageBit(kStorageAD);
  const std::vector<int> storages = StoragesOf(args.codes, sendable, &unknown);
  if (!unknown.empty()) {
    std::fprintf(stderr, "%s: %s (FD SM ME ON AD)\n",
                 Cp1250ToUtf8("Do tejto pamäte sa nedá zapisovať"_cp).c_str(), unknown.c_str());
    return kExitUsage;
  }
  IndexRange range;
  if (!args.range.empty()) {
    const Range r = ParseRange(args.range);
    // 3-7 passes and so does 5-5, while 0-5 fails the first test and 7-3 the second. Positions
    // count from 1 and both ends are included.
    if (r.first <= 0 || r.last < r.first) {
      std::fprintf(stderr, "%s %s\n",
                   Cp1250ToUtf8("--range očakáva A-B, kde 1 <= A <= B, nie"_cp).c_str(),
                   args.range.c_str());
      return kExitUsage;
    }
    range = IndexRange{true, r.first, r.last};
  }

  CliSession session(options);
  AppContext& context = session.context();
  std::string bytes, error;
  if (!ReadWholeFile(args.file, bytes, error)) {
    session.ui().ShowError(error);
    return kExitFailed;
  }
  PhoneBookList list(PhoneBookOrder::kPhoneList);
  std::string beyond;
  std::size_t left_out = 0;
  ReadLocalListText(TextFromUser(options, bytes), list, &beyond, &left_out);
  // One entry that did not fit stops the whole sending. Positions the list lacks are erased on the
  // phone, so sending the rest would wipe the place of the entry left out.
  if (left_out > 0) {
    session.ui().ShowError(args.file + ": " + std::to_string(left_out) +
                           std::string(" položiek sa nezmestilo; nič sa neodoslalo"_cp));
    return kExitFailed;
  }
  // Guards against wiping a storage by mistake: a file with only SM lines, sent with the codes SM
  // ME, would empty ME. The message names just the first such storage.
  if (!args.allow_erase) {
    const std::vector<int> empty = StoragesSentEmpty(list, StorageSetOf(storages));
    if (!empty.empty()) {
      session.ui().ShowError(args.file + ": " + SentEmptyText(empty.front()) +
                             std::string("; nič sa neodoslalo (dovolí to --allow-erase)"_cp));
      return kExitFailed;
    }
  }
  // Two lines of one place: the sending writes the first in list order there, so the others
  // are named rather than lost without a word.
  for (std::size_t position = 0; position < list.size(); ++position) {
    const PhoneBookEntry& entry = list[position];
    if ((StorageSetOf(storages) & StorageBit(entry.storage)) == 0) continue;
    // Find gives the first entry of a place. If SM 5 stands at list positions 2 and 6, position 2
    // finds itself and is passed over, while 6 finds 2 and is named. This is only a notice, and
    // the sending goes on.
    if (list.Find(entry.storage, entry.index) == position) continue;
    session.ui().ShowNotice(
        std::string(StorageCode(entry.storage)) + " " + std::to_string(entry.index) + " " +
        entry.name + std::string(": pozícia je v súbore viackrát, zapíše sa iba prvý riadok"_cp));
  }
  StorageSet set = 0;
  for (int storage : storages) set |= StorageBit(storage);
  // The file holds no contacts (the list format leaves them to the table): AD sends the
  // cards of the contacts table.
  if ((set & StorageBit(kStorageAD)) != 0) {
    // The cards join the list after the checks above, so those speak only of the file's own lines.
    context.session.EditContacts()->AddContactRows(context.settings.local_dbf_path, list);
    // Having no held list is not treated as an error here; a table that failed to load is, and it
    // stops the command before the phone is touched.
    const ContactList* contacts = context.session.contacts().held();
    if (contacts != nullptr && contacts->load_error() != 0) {
      session.ui().ShowError(ContactTableErrorText(contacts->table_path(), contacts->load_error()));
      return kExitFailed;
    }
  }
  if (!session.Connect()) return kExitFailed;
  // A storage the phone lacks would be reported and skipped; say so before sending any.
  EnsureSupportedStorages(context);
  // Unlike the reading, which skips an unsupported storage, a single one here stops the command,
  // so the phone is never left with only some of the storages sent.
  for (int storage : storages) {
    if (!context.phonebooks.IsSupported(storage)) {
      session.ui().ShowError(std::string(MessageText(kMessageStorageNotSupported)) + ": " +
                             std::string(StorageCode(storage)));
      return kExitFailed;
    }
  }
  // The file is the whole storage as the user wants it on the phone: positions it lacks go.
  for (int storage : storages) context.phonebooks.MarkFilled(storage);
  // Every entry is sent, changed or not, because the list came from a file and not from an earlier
  // reading. The range limits the erasing too: with 10-20, positions 1 to 9 keep what they hold
  // even if the file lacks them.
  const bool sent = SendPhonebook(context, &list, set, /*only_changed=*/false, range);
  session.ui().EndProgress();
  return sent ? kExitOk : kExitFailed;
}

}  // namespace

// As the callbacks run during parsing, they only store the action; the shared pointers keep the
// codes and arguments alive until it runs.
void RegisterPhonebookCommands(CLI::App& app, Frame& frame) {
  auto* phonebook = app.add_subcommand("phonebook", "prečíta alebo odošle telefónne zoznamy");
  phonebook->require_subcommand(1);

  auto* read = phonebook->add_subcommand(
      "read",
      "prečíta pamäte (predvolene tie zo zoznamu telefónu) a vypíše ich ako riadky lokálneho "
      "zoznamu (UTF-8 s LF; s --cp1250 vlastné bajty súboru zoznamu)");
  auto codes = std::make_shared<std::vector<std::string>>();
  read->add_option("CODE", *codes, "pamäte: FD SM ME ON DC LD MC RC AD");
  read->callback([&frame, codes] {
    frame.action = [&frame, codes] { return RunRead(frame.options, *codes); };
  });

  auto* write = phonebook->add_subcommand(
      "write",
      "odošle každú položku zo súboru FILE (riadky lokálneho zoznamu) pre dané pamäte; pozície, "
      "ktoré súbor neobsahuje, sa vymažú (v rámci --range)");
  // FILE takes the first word and CODE the ones after it. CODE is required here, unlike in the
  // reading, so no storage is overwritten by default.
  auto args = std::make_shared<WriteArgs>();
  write->add_option("FILE", args->file, "súbor lokálneho zoznamu")->required();
  write->add_option("CODE", args->codes, "pamäte: FD SM ME ON AD")->required();
  write->add_option("--range", args->range, "len pozície A až B vrátane");
  write->add_flag(
      "--allow-erase", args->allow_erase,
      "odošle aj pamäť, pre ktorú FILE nemá žiadnu položku, a vymaže tak všetky jej pozície");
  write->callback(
      [&frame, args] { frame.action = [&frame, args] { return RunWrite(frame.options, *args); }; });
}

}  // namespace tavoli::cli
