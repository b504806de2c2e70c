// The print support: the printer, the print and page set-up dialogs. They need the toolkit's
// print module and its CUPS plugin, which only a print uses, so they are in a plugin of
// ours (tavoli-print.so) that the first print loads; the printout itself (printing.h) paints
// on whatever page device the plugin gives.
//
//   std::string error;
//   std::unique_ptr<PrintSupport> support = LoadPrintSupport(&error);
//   if (support && support->AskToPrint(window, pages)) PrintCurrentView(context,
//   support->Printer(), window);
#pragma once

#include <QRect>
#include <QString>
#include <memory>
#include <string>

class QPaintDevice;
class QWidget;

namespace tavoli {

// A printer as a print job uses it.
class PrintTarget {
 public:
  virtual ~PrintTarget() = default;
  virtual QPaintDevice& Device() = 0;
  virtual void SetDocName(const QString& name) = 0;
  // The page's printable rectangle in device pixels.
  virtual QRect PageRect() const = 0;
  // The page range the user chose, first and last (0 for an end not given); {0, 0} for all.
  virtual std::pair<int, int> PageRange() const = 0;
  virtual bool NewPage() = 0;
  virtual void Abort() = 0;
};

class PrintSupport {
 public:
  virtual ~PrintSupport() = default;
  // The window's one printer, made on the first call and kept for the run: the set-up
  // dialog's choices hold for the next print.
  virtual PrintTarget& Printer() = 0;
  // The print dialog for Printer() over `parent`, offering pages 1 … `page_count`; true when
  // the user chose to print.
  virtual bool AskToPrint(QWidget* parent, int page_count) = 0;
  virtual void PageSetup(QWidget* parent) = 0;
  // A printer that writes a PDF file, all pages or pages first … last.
  virtual std::unique_ptr<PrintTarget> PdfFile(const QString& path, int first_page = 0,
                                               int last_page = 0) = 0;
};

// The plugin's one exported function: a new PrintSupport, owned by the caller.
using MakePrintSupportFunction = PrintSupport* (*)();
inline constexpr char kPrintSupportPlugin[] = "tavoli-print.so";
inline constexpr char kPrintSupportEntry[] = "TavoliMakePrintSupport";

// Loads the plugin (once per process) and makes a PrintSupport; nullptr, with the reason in
// *error, when the plugin is not there.
std::unique_ptr<PrintSupport> LoadPrintSupport(std::string* error);

}  // namespace tavoli
