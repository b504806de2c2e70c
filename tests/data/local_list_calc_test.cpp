// A local list file as a spreadsheet sees it: LibreOffice Calc must read six columns per
// entry, with the number kept as text (leading zero and "+" intact). Skipped where Calc is
// not installed (Debian: libreoffice-calc-nogui).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "data/local_list.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

using testing::Python;
using testing::RunProgram;
using testing::TempDir;

// Prints each row of a flat ODS file as its cells, "type:text", separated by tabs.
constexpr const char* kPrintCells = R"(
import sys, xml.etree.ElementTree as ET
T = 'urn:oasis:names:tc:opendocument:xmlns:table:1.0'
O = 'urn:oasis:names:tc:opendocument:xmlns:office:1.0'
X = 'urn:oasis:names:tc:opendocument:xmlns:text:1.0'
for row in ET.parse(sys.argv[1]).iter('{%s}table-row' % T):
    cells = []
    for c in row.findall('{%s}table-cell' % T):
        text = ''.join(p.text or '' for p in c.findall('{%s}p' % X))
        cells.append('%s:%s' % (c.get('{%s}value-type' % O), text))
    print('\t'.join(cells))
)";

bool HasCalc() { return RunProgram({"sh", "-c", "command -v soffice"}).status == 0; }

TEST(LocalListInCalc, SixColumnsAndTheNumberAsText) {
  if (!HasCalc()) GTEST_SKIP() << "LibreOffice Calc (soffice) is not installed";
  TempDir dir;
  LocalList local;
  local.path = dir.File("zoznam.csv");
  auto add = [&](int storage, int index, std::string_view name, std::string number, bool vip) {
    PhoneBookEntry e;
    e.storage = static_cast<std::uint8_t>(storage);
    e.index = static_cast<std::int16_t>(index);
    e.name = std::string(name);
    e.number = std::move(number);
    e.vip = vip;
    e.number_type = e.number.starts_with('+') ? kNumberTypeInternational : kNumberTypeNational;
    local.entries.Insert(e);
  };
  add(kStorageSM, 7, "Čierny Ďuro"_cp, "+421905123456", true);
  add(kStorageME, 3, "Jo\"e, a;b", "0905123456", false);
  ASSERT_TRUE(SaveLocalList(local, nullptr));

  // 44 comma, 34 double quote, 33 the code page cp1250.
  const auto convert = RunProgram({"env", "HOME=" + dir.path(), "soffice", "--headless",
                                   "--infilter=Text - txt - csv (StarCalc):44,34,33",
                                   "--convert-to", "fods", "--outdir", dir.path(), local.path});
  ASSERT_EQ(convert.status, 0) << convert.err;
  const auto cells = RunProgram({Python(), "-c", kPrintCells, dir.File("zoznam.fods")});
  ASSERT_EQ(cells.status, 0) << cells.err;
  EXPECT_EQ(cells.out,
            "string:ME\tfloat:3\tstring:Jo\"e, a;b\tstring:'0905123456\tstring:\tfloat:129\n"
            "string:SM\tfloat:7\tstring:Čierny Ďuro\tstring:'+421905123456\tstring:!\tfloat:145\n");
}

}  // namespace
}  // namespace tavoli
