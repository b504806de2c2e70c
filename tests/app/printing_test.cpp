// Printing each view to PDF through the print support's plugin: the page count, the text of
// each page, page 1 as a picture; the print reads nothing from the phone and leaves the
// selection alone.
#include "app/printing.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QTest>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/print_support.h"
#include "app/qt_text.h"
#include "view_fixture.h"

namespace tavoli {
namespace {

using testing::ViewFixture;

std::string Shell(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  pclose(pipe);
  return out;
}

int PdfPages(const std::string& pdf) {
  const std::string info = Shell("pdfinfo '" + pdf + "' 2>/dev/null");
  const auto at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

std::string PageText(const std::string& pdf, int page) {
  const std::string n = std::to_string(page);
  return Shell("pdftotext -layout -enc UTF-8 -f " + n + " -l " + n + " '" + pdf +
               "' - 2>/dev/null");
}

// The plugin of the build tree, as the window loads it at its first print.
std::unique_ptr<PrintSupport> Support() {
  std::string error;
  auto support = LoadPrintSupport(&error);
  EXPECT_TRUE(support) << error;
  return support;
}

std::string ScreenshotDir() { return std::string(TAVOLI_SOURCE_DIR) + "/build/screenshots"; }

TEST(Printing, EachViewPrintsItsRowsPageByPage) {
  ViewFixture f;
  ASSERT_TRUE(f.rig.Connect());
  struct Case {
    ViewKind view;
    const char* name;
    std::vector<std::string_view> page1;  // cp1250
  };
  const Case cases[] = {
      {ViewKind::kLocalList, "print_local_list", {"Lokálny zoznam"_cp}},
      {ViewKind::kPhoneList, "print_phone_list", {"Zoznam z telefónu"_cp, "SIM adresár"_cp}},
      {ViewKind::kCalls, "print_calls", {"MT zmeškané volania"_cp}},
      // "Jano": the name the phone list gives the sender's number.
      {ViewKind::kSms, "print_sms", {"Ďakujem"_cp, "Jano"}},
      {ViewKind::kInfo, "print_info", {"Výrobca"_cp, "SIEMENS", "Číslo SIM karty"_cp}},
      {ViewKind::kNetworks, "print_networks", {"Dostupné siete"_cp, "Česká republika"_cp}},
      {ViewKind::kCalendar, "print_calendar", {"Stretnutia (Termín)"_cp}},
  };
  std::filesystem::create_directories(ScreenshotDir());
  const auto support = Support();
  ASSERT_TRUE(support);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.Show(c.view);
    f.rig.Forget();
    const ViewSelection before = f.context.view.selection;
    const std::string pdf = f.dir.File(std::string(c.name) + ".pdf");
    const auto printer = support->PdfFile(QString::fromStdString(pdf));
    ASSERT_TRUE(PrintCurrentView(f.context, *printer, &f.window));
    EXPECT_TRUE(f.rig.Lines().empty()) << "printing never reads the phone";
    EXPECT_EQ(f.context.view.selection.selection_y, before.selection_y);

    ListPrintout printout(f.context);
    const auto measure = support->PdfFile(QString::fromStdString(f.dir.File("measure.pdf")));
    const QRect page = measure->PageRect();
    printout.SetPrintParameters(measure->Device(), page.width(), page.height(), ScreenWidth());
    const int rows = static_cast<int>(printout.layout().rows.size());
    EXPECT_EQ(printout.PageCount(), rows / printout.rows_per_page() + 1);
    EXPECT_EQ(PdfPages(pdf), printout.PageCount());
    const std::string text = PageText(pdf, 1);
    for (std::string_view t : c.page1) {
      EXPECT_NE(text.find(Cp1250ToUtf8(t)), std::string::npos) << "missing: " << Cp1250ToUtf8(t);
    }
    Shell("pdftoppm -png -r 110 -f 1 -l 1 -singlefile '" + pdf + "' '" + ScreenshotDir() + "/" +
          c.name + "'");
  }
}

TEST(Printing, ALongListTakesMorePagesAndEachPageHoldsItsBand) {
  ViewFixture f;
  f.Show(ViewKind::kLocalList);
  for (int i = 1; i <= 200; ++i) {
    f.context.session.EditLocalList()->entries.Insert({.index = static_cast<std::int16_t>(i + 10),
                                                       .number = "09050000" + std::to_string(i),
                                                       .name = "Meno " + std::to_string(1000 + i),
                                                       .storage = kStorageSM});
  }
  f.view->ShowView();
  const std::string pdf = f.dir.File("long.pdf");
  const auto support = Support();
  ASSERT_TRUE(support);
  ASSERT_TRUE(PrintCurrentView(f.context, *support->PdfFile(QString::fromStdString(pdf)), nullptr));
  const int pages = PdfPages(pdf);
  ASSERT_GE(pages, 2);
  // The last entry is on the last page only, the first on the first.
  EXPECT_NE(PageText(pdf, 1).find("Meno 1001"), std::string::npos);
  EXPECT_EQ(PageText(pdf, 1).find("Meno 1200"), std::string::npos);
  EXPECT_NE(PageText(pdf, pages).find("Meno 1200"), std::string::npos);
  // Each page holds the band after the previous one: no entry is printed twice or left out.
  std::string all;
  for (int page = 1; page <= pages; ++page) all += PageText(pdf, page);
  for (int i = 1001; i <= 1200; ++i) {
    const std::string name = "Meno " + std::to_string(i);
    const std::size_t at = all.find(name);
    EXPECT_NE(at, std::string::npos) << name;
    EXPECT_EQ(all.find(name, at + 1), std::string::npos) << name << " twice";
  }

  // A page range prints its pages alone: page 2 is the second band.
  const std::string second = f.dir.File("second.pdf");
  ASSERT_TRUE(PrintCurrentView(f.context, *support->PdfFile(QString::fromStdString(second), 2, 2),
                               nullptr));
  EXPECT_EQ(PdfPages(second), 1);
  EXPECT_EQ(PageText(second, 1), PageText(pdf, 2));
}

TEST(Printing, APrinterFontIsTheCustomFontScaledHalvesToEven) {
  Settings settings;
  settings.custom_font = true;
  settings.list_font.face_name = "DejaVu Sans";
  struct Case {
    int height;
    double scale;
    int pixels;
  };
  const Case cases[] = {{-13, 2.0, 26}, {-5, 2.5, 12}, {-7, 2.5, 18}, {-10, 1.25, 12}};
  for (const Case& c : cases) {
    settings.list_font.height = static_cast<std::int16_t>(c.height);
    EXPECT_EQ(PrinterFont(settings, c.scale).pixelSize(), c.pixels)
        << "row: " << c.height << " x " << c.scale;
  }
  settings.custom_font = false;
  const QFont plain = PrinterFont(settings, 3.0);
  EXPECT_EQ(plain.family(), QApplication::font().family()) << "no custom font: the default";
  EXPECT_EQ(plain.pixelSize(), QFontInfo(QApplication::font()).pixelSize() * 3)
      << "grown with the columns";
}

// The printed columns span the page, whatever the screen's width, and a long number stays
// whole: against a 1920-pixel screen they took 43 % of an A4 page, with the default font at
// the printer's resolution too large for them, so long numbers were cut.
TEST(Printing, TheColumnsSpanThePageAndLongNumbersStayWhole) {
  ViewFixture f;
  f.Show(ViewKind::kLocalList);
  const std::string number = "+421905123456789012";
  f.context.session.EditLocalList()->entries.Insert(
      {.index = 7, .number = number, .name = std::string("Dlhé číslo"_cp), .storage = kStorageME});
  f.view->ShowView();
  const auto support = Support();
  ASSERT_TRUE(support);
  const auto measure = support->PdfFile(QString::fromStdString(f.dir.File("measure.pdf")));
  const QRect page = measure->PageRect();
  for (const int screen_width : {1024, 1920, 3840}) {
    SCOPED_TRACE(screen_width);
    ListPrintout printout(f.context);
    printout.SetPrintParameters(measure->Device(), page.width(), page.height(), screen_width);
    const double scale = printout.print_scale();
    const QFontMetrics metrics(PrinterFont(f.context.settings, scale), &measure->Device());
    const auto x = [&](int column) {
      return static_cast<int>(std::lround(f.context.settings.column_positions[column] * scale));
    };
    EXPECT_LE(metrics.horizontalAdvance(QString::fromStdString(number)), x(4) - x(3))
        << "the number fits its column";
    const int right = x(5) + metrics.horizontalAdvance(QStringLiteral("(7)"));
    EXPECT_GT(right, page.width() * 8 / 10) << "the columns span the page";
    EXPECT_LE(right, page.width());
  }

  // On paper: the number whole, and the page used across.
  const std::string pdf = f.dir.File("wide.pdf");
  ASSERT_TRUE(PrintCurrentView(f.context, *support->PdfFile(QString::fromStdString(pdf)), nullptr));
  EXPECT_NE(PageText(pdf, 1).find(number), std::string::npos);
  const std::string png = ScreenshotDir() + "/print_local_list_wide";
  Shell("pdftoppm -png -r 60 -f 1 -l 1 -singlefile '" + pdf + "' '" + png + "'");
  const QImage image(QString::fromStdString(png + ".png"));
  ASSERT_FALSE(image.isNull());
  int rightmost = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = image.width() - 1; x > rightmost; --x) {
      if (qGray(image.pixel(x, y)) < 160) {
        rightmost = x;
        break;
      }
    }
  }
  EXPECT_GT(rightmost, image.width() * 3 / 4) << "the text reaches across the page";
}

}  // namespace
}  // namespace tavoli
