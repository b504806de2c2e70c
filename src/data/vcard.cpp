#include "data/vcard.h"

#include <optional>

#include "texts/cp1250.h"
#include "texts/unicode_decoders.h"

namespace tavoli {
namespace {

// A value that is only compared with a word (BEGIN's VCARD, CATEGORIES' VIP) is looked at up
// to this many characters.
constexpr std::size_t kTagMax = 20;

enum class Property {
  kUnknown,
  kBegin,
  kEnd,
  kVersion,
  kRev,
  kCategories,
  kFn,
  kN,
  kAdr,
  kOrg,
  kTel,
  kEmail,
  kUrl,
  kBday,
};

enum class Parameter { kNone, kHome, kWork, kCell, kFax, kInternet, kPref };

// The parameters of one property that choose its field: the kinds in the order the card
// gives them, from the bare 2.1 form ("TEL;HOME;FAX") as well as TYPE lists of 3.0 and 4.0
// ("TEL;TYPE=HOME,VOICE", "TEL;TYPE=\"voice,cell\"", "TEL;TYPE=work;TYPE=fax").
constexpr std::size_t kKindsMax = 8;
struct Tag {
  Property property = Property::kUnknown;
  Parameter kinds[kKindsMax] = {};
  std::size_t kind_count = 0;

  bool Has(Parameter kind) const {
    for (std::size_t i = 0; i < kind_count; ++i) {
      if (kinds[i] == kind) return true;
    }
    return false;
  }
  // The first of home, work and cell the card names, or kNone.
  Parameter Place() const {
    for (std::size_t i = 0; i < kind_count; ++i) {
      if (kinds[i] == Parameter::kHome || kinds[i] == Parameter::kWork ||
          kinds[i] == Parameter::kCell) {
        return kinds[i];
      }
    }
    return Parameter::kNone;
  }
};

// The head of a property is looked at up to this many characters: enough for every
// parameter list address books write, and a bound on what a hostile card can make us do.
constexpr std::size_t kHeadMax = 200;

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Upper(c);
  return out;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

std::string_view Cut(std::string_view text, std::size_t max) { return text.substr(0, max); }

Property PropertyNamed(std::string_view name) {
  // A group prefix ("item1.EMAIL", as some address books write) does not change the property.
  const auto dot = name.rfind('.');
  if (dot != std::string_view::npos) name.remove_prefix(dot + 1);
  static constexpr struct {
    std::string_view name;
    Property property;
  } kNames[] = {
      {"BEGIN", Property::kBegin},
      {"END", Property::kEnd},
      {"VERSION", Property::kVersion},
      {"REV", Property::kRev},
      {"CATEGORIES", Property::kCategories},
      {"FN", Property::kFn},
      {"N", Property::kN},
      {"ADR", Property::kAdr},
      {"ORG", Property::kOrg},
      {"TEL", Property::kTel},
      {"EMAIL", Property::kEmail},
      {"URL", Property::kUrl},
      {"BDAY", Property::kBday},
  };
  for (const auto& entry : kNames) {
    if (entry.name == name) return entry.property;
  }
  return Property::kUnknown;
}

Parameter ParameterNamed(std::string_view name) {
  static constexpr struct {
    std::string_view name;
    Parameter parameter;
  } kNames[] = {
      {"HOME", Parameter::kHome}, {"WORK", Parameter::kWork},         {"CELL", Parameter::kCell},
      {"FAX", Parameter::kFax},   {"INTERNET", Parameter::kInternet}, {"PREF", Parameter::kPref},
  };
  for (const auto& entry : kNames) {
    if (entry.name == name) return entry.parameter;
  }
  return Parameter::kNone;
}

void AddKind(Tag& tag, std::string_view word) {
  const Parameter kind = ParameterNamed(TrimBlanks(word));
  if (kind != Parameter::kNone && tag.kind_count < kKindsMax) tag.kinds[tag.kind_count++] = kind;
}

// Reads the name and the kinds from the part before the ":". A parameter is split off at a
// ";" outside double quotes; a TYPE value is a list split at ",", quoted or not.
Tag ReadTag(std::string_view head) {
  const std::string upper = UpperCase(TrimBlanks(Cut(TrimBlanks(head), kHeadMax)));
  std::string_view rest = upper;
  Tag tag;
  bool first = true;
  while (true) {
    std::size_t end = 0;
    bool quoted = false;
    while (end < rest.size() && (quoted || rest[end] != ';')) {
      if (rest[end] == '"') quoted = !quoted;
      ++end;
    }
    const std::string_view part = TrimBlanks(rest.substr(0, end));
    if (first) {
      tag.property = PropertyNamed(part);
      first = false;
    } else if (const auto eq = part.find('='); eq == std::string_view::npos) {
      AddKind(tag, part);  // 2.1: the kind alone
    } else if (TrimBlanks(part.substr(0, eq)) == "TYPE") {
      std::string_view list = TrimBlanks(part.substr(eq + 1));
      for (;;) {
        const auto comma = list.find(',');
        std::string word(list.substr(0, comma));
        std::erase(word, '"');
        AddKind(tag, word);
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
      }
    }
    if (end >= rest.size()) break;
    rest.remove_prefix(end + 1);
  }
  return tag;
}

bool HeadSays(std::string_view head, std::string_view word) {
  return UpperCase(head).find(word) != std::string::npos;
}

// Splits a card into its lines. A line ends at CR or LF, and a second CR or LF right after
// belongs to the same line end. A quoted-printable value that ends in "=" goes on in the
// next line (a soft line break), and a line that begins with a blank or a tab continues the
// line before it (a folded line).
class CardLines {
 public:
  explicit CardLines(std::string_view text) : text_(text) {}

