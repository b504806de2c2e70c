// The one way our export and list files write a text field: between double quotes, each
// inner double quote doubled, so a spreadsheet (and our own reader) takes the field whole.
// Formats differ only in what a line break inside the text becomes.
//
//   std::string line;
//   AppendQuotedField(line, "Jo\"e");                       // "Jo""e"
//   AppendQuotedField(line, "a\r\nb", LineBreaks::kKeep);   // "a\r\nb"
#pragma once

#include <string>
#include <string_view>

namespace tavoli {

enum class LineBreaks {
  // A CR or LF is written as a blank: a line of the local phone list is one record, so no
  // text may start a line of its own.
  kAsBlanks,
  // CR and LF stay: the message and calendar exports keep a text as it was written.
  kKeep,
};

// Appends `text` as a quoted field to `line`.
inline void AppendQuotedField(std::string& line, std::string_view text,
                              LineBreaks breaks = LineBreaks::kAsBlanks) {
  line += '"';
  for (const char c : text) {
    if (c == '"') {
      line += "\"\"";
    } else if ((c == '\r' || c == '\n') && breaks == LineBreaks::kAsBlanks) {
      line += ' ';
    } else {
      line += c;
    }
  }
  line += '"';
}

}  // namespace tavoli
