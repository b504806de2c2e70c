#include "data/local_list.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "data/settings.h"
#include "support/temp_dir.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

PhoneBookEntry E(int storage, int index, std::string name, std::string number, bool vip = false,
                 int type = kNumberTypeNational) {
  PhoneBookEntry e;
  e.storage = static_cast<std::uint8_t>(storage);
  e.index = static_cast<std::int16_t>(index);
  e.name = std::move(name);
  e.number = std::move(number);
  e.vip = vip;
  e.number_type = static_cast<std::int16_t>(type);
  return e;
}

std::vector<PhoneBookEntry> Entries(const PhoneBookList& list) {
  return std::vector<PhoneBookEntry>(list.begin(), list.end());
}

// Stands for the contacts table: hands out its rows and notes what it was asked.
class FakeContacts : public LocalListContacts {
 public:
  std::size_t AddContactRows(const std::string& dbf_path, PhoneBookList& rows) override {
    calls.push_back("load " + dbf_path);
    for (const PhoneBookEntry& row : table) rows.Insert(row);
    return 0;
  }
  void SaveContacts(const std::string& dbf_path) override { calls.push_back("save " + dbf_path); }

  std::vector<PhoneBookEntry> table = {E(kStorageAD, 1, "Kontakt", "0905111222", true)};
  std::vector<std::string> calls;
};

TEST(LocalList, WritesTheLineFormat) {
  PhoneBookList list;
  list.Insert(E(kStorageSM, 7, "Jano", "+421905123456", true, kNumberTypeInternational));
  list.Insert(E(kStorageON, 1, "Ja", "0905000000"));
  list.Insert(E(kStorageAD, 2, "Kontakt", "0905111222"));
  list.Insert(E(kStorageMC, 3, "", "0905123456"));

  TempDir dir;
  LocalList local;
  local.path = dir.File("Tavoli.csv");
  local.entries = list;
  ASSERT_TRUE(SaveLocalList(local, nullptr));
  EXPECT_EQ(ReadFileBytes(local.path),
            "\"ON\",1,\"Ja\",\"'0905000000\",\" \",129\r\n"
            "\"SM\",7,\"Jano\",\"'+421905123456\",\"!\",145\r\n"
            "\"MC\",3,\"\",\"'0905123456\",\" \",129\r\n")
      << "no contacts in the list file";

  // The export writes the contacts too, and finds names for entries that have none.
  PhoneBookList phone_list;
  phone_list.Insert(E(kStorageSM, 7, "Jano", "905123456"));
  std::ostringstream out;
  ASSERT_TRUE(ExportPhoneList(list, NameSources{&phone_list, nullptr}, out));
  EXPECT_EQ(out.str(),
            "\"ON\",1,\"Ja\",\"'0905000000\",\" \",129\r\n"
            "\"SM\",7,\"Jano\",\"'+421905123456\",\"!\",145\r\n"
            "\"MC\",3,\"Jano\",\"'0905123456\",\" \",129\r\n"
            "\"AD\",2,\"Kontakt\",\"'0905111222\",\" \",129\r\n");

  const std::string export_path = dir.File("export.csv");
  const NameSources names{&phone_list, nullptr};
  ASSERT_TRUE(ExportPhoneListToFile(list, names, export_path, /*append=*/true)) << "a new file";
  ASSERT_TRUE(ExportPhoneListToFile(list, names, export_path, /*append=*/true));
  EXPECT_EQ(ReadFileBytes(export_path), out.str() + out.str());
  ASSERT_TRUE(ExportPhoneListToFile(list, names, export_path, /*append=*/false));
  EXPECT_EQ(ReadFileBytes(export_path), out.str());
  EXPECT_FALSE(ExportPhoneListToFile(list, {}, dir.File("no/such/dir.csv"), false));
}

