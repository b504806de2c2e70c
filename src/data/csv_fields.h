// Fields of the program's comma-separated files (the local phone list and the exports): one
// line at a time, cp1250 bytes as they are, nothing converted.
//
//   CsvFieldReader fields("\"SM\",7,\"Jo\"\"e\",\"'0905\",\" \",129", /*semicolons=*/true);
//   fields.Next();   // SM
//   fields.Next();   // 7
//   fields.Next();   // Jo"e
//
// The quoting rules are those our files have always had: a double quote switches between
// inside and outside quotes, a separator counts only outside them, blanks around a field go,
// and a field that then begins and ends with a quote loses both. Inside such a field "" stands
// for one quote, which is how the writer below keeps quotes in names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "texts/csv_quote.h"

namespace tavoli {

// A field is a short text; the rest of a longer one is dropped.
inline constexpr std::size_t kCsvFieldMax = 255;

class CsvFieldReader {
 public:
  // With `semicolons`, a ";" outside quotes ends a field too (files written by spreadsheets
  // set to a semicolon list separator).
  explicit CsvFieldReader(std::string_view line, bool semicolons = false)
      : line_(line), semicolons_(semicolons) {}

  // Returns the next field, at most `max` bytes of it, or an empty text once the line is
  // used up.
  std::string Next(std::size_t max = kCsvFieldMax);
  // True when every field has been taken.
  bool AtEnd() const { return pos_ > line_.size(); }

 private:
  std::string_view line_;
  std::size_t pos_ = 0;
  bool semicolons_;
};

// The writer of these fields is AppendQuotedField (texts/csv_quote.h): a CR or LF in the
// text becomes a blank there, as a line of these files is one record.

// Returns the decimal value of a field ("129", "-3", "+7"), or 0 when the field is not wholly
// such a number or lies outside the 32-bit range.
std::int32_t FieldNumber(std::string_view field);

}  // namespace tavoli