  // Sets `line` to the next line, joined from its pieces; false when the text is exhausted.
  // `fold_drops_blank`: the blank that begins a folded piece is the fold's own (vCard 3.0)
  // and not part of the value (vCard 2.1).
  bool Next(std::string& line, bool fold_drops_blank) {
    std::string_view piece;
    if (!NextPiece(piece)) return false;
    line.assign(piece);
    const bool quoted_printable = HeadSays(line.substr(0, line.find(':')), "QUOTED-PRINTABLE");
    for (;;) {
      if (quoted_printable && EndsWithSoftBreak(line)) {
        if (!NextPiece(piece)) break;
        line += piece;
      } else if (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) {
        NextPiece(piece);
        if (fold_drops_blank) {
          piece.remove_prefix(1);
        } else {
          // 2.1 keeps the fold's blank as the value's own, so blanks before it are padding.
          line.erase(line.find_last_not_of(" \t") + 1);
        }
        line += piece;
      } else {
        break;
      }
    }
    return true;
  }

 private:
  bool NextPiece(std::string_view& piece) {
    if (pos_ >= text_.size()) return false;
    const auto end = text_.find_first_of("\r\n", pos_);
    if (end == std::string_view::npos) {
      piece = text_.substr(pos_);
      pos_ = text_.size();
      return true;
    }
    piece = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    if (pos_ < text_.size() && (text_[pos_] == '\r' || text_[pos_] == '\n')) ++pos_;
    return true;
  }