// Names with the characters that the GSM alphabet puts elsewhere, quotes, separators and
// cp1250 letters come back from the file byte for byte, and the file written again is the same.
TEST(LocalList, SavedAndLoadedAgainIsUnchanged) {
  const std::vector<PhoneBookEntry> entries = {
      E(kStorageFD, 1, "_[\\]^{|}~", "112"),
      E(kStorageSM, 2, "Jo\"e", "0905123456", true),
      E(kStorageSM, 3, "\"", "+421905123456", false, kNumberTypeInternational),
      E(kStorageSM, 4, "a,b;c", "*101#"),
      E(kStorageME, 5, "Čierny Ďuro "_cp.data(), "0905 123 456"),
      E(kStorageME, 6, " \\41 \\22", "'0905"),
      E(kStorageON, 0, "Moje", "0905000000"),
      E(kStorageDC, 9, "Volaný"_cp.data(), "0905999999"),
      // The longest texts, the apostrophe written before the number not counted against it.
      E(kStorageSM, 10, std::string(kPhoneBookTextMax, '"'), std::string(kPhoneBookTextMax, '9')),
  };
  TempDir dir;
  LocalList local;
  local.path = dir.File("Tavoli.csv");
  for (const PhoneBookEntry& e : entries) local.entries.Insert(e);
  ASSERT_TRUE(SaveLocalList(local, nullptr));
  const std::string first_file = ReadFileBytes(local.path);

  LocalList loaded = OpenLocalList(local.path, dir.File("Tavoli.DBF"), nullptr);
  EXPECT_TRUE(Entries(loaded.entries) == Entries(local.entries));
  ASSERT_TRUE(SaveLocalList(loaded, nullptr));
  EXPECT_EQ(ReadFileBytes(local.path), first_file);
}

TEST(LocalList, ReadsWhatOtherProgramsWrite) {
  struct Row {
    const char* name;
    std::string_view line;
    bool taken;
    PhoneBookEntry entry;
  };
  const Row rows[] = {
      {"commas", "\"SM\",7,\"Jano\",\"'0905\",\"!\",145", true,
       E(kStorageSM, 7, "Jano", "0905", true, 145)},
      {"semicolons", "\"ME\";3;\"Eva\";\"'0911\";\" \";129", true, E(kStorageME, 3, "Eva", "0911")},
      {"unquoted fields", "ON,2,Ja,0905,,129", true, E(kStorageON, 2, "Ja", "0905")},
      {"lower-case code", "\"sm\",1,\"a\",\"1\",\"\",0", true,
       E(kStorageSM, 1, "a", "1", false, 0)},
      {"unknown code is FD", "\"XX\",1,\"a\",\"1\",\"\",0", true,
       E(kStorageFD, 1, "a", "1", false, 0)},
      {"code judged on 4 characters", "\"SMXX\",1,\"a\",\"1\",\"\",0", true,
       E(kStorageFD, 1, "a", "1", false, 0)},
      {"no apostrophe", "\"SM\",1,\"a\",\"+421905\",\" \",145", true,
       E(kStorageSM, 1, "a", "+421905", false, 145)},
      {"one apostrophe goes", "\"SM\",1,\"a\",\"''5\",\" \",0", true,
       E(kStorageSM, 1, "a", "'5", false, 0)},
      {"VIP anywhere in 4 characters", "\"SM\",1,\"a\",\"1\",\"  ! \",0", true,
       E(kStorageSM, 1, "a", "1", true, 0)},
      {"VIP beyond 4 characters", "\"SM\",1,\"a\",\"1\",\"    !\",0", true,
       E(kStorageSM, 1, "a", "1", false, 0)},
      {"index not a number is 0", "\"SM\",x,\"a\",\"1\",\" \",y", true,
       E(kStorageSM, 0, "a", "1", false, 0)},
      {"index keeps its low 16 bits", "\"SM\",70000,\"a\",\"1\",\" \",0", true,
       E(kStorageSM, 4464, "a", "1", false, 0)},
      {"missing fields", "\"SM\",1,\"a\",\"1\"", true, E(kStorageSM, 1, "a", "1", false, 0)},
      {"negative index", "\"SM\",-1,\"a\",\"1\",\" \",0", false, {}},
      {"negative in 16 bits", "\"SM\",40000,\"a\",\"1\",\" \",0", false, {}},
      {"empty name", "\"SM\",1,\"\",\"1\",\" \",0", false, {}},
      {"empty number", "\"SM\",1,\"a\",\"\",\" \",0", false, {}},
      {"only an apostrophe", "\"SM\",1,\"a\",\"'\",\" \",0", false, {}},
      {"contacts live in the table", "\"AD\",1,\"a\",\"1\",\" \",0", false, {}},
      {"an end-of-file mark", "\x1A", false, {}},
  };
  for (const Row& r : rows) {
    PhoneBookList list;
    EXPECT_EQ(ReadLocalListText(r.line, list), r.taken ? 1u : 0u) << "row: " << r.name;
    if (r.taken && list.size() == 1) {
      EXPECT_TRUE(list[0] == r.entry) << "row: " << r.name;
    }
  }

  PhoneBookList list;
  EXPECT_EQ(ReadLocalListText("SM,1,a,1\nSM,2,b,2\rSM,3,c,3\r\n\r\nSM,4,d,4", list), 4u)
      << "any line end";
}

