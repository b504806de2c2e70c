#include "app/about_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/button_texts.h"
#include "app/qt_text.h"
#include "texts/message_text.h"

namespace tavoli {
namespace {

constexpr int kVersionWord = 0;  // "Verzia"
constexpr char kVersion[] = "1.56";

}  // namespace

QString VersionText() {
  return QLatin1Char(' ') + ToQString(MessageText(kVersionWord)) + QLatin1Char(' ') +
         QLatin1String(kVersion);
}

QString MainWindowCaption() { return QStringLiteral("Tavoli ") + VersionText(); }

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutDialog"));
  setWindowTitle(QStringLiteral("O programe"));
  auto* layout = new QVBoxLayout(this);
  auto* name = new QLabel(QStringLiteral("Tavoli"), this);
  QFont big = name->font();
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  name->setFont(big);
  name->setAlignment(Qt::AlignCenter);
  layout->addWidget(name);
  auto* version = new QLabel(VersionText(), this);
  version->setObjectName(QStringLiteral("static151"));
  version->setAlignment(Qt::AlignCenter);
  layout->addWidget(version);
  auto* about = new QLabel(QString::fromUtf8("Správa mobilného telefónu cez sériový kábel:\n"
                                             "telefónne zoznamy, hovory, SMS správy, termíny,\n"
                                             "kontakty, logá, melódie a siete."),
                           this);
  about->setAlignment(Qt::AlignCenter);
  layout->addWidget(about);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->button(QDialogButtonBox::Ok)->setText(OkButtonText());
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
}

}  // namespace tavoli