  // Removes a soft line break ("=" and any blanks after it) from the end of `line`.
  static bool EndsWithSoftBreak(std::string& line) {
    const auto last = line.find_last_not_of(" \t");
    if (last == std::string::npos || line[last] != '=') return false;
    line.resize(last);
    return true;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// One byte of a value: "=XX" (quoted) or the character itself.
struct ValueByte {
  unsigned char byte;
  std::size_t size;
  bool quoted;
};

std::optional<ValueByte> ByteAt(std::string_view value, std::size_t i) {
  if (i >= value.size()) return std::nullopt;
  if (value[i] == '=' && value.size() - i >= 3) {
    const int high = HexValue(value[i + 1]);
    const int low = HexValue(value[i + 2]);
    if (high >= 0 && low >= 0)
      return ValueByte{static_cast<unsigned char>(high * 16 + low), 3, true};
  }
  return ValueByte{static_cast<unsigned char>(value[i]), 1, false};
}

// Reads the UTF-8 character that starts at value[i], its bytes all quoted or (with
// `raw_utf8`) all raw. Leaves alone what is not a well-formed character and the quoted
// two-byte letters with leads 0xC3-0xC5, which DecodeQuotedUtf8 decodes itself.
bool ReadUtf8Character(std::string_view value, std::size_t i, bool raw_utf8, char32_t& cp,
                       std::size_t& used) {
  const auto lead = ByteAt(value, i);
  if (!lead || (!lead->quoted && !raw_utf8)) return false;
  const unsigned char b = lead->byte;
  if (lead->quoted && b >= 0xC3 && b <= 0xC5) return false;
  int trails = 0;
  if (b >= 0xC2 && b <= 0xDF) {
    trails = 1;
    cp = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    trails = 2;
    cp = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    trails = 3;
    cp = b & 0x07;
  } else {
    return false;
  }
  std::size_t j = i + lead->size;
  for (int k = 0; k < trails; ++k) {
    const auto trail = ByteAt(value, j);
    if (!trail || trail->quoted != lead->quoted || (trail->byte & 0xC0) != 0x80) return false;
    cp = cp << 6 | (trail->byte & 0x3F);
    j += trail->size;
  }
  const bool overlong = (trails == 2 && cp < 0x800) || (trails == 3 && cp < 0x10000);
  if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  used = j - i;
  return true;
}

// Returns the cp1250 text of a value of the fields phones send in quoted-printable UTF-8.
// DecodeQuotedUtf8 knows the two-byte letters of Latin-1 and Latin Extended-A; the other
// UTF-8 characters (€ „ “ – and the no-break space among them) become their cp1250 byte here
// first, so they do not come out as two or three wrong letters. A quoted line break becomes a
// blank.
std::string DecodeCardText(std::string_view value, bool raw_utf8) {
  std::string prepared;
  prepared.reserve(value.size());
  for (std::size_t i = 0; i < value.size();) {
    char32_t cp = 0;
    std::size_t used = 0;
    if (ReadUtf8Character(value, i, raw_utf8, cp, used)) {
      const unsigned char byte = cp > 0xFFFF ? '?' : Ucs2ToCp1250(static_cast<char16_t>(cp));
      if (byte == '=') {
        prepared += "=3D";  // still a plain "=" after DecodeQuotedUtf8
      } else {
        prepared += static_cast<char>(byte);
      }
      i += used;
    } else {
      prepared += value[i++];
    }
  }
  std::string text = DecodeQuotedUtf8(prepared);
  // A quoted line break ("=0D=0A") would split the field's line in every list and export;
  // a table field is one line, as the cards we write keep it.
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return text;
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Returns a card's birthday as the table keeps it, eight digits YYYYMMDD, from every form of
// a date the versions write: "19850314" and "1985-03-14" (a time after a "T" is dropped), a
// date without its year ("--0314", "--03-14": 0000MMDD), a month ("1985-03": 19850300) or a
// year alone ("1985": 19850000). Anything else (4.0 lets BDAY be text) is kept as it stands.
std::string Birthday(std::string_view value) {
  std::string_view v = TrimBlanks(value);
  const std::string_view date = v.substr(0, v.find('T'));
  std::string digits;
  std::string_view rest = date;
  if (StartsWith(rest, "--")) {
    digits = "0000";
    rest.remove_prefix(2);
    if (StartsWith(rest, "-")) {  // "---DD": the day alone
      rest.remove_prefix(1);
      digits += "00";
    }
  }
  std::string flat;
  for (const char c : rest) {
    if (c != '-') flat.push_back(c);
  }
  // Dashes only between the parts, never doubled or at an end.
  const bool well_placed = rest.find("--") == std::string_view::npos && !StartsWith(rest, "-") &&
                           (rest.empty() || rest.back() != '-');
  if (well_placed && AllDigits(flat)) {
    digits += flat;
    if (digits.size() == 4 || digits.size() == 6) digits.resize(8, '0');
    if (digits.size() == 8) return digits;
  }
  return std::string(Cut(value, kVCardValueMax));
}

// The text of a 3.0 or 4.0 value with its backslash escapes resolved: "\," "\;" "\\" stand
// for themselves, "\n" for a line break (a blank here, since a field is one line).
std::string Unescape(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      out.push_back(value[i]);
      continue;
    }
    const char next = value[++i];
    out.push_back(next == 'n' || next == 'N' ? ' ' : next);
  }
  return out;
}

// The number of a TEL value: a 4.0 "tel:" URI loses its scheme and its parameters
// ("tel:+421-905-123456;ext=12" is "+421-905-123456").
std::string_view TelephoneValue(std::string_view value) {
  std::string_view v = TrimBlanks(value);
  if (UpperCase(Cut(v, 4)) == "TEL:") {
    v.remove_prefix(4);
    v = v.substr(0, v.find(';'));
  }
  return v;
}

// Where the head of a line ends: its first ":" outside double quotes (4.0 lets a quoted
// parameter hold one, as in LABEL="Hlavná 1: 2. poschodie"), or npos.
std::size_t HeadEnd(std::string_view line) {
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == ':' && !quoted) return i;
  }
  return std::string_view::npos;
}

// Whether a value goes in the phone's own form: it has a letter outside ASCII, and every
// such byte is a character of cp1250. A byte cp1250 leaves undefined has no UTF-8 form to come
// back from, so such a value stays as the bytes it is.
bool WantsPhoneForm(std::string_view value) {
  bool outside_ascii = false;
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) continue;
    if (Cp1250ToCodePoint(byte) == 0) return false;
    outside_ascii = true;
  }
  return outside_ascii;
}

