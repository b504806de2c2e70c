// The print support's plugin: the toolkit's printer and its print and page set-up dialogs
// behind the PrintSupport interface. It uses nothing of the program but that header.
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

#include "app/print_support.h"

namespace tavoli {
namespace {

class PrinterTarget final : public PrintTarget {
 public:
  PrinterTarget() = default;
  // Setting the format by name makes the file a PDF even when the path does not end in .pdf.
  explicit PrinterTarget(const QString& pdf_path) {
    printer_.setOutputFormat(QPrinter::PdfFormat);
    printer_.setOutputFileName(pdf_path);
  }

  QPrinter& printer() { return printer_; }

  QPaintDevice& Device() override { return printer_; }
  void SetDocName(const QString& name) override { printer_.setDocName(name); }
  // The rectangle is worked out on each call from the layout and resolution of the moment, so ask
  // for it after the dialogs have run.
  QRect PageRect() const override {
    return printer_.pageLayout().paintRectPixels(printer_.resolution());
  }
  // Settings other than an explicit page range, such as a selection, also come back as {0, 0}.
  std::pair<int, int> PageRange() const override {
    if (printer_.printRange() != QPrinter::PageRange) return {0, 0};
    return {printer_.fromPage(), printer_.toPage()};
  }
  bool NewPage() override { return printer_.newPage(); }
  void Abort() override { printer_.abort(); }

 private:
  QPrinter printer_;
};

class PrinterSupport final : public PrintSupport {
 public:
  PrintTarget& Printer() override { return Made(); }

  bool AskToPrint(QWidget* parent, int page_count) override {
    QPrintDialog dialog(&Made().printer(), parent);
    dialog.setMinMax(1, page_count);
    return dialog.exec() == QDialog::Accepted;
  }

  void PageSetup(QWidget* parent) override {
    QPageSetupDialog dialog(&Made().printer(), parent);
    dialog.exec();
  }

  std::unique_ptr<PrintTarget> PdfFile(const QString& path, int first_page,
                                       int last_page) override {
    auto target = std::make_unique<PrinterTarget>(path);
    // Without a first page the last one is ignored: (0, 5) leaves the whole document, (3, 0) gives
    // page 3 alone, (3, 5) gives 3 to 5. PageRange reads these values back.
    if (first_page > 0) {
      target->printer().setPrintRange(QPrinter::PageRange);
      target->printer().setFromTo(first_page, last_page > 0 ? last_page : first_page);
    }
    return target;
  }

 private:
  // Printer and both dialogs go through here, so they share one printer.
  PrinterTarget& Made() {
    if (!printer_) printer_ = std::make_unique<PrinterTarget>();
    return *printer_;
  }

  std::unique_ptr<PrinterTarget> printer_;
};

}  // namespace
}  // namespace tavoli

// C linkage keeps the name unmangled, so that a lookup by string finds it.
extern "C" __attribute__((visibility("default"))) tavoli::PrintSupport* TavoliMakePrintSupport() {
  return new tavoli::PrinterSupport();
}
