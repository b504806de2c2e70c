// The row of engraved text fields along the bottom of the main window: date, time, progress,
// connection state, profile, a spare field and a filler to the right edge.
//
// The widget is the part of the bar the window shows: the bar's top border line (row 0)
// over its client area of fields (rows 1 to 21). Its left, right and bottom border lines
// fall outside the main window, so the widget does not hold them: a field's client
// coordinates are its widget coordinates one row down.
#pragma once

#include <QRect>
#include <QString>
#include <QWidget>
#include <vector>

#include "app/bars/bar_tables.h"

namespace tavoli {

class StatusBar : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kFieldHeight = 21;
  // The border line and the fields.
  static constexpr int kHeight = kFieldHeight + 1;
  static constexpr int kMaxText = 60;

  StatusBar(const BarTables& tables, QWidget* parent);

  // Shows `text` (cut to 60 characters) in field `field` (1-based, as in the table) and
  // repaints that field at once; a number no field has does nothing.
  void SetFieldText(int field, const QString& text);
  QString FieldText(int field) const;
  // The field's rectangle in widget coordinates, both corners included (the filler is
  // field count + 1); empty for a number no field has.
  QRect FieldRect(int field) const;
  int FieldCount() const { return static_cast<int>(fields_.size()) - 1; }

  // In help mode a click on the bar asks for help.
  void SetHelpMode(bool on) { help_mode_ = on; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void HelpRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  struct Field {
    int alignment = StatusFieldSpec::kLeft;
    QString text;
    int left = 0, right = 0;  // client columns, both included; rows 0 to 20
  };

  void StretchFiller();
  void DrawField(QPainter& painter, const Field& field) const;
  QRect WidgetRect(const Field& field) const;

  std::vector<Field> fields_;  // the table's fields, then the filler
  int natural_width_ = 0;
  bool help_mode_ = false;
};

}  // namespace tavoli