// A value with a letter outside ASCII in the form the phone writes its own cards: UTF-8,
// quoted-printable, the bytes of the letters and "=" as =XX. Other bytes stay as they are, as
// the plain form has them, so that what comes back is the same text.
void AppendPhoneFormLine(std::string& out, std::string_view tag, std::string_view value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out += tag;
  out += ";CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:";
  std::string flat(value);
  for (char& c : flat) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  for (const unsigned char c : Cp1250ToUtf8(flat)) {
    if (c >= 0x80 || c == '=') {
      out += '=';
      out += kDigits[c >> 4];
      out += kDigits[c & 0x0F];
    } else {
      out += static_cast<char>(c);
    }
  }
  out += "\r\n";
}

// `quotable`: a text field, read back through quoted-printable when it has "="; `lettered`: a
// field that may hold letters outside ASCII and is read back from the phone's form (the
// texts, e-mail and URL; not REV, BDAY or the numbers, which are read as they stand).
void AppendLine(std::string& out, std::string_view tag, std::string_view value, bool quotable,
                bool lettered) {
  // The phone (and our reader) take UTF-8 only with its CHARSET; raw cp1250 bytes would come
  // back from the phone as other letters.
  if (lettered && WantsPhoneForm(value)) return AppendPhoneFormLine(out, tag, value);
  const bool quote = quotable && value.find('=') != std::string_view::npos;
  out += tag;
  // Our reader and the phone read these fields as quoted-printable, where a bare "=" would
  // start an escape.
  if (quote) out += ";ENCODING=QUOTED-PRINTABLE";
  out += ':';
  for (const char c : value) {
    if (c == '\r' || c == '\n') {
      out += ' ';
    } else if (quote && c == '=') {
      out += "=3D";
    } else {
      out += c;
    }
  }
  out += "\r\n";
}

}  // namespace

std::string CleanTelephone(std::string_view value) {
  std::string text(value);
  const auto national_zero = text.find("(0)");
  if (national_zero != std::string::npos) text.erase(national_zero, 3);
  std::string number;
  for (const char c : text) {
    if (c == '+' || (c >= '0' && c <= '9')) number += c;
  }
  if (number.size() > kVCardValueMax) number.resize(kVCardValueMax);
  return number;
}

