// The pieces the row builders of the views share.
#pragma once

#include "app/list/view_rows.h"

namespace tavoli::view_rows {

// Appends rows to a layout, as the painter's PaintRow and PaintWrappedText count them.
class RowSink {
 public:
  RowSink(ViewLayout& layout, const LayoutMetrics& metrics) : layout_(layout), metrics_(metrics) {}
  ViewRow& Record(int number, std::string_view bitmap, QString col3, QString col4, QString col5,
                  int index, QString suffix = {});
  void Wrapped(const QString& text);
  void Blank() { layout_.rows.push_back(ViewRow{}); }
  bool empty() const { return layout_.rows.empty(); }

 private:
  ViewLayout& layout_;
  const LayoutMetrics& metrics_;
};

void SmsRows(const AppContext& context, RowSink& sink);
void InfoRows(const AppContext& context, RowSink& sink);
void NetworkRows(const AppContext& context, RowSink& sink);
void CalendarRows(const AppContext& context, RowSink& sink);

}  // namespace tavoli::view_rows
