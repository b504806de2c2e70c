// One AT command as the phone understands it, taken apart from the command line.
//
//   "AT+CPBR=7"            -> {name "+CPBR", form kSet, params [7]}
//   "AT+CPIN=\"1234\",\"5678\"" -> {name "+CPIN", form kSet, params ["1234", "5678"]}
//   "ATE0V1"               -> {name "E", kSet, [0]}, {name "V", kSet, [1]}
//   "AT+CGMI;+CGMM"        -> {name "+CGMI", kAction}, {name "+CGMM", kAction}
//   "ATD0905123456;"       -> {name "D", kSet, args "0905123456;"}
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace phonesim {

enum class CommandForm {
  kAction,  // AT+CGMI
  kTest,    // AT+CPBR=?
  kRead,    // AT+CREG?
  kSet,     // AT+CREG=2
};

struct AtParam {
  enum class Kind { kEmpty, kNumber, kString, kText };
  Kind kind = Kind::kEmpty;
  std::string text;    // a string's bytes with its \XX escapes decoded; a number's digits
  int64_t number = 0;  // for kNumber
};

struct AtCommand {
  std::string name;  // upper case: "+CPBR", "^SBNR", "E", "&F", "S3", "D"
  CommandForm form = CommandForm::kAction;
  std::vector<AtParam> params;
  std::string args;  // the raw text after "=" (D: the dial string; basic commands: the digits)

  std::size_t Count() const { return params.size(); }
  // True when parameter i is there and not empty ("AT+CMGL=,4" has 0 empty).
  bool Has(std::size_t i) const;
  // Parameter i as a number; nullopt when it is missing, empty or not a number.
  std::optional<int64_t> Number(std::size_t i) const;
  // Parameter i as text: a quoted string, an unquoted word or a number's digits.
  std::optional<std::string> Text(std::size_t i) const;
  // Parameter i only when it was given in double quotes.
  std::optional<std::string> String(std::size_t i) const;
};

// Splits the command line after its "AT" into commands. Returns false on a syntax error
// (an unterminated string, a name with no letters, junk after "?"), when nothing of the line
// should run. `out` is cleared first and keeps its capacity between lines.
bool ParseCommandLine(std::string_view line, std::vector<AtCommand>* out);

// Returns raw bytes in double quotes with the phone's escapes: "\", '"' and control codes
// become \XX (two upper-case hex digits). QuoteString("a\"b") is "\"a\\22b\"".
std::string QuoteString(std::string_view raw);

}  // namespace phonesim
