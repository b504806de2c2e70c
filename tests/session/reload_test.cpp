// The reload command over a whole run against the simulated phone: what was read is dropped
// and read again, the local list goes to its file and comes back.
#include "session/reload.h"

#include <gtest/gtest.h>

#include "services/identity.h"
#include "session/phonebook_operations.h"
#include "support/simulated_phone_rig.h"
#include "support/temp_dir.h"

namespace tavoli {
namespace {

TEST(Reload, DropsWhatWasReadAndTheViewsReadItAgain) {
  testing::TempDir dir;
  testing::SimulatedPhoneRig rig;
  Settings& settings = rig.context.settings;
  SetDataDir(settings, dir.path());
  settings.local_list_path = dir.File("TAVOLI.csv");
  settings.local_dbf_path = dir.File("TAVOLI.DBF");
  ASSERT_TRUE(rig.Connect());

  AppContext& context = rig.context;
  context.session.OpenLocalList(settings.local_list_path, settings.local_dbf_path);
  ASSERT_TRUE(ReadPhoneListView(context));
  context.session.ReadPhoneInfo([&](PhoneInfo& info) { ReadPhoneInfo(context.connection, info); });
  ASSERT_TRUE(context.session.phone_list() && !context.session.phone_list()->empty());
  const std::size_t entries = context.session.phone_list()->size();
  // The read copied the phone list into the local list, which only reaches its file when it
  // is freed.
  const std::size_t local_entries = context.session.local_list()->entries.size();
  ASSERT_GT(local_entries, 0u);

  ReloadPhoneData(context);
  EXPECT_FALSE(context.session.phone_list());
  EXPECT_FALSE(context.session.calls_list());
  EXPECT_FALSE(context.session.messages());
  EXPECT_FALSE(context.session.calendar());
  EXPECT_FALSE(context.session.phone_info().info_read);
  EXPECT_FALSE(context.session.phone_info().maker.empty()) << "the texts stay until the next read";
  EXPECT_TRUE(context.connection.Connected()) << "the link stays as it is";
  ASSERT_TRUE(context.session.local_list());
  EXPECT_EQ(context.session.local_list()->entries.size(), local_entries)
      << "saved and loaded again";

  rig.Forget();
  ASSERT_TRUE(ReadPhoneListView(context));
  EXPECT_GT(rig.Count("AT+CPBR="), 0) << "the phonebooks are read again";
  EXPECT_EQ(context.session.phone_list()->size(), entries);
}

TEST(Reload, EndOfRunWritesTheLocalList) {
  testing::TempDir dir;
  testing::SimulatedPhoneRig rig;
  AppContext& context = rig.context;
  context.session.OpenLocalList(dir.File("list.csv"), dir.File("list.DBF"));
  PhoneBookEntry entry;
  entry.index = 3;
  entry.storage = kStorageSM;
  entry.name = "Jano";
  entry.number = "+421905123456";
  entry.number_type = 145;
  context.session.EditLocalList()->entries.Insert(entry);
  EXPECT_TRUE(FreeAllLists(context));
  EXPECT_FALSE(context.session.local_list());
  EXPECT_EQ(testing::ReadFileBytes(dir.File("list.csv")),
            "\"SM\",3,\"Jano\",\"'+421905123456\",\" \",145\r\n");
}

}  // namespace
}  // namespace tavoli
