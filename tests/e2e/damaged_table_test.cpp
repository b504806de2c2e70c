// tavolictl over a contacts table whose header promises more records than the file holds:
// every command that loads the table names it and fails, and none rewrites it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/ctl_over_simulated_phone.h"
#include "support/temp_dir.h"

namespace tavoli {
namespace {

using testing::RunResult;

using Ctl = testing::CtlOverSimulatedPhone;

TEST(DamagedContactsTable, IsNamedAndNeverRewritten) {
  Ctl ctl;
  ASSERT_EQ(ctl.Run({"phonebook", "read", "AD"}).status, 0);
  const std::string table = ctl.Table();
  ASSERT_FALSE(table.empty());
  const std::string card = ctl.dir.File("jan.vcf");
  ASSERT_EQ(ctl.Run({"contacts", "export", "1", card}).status, 0);
  const std::string list = ctl.dir.File("ad.csv");
  testing::WriteFileBytes(list, "");

  struct Count {
    const char* row;
    std::string bytes;
  } counts[] = {{"a thousand million records", std::string("\x00\xCA\x9A\x3B", 4)},
                {"four thousand million records", std::string("\xFF\xFF\xFF\xFF", 4)},
                {"one record more than the file holds", std::string("\x04\x00\x00\x00", 4)}};
  const std::string intact = testing::ReadFileBytes(table);
  for (const auto& count : counts) {
    std::string damaged = intact;
    damaged.replace(4, 4, count.bytes);
    testing::WriteFileBytes(table, damaged);
    const std::vector<std::vector<std::string>> commands = {
        {"contacts", "export", "1", ctl.dir.File("out.vcf")},
        {"contacts", "import", card},
        {"phonebook", "write", list, "AD"},
        {"phonebook", "read", "AD"},
        {"contacts", "read"},
    };
    for (const auto& command : commands) {
      SCOPED_TRACE(std::string(count.row) + ": " + command[0] + " " + command[1]);
      const RunResult run = ctl.Run(command);
      EXPECT_EQ(run.status, 1) << run.err;
      EXPECT_NE(run.err.find(table), std::string::npos) << run.err;
      EXPECT_NE(run.err.find("47"), std::string::npos) << run.err;
      EXPECT_EQ(testing::ReadFileBytes(table), damaged) << "the table was rewritten";
    }
  }
  ASSERT_EQ(ctl.phone.Stop(), 0);
}

}  // namespace
}  // namespace tavoli