TEST(LocalList, AnInterruptedSaveLeavesTheOldFile) {
  TempDir dir;
  LocalList local;
  local.path = dir.File("Tavoli.csv");
  const std::string old_file = "\"SM\",1,\"Stary\",\"'1234\",\" \",129\r\n";
  WriteFileBytes(local.path, old_file);
  ASSERT_EQ(::chmod(local.path.c_str(), 0640), 0);
  local.entries.Insert(E(kStorageSM, 1, "Novy", "5678"));

  FakeContacts contacts;
  local.dbf_path = dir.File("Tavoli.DBF");
  EXPECT_FALSE(SaveLocalList(local, &contacts, [](const std::string&) { return false; }));
  EXPECT_EQ(ReadFileBytes(local.path), old_file);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1)
      << "no temporary file left behind";
  EXPECT_EQ(contacts.calls, std::vector<std::string>{"save " + local.dbf_path})
      << "the contacts table is its own file";

  ASSERT_TRUE(SaveLocalList(local, nullptr));
  EXPECT_EQ(ReadFileBytes(local.path), "\"SM\",1,\"Novy\",\"'5678\",\" \",129\r\n");
  struct stat st {};
  ASSERT_EQ(::stat(local.path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u) << "the file keeps its permissions";

  local.path = dir.File("missing/Tavoli.csv");
  EXPECT_FALSE(SaveLocalList(local, nullptr));

  // A path that is no plain file (a device, a pipe) is written to, never replaced by a file.
  local.path = dir.File("pipe");
  ASSERT_EQ(::mkfifo(local.path.c_str(), 0600), 0);
  const int reader = ::open(local.path.c_str(), O_RDWR | O_NONBLOCK);  // so writing won't wait
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(SaveLocalList(local, nullptr));
  EXPECT_TRUE(ExportPhoneListToFile(local.entries, {}, local.path, /*append=*/false));
  char got[256] = {};
  const ssize_t got_size = ::read(reader, got, sizeof got);
  const std::string line = "\"SM\",1,\"Novy\",\"'5678\",\" \",129\r\n";
  EXPECT_EQ(std::string(got, got_size > 0 ? static_cast<std::size_t>(got_size) : 0), line + line);
  ::close(reader);
  ASSERT_EQ(::stat(local.path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(LocalList, AProgramKilledBetweenWritingAndRenamingLeavesTheOldFile) {
  TempDir dir;
  LocalList local;
  local.path = dir.File("Tavoli.csv");
  const std::string old_file = "\"SM\",1,\"Stary\",\"'1234\",\" \",129\r\n";
  WriteFileBytes(local.path, old_file);
  local.entries.Insert(E(kStorageSM, 1, "Novy", "5678"));
  EXPECT_EXIT(SaveLocalList(local, nullptr, [](const std::string&) -> bool { _exit(3); }),
              ::testing::ExitedWithCode(3), "");
  EXPECT_EQ(ReadFileBytes(local.path), old_file);
  LocalList loaded;
  ASSERT_TRUE(LoadLocalList(local.path, loaded, nullptr).read.ok());
  ASSERT_EQ(loaded.entries.size(), 1u);
  EXPECT_EQ(loaded.entries[0].name, "Stary");
  // The next save goes through, the dead run's temporary file notwithstanding.
  ASSERT_TRUE(SaveLocalList(local, nullptr));
  EXPECT_EQ(ReadFileBytes(local.path), "\"SM\",1,\"Novy\",\"'5678\",\" \",129\r\n");
}

TEST(LocalList, LoadsContactsFromTheTableAndImportsBeside) {
  TempDir dir;
  FakeContacts contacts;
  const std::string path = dir.File("Tavoli.csv");
  LocalList missing = OpenLocalList(path, dir.File("Tavoli.DBF"), &contacts);
  EXPECT_EQ(missing.path, path);
  ASSERT_EQ(missing.entries.size(), 1u) << "a missing file gives the contacts alone";
  EXPECT_EQ(missing.entries[0].storage, kStorageAD);
  EXPECT_EQ(missing.counts[kStorageAD], 1);

  WriteFileBytes(path, "\"SM\",1,\"Jano\",\"'0905\",\" \",129\r\n");
  LocalList local = OpenLocalList(path, dir.File("Tavoli.DBF"), &contacts);
  const std::string other = dir.File("other.csv");
  WriteFileBytes(
      other, "\"SM\",1,\"Jano\",\"'0905\",\" \",129\r\n\"ME\",2,\"Eva\",\"'0911\",\" \",129\r\n");
  EXPECT_TRUE(ImportLocalList(other, local, &contacts).read.ok());
  EXPECT_EQ(local.path, path) << "the list stays the list of its own file";
  EXPECT_EQ(local.entries.size(), 4u) << "two Janos side by side, Eva, one contact row";
  EXPECT_EQ(local.counts[kStorageSM], 2);
  EXPECT_EQ(local.counts[kStorageME], 1);
  EXPECT_EQ(local.counts[kStorageAD], 1) << "contact rows are not doubled";
  EXPECT_FALSE(ImportLocalList(dir.File("none.csv"), local, &contacts).read.ok());
  EXPECT_EQ(local.entries.size(), 4u);

  ASSERT_TRUE(SaveLocalList(local, &contacts));
  EXPECT_EQ(OpenLocalList(path, dir.File("Tavoli.DBF"), &contacts).entries.size(), 4u)
      << "imported entries are in the file after the save";
}

TEST(LocalList, CopiesBetweenPhoneAndLocalLists) {
  PhoneBookList phone_list;
  PhoneBookEntry changed = E(kStorageSM, 1, "Telefon SM", "0905000001");
  changed.changed = true;
  phone_list.Insert(changed);
  phone_list.Insert(E(kStorageME, 1, "Telefon ME", "0905000002"));
  phone_list.Insert(E(kStorageON, 1, "Telefon ON", "0905000003"));

  LocalList local;
  local.entries.Insert(E(kStorageFD, 1, "Miestne FD", "112"));
  local.entries.Insert(E(kStorageSM, 5, "Miestne SM", "0905000005"));
  local.entries.Insert(E(kStorageME, 5, "Miestne ME", "0905000006"));
  local.entries.Insert(E(kStorageON, 5, "Miestne ON", "0905000007"));

  // The paint read ON, ME and SM (FD not, NoLoadFD); the SM read was cut short.
  PhoneBookState state;
  state.StartRead(kStorageON);
  state.FinishRead(kStorageON, true, 1);
  state.StartRead(kStorageME);
  state.FinishRead(kStorageME, true, 1);
  state.StartRead(kStorageSM);
  state.FinishRead(kStorageSM, false, 1);
  const StorageSet read_now =
      StorageBit(kStorageON) | StorageBit(kStorageME) | StorageBit(kStorageSM);
  CopyReadStoragesToLocal(phone_list, state, read_now, local);
  std::vector<std::string> names;
  for (const PhoneBookEntry& e : local.entries) names.push_back(e.name);
  EXPECT_EQ(names,
            (std::vector<std::string>{"Telefon ON", "Miestne FD", "Telefon ME", "Miestne SM"}));
  EXPECT_EQ(local.counts[kStorageFD], 1);

  // An ON storage read to the end in an earlier paint is not copied again.
  local.entries.Insert(E(kStorageON, 6, "Upravene ON", "0905000008"));
  CopyReadStoragesToLocal(phone_list, state, StorageBit(kStorageME), local);
  EXPECT_NE(local.entries.Find(kStorageON, 6), PhoneBookList::kNotFound);

  CopyPhoneToLocal(&phone_list, local);
  EXPECT_EQ(local.entries.size(), 3u);
  for (const PhoneBookEntry& e : local.entries) EXPECT_FALSE(e.changed) << e.name;
  EXPECT_EQ(local.counts[kStorageFD], 0);
  EXPECT_EQ(local.counts[kStorageSM], 1);
  CopyPhoneToLocal(nullptr, local);
  EXPECT_TRUE(local.entries.empty()) << "before the phone list was read";

  local.entries.Insert(changed);
  local.entries.Insert(E(kStorageSM, 2, "Druhy", "0905000009"));
  local.entries.Insert(E(kStorageAD, 1, "Kontakt", "0905111222"));
  local.entries.Insert(E(kStorageDC, 1, "Volane", "0905111333"));
  state.set_supported_storages(StorageBit(kStorageLD));
  state[kStorageSM].total = 250;
  CopyLocalToPhone(&local, phone_list, state);
  EXPECT_TRUE(Entries(phone_list) == Entries(local.entries)) << "the copies keep their marks";
  struct Expect {
    int storage;
    bool read;
    int used;
  };
  const Expect expected[] = {
      {kStorageFD, true, 0},  {kStorageSM, true, 2},  {kStorageME, true, 0},
      {kStorageAD, true, 1},  {kStorageON, true, 0},  {kStorageDC, false, 1},
      {kStorageLD, false, 0}, {kStorageMC, false, 0}, {kStorageRC, false, 0}};
  for (const Expect& x : expected) {
    EXPECT_EQ(state[x.storage].read, x.read) << "row: " << StorageCode(x.storage);
    EXPECT_EQ(state[x.storage].used, x.used) << "row: " << StorageCode(x.storage);
    EXPECT_EQ(state[x.storage].total, 0) << "row: " << StorageCode(x.storage);
    // The copied storages were filled on purpose; the calls storages stay unknown.
    EXPECT_EQ(state[x.storage].known_through, x.read ? StorageState::kWholeStorage : 0)
        << "row: " << StorageCode(x.storage);
  }
  EXPECT_EQ(state.supported_storages(), StorageBit(kStorageLD) | StorageBit(kStorageSM) |
                                            StorageBit(kStorageAD) | StorageBit(kStorageDC));

  CopyLocalToPhone(nullptr, phone_list, state);
  EXPECT_TRUE(phone_list.empty());
  EXPECT_EQ(state[kStorageSM].used, 0);
}

TEST(LocalList, ChangingTheFileMovesTheContactsTableAlong) {
  Settings settings;
  ChangeLocalListFile("/home/jano/zoznamy/praca.csv", settings);
  EXPECT_EQ(settings.local_list_path, "/home/jano/zoznamy/praca.csv");
  EXPECT_EQ(settings.local_dbf_path, "/home/jano/zoznamy/praca.DBF");
}

// The copy after reading the phone list used to erase whole storages of the local list, so an
// entry edited or added there and not yet sent was gone at the first Alt+M.
TEST(LocalList, TheCopyAfterReadingKeepsEntriesNotYetSent) {
  PhoneBookList phone_list;
  phone_list.Insert(E(kStorageSM, 1, "Telefon 1", "0905000001"));
  phone_list.Insert(E(kStorageSM, 2, "Telefon 2", "0905000002"));
  phone_list.Insert(E(kStorageME, 1, "Telefon ME", "0905000003"));

  LocalList local;
  PhoneBookEntry edited = E(kStorageSM, 2, "Upraveny 2", "0905999992");
  edited.changed = true;
  PhoneBookEntry added = E(kStorageSM, 7, "Novy 7", "0905999997");
  added.changed = true;
  local.entries.Insert(E(kStorageSM, 1, "Stary 1", "0905000001"));
  local.entries.Insert(edited);
  local.entries.Insert(added);
  local.entries.Insert(E(kStorageSM, 9, "Zmazany v telefone", "0905000009"));

  PhoneBookState state;
  for (int s : {kStorageSM, kStorageME}) {
    state.StartRead(s);
    state.FinishRead(s, true, 10);
  }
  CopyReadStoragesToLocal(phone_list, state, StorageBit(kStorageSM) | StorageBit(kStorageME),
                          local);

  struct Expected {
    int storage, index;
    const char* name;
    bool changed;
  };
  // The edited entry does not push the phone's own out of its place: it moves to the first
  // free index, as a contact made on the PC does.
  const Expected expected[] = {
      {kStorageME, 1, "Telefon ME", false}, {kStorageSM, 1, "Telefon 1", false},
      {kStorageSM, 2, "Telefon 2", false},  {kStorageSM, 3, "Upraveny 2", true},
      {kStorageSM, 7, "Novy 7", true},
  };
  ASSERT_EQ(local.entries.size(), std::size(expected));
  for (const Expected& e : expected) {
    const std::size_t at = local.entries.Find(e.storage, e.index);
    ASSERT_NE(at, PhoneBookList::kNotFound) << "row: " << e.name;
    EXPECT_EQ(local.entries[at].name, e.name) << "row: " << e.name;
    EXPECT_EQ(local.entries[at].changed, e.changed) << "row: " << e.name;
  }
  EXPECT_EQ(local.counts[kStorageSM], 4);
}

}  // namespace
}  // namespace tavoli

namespace tavoli {
namespace {

// A file another program wrote keeps the lines our reader skips (comments, foreign
// columns) as long as the user only looked at the list; any change of the entries, through
// whatever road, writes the list as ours.
TEST(LocalList, IsWrittenBackOnlyWhenItChanged) {
  const std::string foreign =
      "# exported by another program\r\n"
      "\"SM\";1;\"Jano\";\"'0905\";\" \";129;extra column\r\n";
  struct Case {
    const char* name;
    void (*change)(LocalList&);
    bool written;
  };
  const Case cases[] = {
      {"looked at only", [](LocalList&) {}, false},
      {"an entry added", [](LocalList& l) { l.entries.Insert(E(kStorageME, 2, "Eva", "0911")); },
       true},
      {"an entry edited",
       [](LocalList& l) {
         l.entries.Replace(l.entries.Find(kStorageSM, 1), E(kStorageSM, 1, "Juraj", "0905"));
       },
       true},
      {"emptied by a copy", [](LocalList& l) { CopyPhoneToLocal(nullptr, l); }, true},
      {"edited and edited back",
       [](LocalList& l) {
         l.entries.Replace(l.entries.Find(kStorageSM, 1), E(kStorageSM, 1, "Juraj", "0905"));
         l.entries.Replace(l.entries.Find(kStorageSM, 1), E(kStorageSM, 1, "Jano", "0905"));
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.File("Tavoli.csv");
    WriteFileBytes(path, foreign);
    FakeContacts contacts;
    LocalList local = OpenLocalList(path, dir.File("Tavoli.DBF"), &contacts);
    ASSERT_EQ(local.entries.size(), 2u);
    c.change(local);
    EXPECT_EQ(LocalListChanged(local), c.written);
    contacts.calls.clear();
    EXPECT_TRUE(SaveLocalList(local, &contacts));
    EXPECT_EQ(ReadFileBytes(path) != foreign, c.written);
    EXPECT_EQ(contacts.calls, std::vector<std::string>{"save " + local.dbf_path})
        << "the contacts table is saved either way";
    EXPECT_FALSE(LocalListChanged(local)) << "after a save the file holds the list";
  }
}

TEST(LocalList, AnImportedFileCountsAsAChange) {
  TempDir dir;
  const std::string path = dir.File("Tavoli.csv");
  const std::string own = "\"SM\",1,\"Jano\",\"'0905\",\" \",129\r\n";
  WriteFileBytes(path, own);
  LocalList local = OpenLocalList(path, dir.File("Tavoli.DBF"), nullptr);
  const std::string other = dir.File("other.csv");
  WriteFileBytes(other, "\"ME\",2,\"Eva\",\"'0911\",\" \",129\r\n");
  ASSERT_TRUE(ImportLocalList(other, local, nullptr).read.ok());
  EXPECT_TRUE(LocalListChanged(local));
  ASSERT_TRUE(SaveLocalList(local, nullptr));
  EXPECT_EQ(ReadFileBytes(path), "\"ME\",2,\"Eva\",\"'0911\",\" \",129\r\n" + own);
  // A list moved to another file is written there even when its entries stayed.
  local.path = dir.File("moved.csv");
  EXPECT_TRUE(LocalListChanged(local));
  ASSERT_TRUE(SaveLocalList(local, nullptr));
  EXPECT_EQ(ReadFileBytes(local.path), ReadFileBytes(path));
}

}  // namespace
}  // namespace tavoli