std::string WriteVCard(const ContactRecord& contact) {
  std::string out = "BEGIN:VCARD\r\nVERSION:1.0\r\n";
  AppendLine(out, "REV", contact.revision, false, false);
  const struct {
    std::string_view tag;
    const std::string& value;
    bool quotable;
    bool lettered;
  } kLines[] = {
      {"CATEGORIES", contact.category, true, true},
      {"N", contact.name, true, true},
      {"FN", contact.display_name, true, true},
      {"ADR", contact.address, true, true},
      {"ORG", contact.company, true, true},
      {"TEL;HOME", contact.tel_home, false, false},
      {"TEL;WORK", contact.tel_work, false, false},
      {"TEL;CELL", contact.tel_cell, false, false},
      {"TEL;FAX", contact.tel_fax, false, false},
      {"EMAIL;INTERNET", contact.email, false, true},
      {"URL", contact.url, false, true},
      {"BDAY", contact.birthday, false, false},
  };
  for (const auto& line : kLines) {
    if (!line.value.empty()) AppendLine(out, line.tag, line.value, line.quotable, line.lettered);
  }
  out += "END:VCARD\r\n";
  return out;
}

ParsedVCard ParseVCard(std::string_view text) {
  ParsedVCard parsed;
  ContactRecord& c = parsed.contact;
  c.birthday = kNoBirthday;
  CardLines lines(text);
  std::string line;
  bool version3 = false;  // vCard 3.0 and later: UTF-8 throughout, folds drop their blank
  const auto text_value = [&](std::string_view value, bool utf8) {
    return version3 ? DecodeCardText(Unescape(value), true) : DecodeCardText(value, utf8);
  };
  while (lines.Next(line, version3)) {
    const auto colon = HeadEnd(line);
    const std::string_view head = std::string_view(line).substr(0, colon);
    const std::string_view value =
        colon == std::string::npos ? std::string_view{} : std::string_view(line).substr(colon + 1);
    const Tag tag = ReadTag(head);
    const bool utf8 = version3 || HeadSays(head, "CHARSET=UTF-8");
    switch (tag.property) {
      case Property::kBegin:
        if (UpperCase(Cut(TrimBlanks(value), kTagMax)) == "VCARD") parsed.began = true;
        break;
      case Property::kEnd:
        return parsed;
      case Property::kVersion: {
        const std::string_view version = TrimBlanks(value);
        version3 = !version.empty() && version[0] >= '3' && version[0] <= '9';
        break;
      }
      case Property::kRev:
        c.revision = Cut(value, kContactRevisionMax);
        break;
      case Property::kCategories:
        c.category = text_value(value, utf8);
        parsed.vip = UpperCase(Cut(TrimBlanks(value), kTagMax)) == "VIP";
        // The table and the phonebook rows know a VIP contact by this one spelling.
        if (parsed.vip) c.category = "VIP";
        break;
      case Property::kFn:
        c.display_name = text_value(value, utf8);
        break;
      case Property::kN:
        c.name = text_value(value, utf8);
        break;
      case Property::kOrg:
        c.company = text_value(value, utf8);
        break;
      case Property::kAdr:
        if (tag.Place() == Parameter::kHome || tag.Place() == Parameter::kNone) {
          c.address = text_value(value, utf8);
        }
        break;
      case Property::kTel: {
        const std::string number = CleanTelephone(TelephoneValue(value));
        if (number.empty()) break;
        if (tag.Has(Parameter::kFax)) {
          c.tel_fax = number;
        } else if (tag.Place() == Parameter::kHome) {
          c.tel_home = number;
        } else if (tag.Place() == Parameter::kWork) {
          c.tel_work = number;
        } else if (tag.Place() == Parameter::kCell) {
          c.tel_cell = number;
        }
        break;
      }
      // Plain as they stand, unless the card says they are quoted (as we write a value with
      // a letter outside ASCII).
      case Property::kEmail:
        c.email = HeadSays(head, "QUOTED-PRINTABLE") || version3
                      ? text_value(value, utf8)
                      : std::string(Cut(value, kVCardValueMax));
        break;
      case Property::kUrl:
        c.url = HeadSays(head, "QUOTED-PRINTABLE") ? DecodeCardText(value, utf8)
                                                   : std::string(Cut(value, kVCardValueMax));
        break;
      case Property::kBday:
        c.birthday = Birthday(value);
        break;
      case Property::kUnknown:
        break;
    }
  }
  return parsed;
}

}  // namespace tavoli
