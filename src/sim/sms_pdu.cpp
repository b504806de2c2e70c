#include "sim/sms_pdu.h"

#include <cstdint>
#include <cstdio>

#include "sim/sms_alphabet.h"

namespace phonesim {
namespace {

// First-octet bits.
constexpr int kMtiMask = 0x03;
constexpr int kNoMoreMessages = 0x04;    // TP-MMS (DELIVER, STATUS-REPORT)
constexpr int kRejectDuplicates = 0x04;  // TP-RD (SUBMIT)
constexpr int kVpfShift = 3;
constexpr int kStatusReport = 0x20;   // TP-SRI / TP-SRR / TP-SRQ
constexpr int kHeaderPresent = 0x40;  // TP-UDHI
constexpr int kReplyPath = 0x80;

constexpr int kInternational = 0x91;  // type of number 1, ISDN numbering plan
constexpr int kUnknownIsdn = 0x81;
constexpr int kAlphanumeric = 0xD0;  // type of number 5, GSM septets
constexpr int kTonMask = 0x70;
constexpr int kTonInternational = 0x10;
constexpr int kTonAlphanumeric = 0x50;

constexpr int kConcat8 = 0x00;   // IEI: concatenation, 8-bit reference
constexpr int kConcat16 = 0x08;  // IEI: concatenation, 16-bit reference

constexpr std::size_t kMaxUserData = 140;  // octets
constexpr std::size_t kMaxAddressOctets = 10;
constexpr std::size_t kMaxSmscOctets = 10;  // the type octet not counted

int SemiOctet(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  switch (c) {
    case '*':
      return 10;
    case '#':
      return 11;
    case 'a':
    case 'A':
      return 12;
    case 'b':
    case 'B':
      return 13;
    case 'c':
    case 'C':
      return 14;
  }
  return -1;
}

char SemiOctetChar(int nibble) {
  static constexpr char kChars[] = "0123456789*#abc";
  return nibble < 15 ? kChars[nibble] : '\0';
}

bool AllSemiOctets(std::string_view digits) {
  for (char c : digits) {
    if (SemiOctet(c) < 0) return false;
  }
  return !digits.empty();
}

// Bits written least significant first, octet after octet, as septets are packed.
class BitWriter {
 public:
  explicit BitWriter(std::string* out) : out_(out) {}
  void Put(unsigned value, int bits) {
    for (int i = 0; i < bits; ++i) {
      if (bit_ == 0) out_->push_back(0);
      if ((value >> i) & 1) out_->back() = static_cast<char>(out_->back() | (1 << bit_));
      bit_ = (bit_ + 1) % 8;
    }
  }

 private:
  std::string* out_;
  int bit_ = 0;
};

std::string PackSeptets(std::string_view septets, int fill_bits) {
  std::string out;
  BitWriter bits(&out);
  bits.Put(0, fill_bits);
  for (char s : septets) bits.Put(static_cast<unsigned char>(s), 7);
  return out;
}

// `count` septets from packed octets, after `fill_bits` bits.
std::string UnpackSeptets(std::string_view octets, std::size_t count, int fill_bits) {
  std::string septets;
  std::size_t bit = fill_bits;
  for (std::size_t n = 0; n < count; ++n) {
    unsigned value = 0;
    for (int i = 0; i < 7; ++i, ++bit) {
      const std::size_t octet = bit / 8;
      if (octet < octets.size() && ((static_cast<unsigned char>(octets[octet]) >> (bit % 8)) & 1)) {
        value |= 1u << i;
      }
    }
    septets.push_back(static_cast<char>(value));
  }
  return septets;
}

std::size_t PackedOctets(std::size_t bits) { return (bits + 7) / 8; }

class Writer {
 public:
  explicit Writer(std::string* error) : error_(error) {}

  void Octet(int value) { out_.push_back(static_cast<char>(value & 0xFF)); }
  void Octets(std::string_view bytes) { out_.append(bytes); }

  // Digits as semi-octets, the first in the low nibble, an odd count closed with F.
  void SemiOctets(std::string_view digits) {
    for (std::size_t i = 0; i < digits.size(); i += 2) {
      const int low = SemiOctet(digits[i]);
      const int high = i + 1 < digits.size() ? SemiOctet(digits[i + 1]) : 0x0F;
      Octet(high << 4 | low);
    }
  }

  void Smsc(std::string_view number) {
    if (number.empty()) return Octet(0);  // the phone's default service centre
    int type = kUnknownIsdn;
    if (number.front() == '+') {
      type = kInternational;
      number.remove_prefix(1);
    }
    if (!AllSemiOctets(number) || (number.size() + 1) / 2 > kMaxSmscOctets) {
      return Fail("service centre \"" + std::string(number) + "\": not a number of 1-20 digits");
    }
    Octet(1 + static_cast<int>((number.size() + 1) / 2));
    Octet(type);
    SemiOctets(number);
  }

  void Address(const SmsAddress& address) {
    std::string_view value = address.value;
    int type = address.type;
    if (type < 0) {
      if (!value.empty() && value.front() == '+') {
        type = kInternational;
      } else if (AllSemiOctets(value)) {
        type = kUnknownIsdn;
      } else {
        type = kAlphanumeric;
      }
    }
    if (type > 0xFF) return Fail("address type " + std::to_string(type) + " is not an octet");
    if ((type & kTonMask) == kTonAlphanumeric) {
      std::string septets, problem;
      if (!TextToSeptets(value, &septets, &problem)) return Fail("address: " + problem);
      const std::string packed = PackSeptets(septets, 0);
      if (packed.size() > kMaxAddressOctets) return Fail("address: longer than 11 characters");
      Octet(static_cast<int>((septets.size() * 7 + 3) / 4));  // useful semi-octets
      Octet(type | 0x80);
      Octets(packed);
      return;
    }
    if ((type & kTonMask) == kTonInternational && !value.empty() && value.front() == '+') {
      value.remove_prefix(1);
    }
    if (!value.empty() && !AllSemiOctets(value)) {
      return Fail("address \"" + address.value + "\": not a number");
    }
    if ((value.size() + 1) / 2 > kMaxAddressOctets) return Fail("address: more than 20 digits");
    Octet(static_cast<int>(value.size()));
    Octet(type | 0x80);
    SemiOctets(value);
  }

  void Time(const SmsTime& t) {
    const int fields[] = {t.year, t.month, t.day, t.hour, t.minute, t.second};
    for (int v : fields) {
      if (v < 0 || v > 99) return Fail("time stamp field " + std::to_string(v) + " out of range");
      Octet((v % 10) << 4 | v / 10);
    }
    const int zone = t.zone < 0 ? -t.zone : t.zone;
    if (zone > 79) return Fail("time zone of " + std::to_string(t.zone) + " quarters");
    // The sign sits in bit 3, the top bit of the tens digit (the low nibble).
    Octet((zone % 10) << 4 | zone / 10 | (t.zone < 0 ? 0x08 : 0));
  }

  void Fail(std::string message) {
    if (ok_) *error_ = std::move(message);
    ok_ = false;
  }

  bool ok() const { return ok_; }
  std::string& out() { return out_; }

 private:
  std::string out_;
  std::string* error_;
  bool ok_ = true;
};

std::string HeaderOf(const SmsPdu& pdu) {
  std::string header;
  if (pdu.concat) {
    const SmsConcat& c = *pdu.concat;
    if (c.wide) {
      header += {static_cast<char>(kConcat16), 4, static_cast<char>(c.reference >> 8),
                 static_cast<char>(c.reference & 0xFF)};
    } else {
      header += {static_cast<char>(kConcat8), 3, static_cast<char>(c.reference & 0xFF)};
    }
    header += {static_cast<char>(c.total), static_cast<char>(c.sequence)};
  }
  header += pdu.other_elements;
  return header;
}

void UserData(const SmsPdu& pdu, Writer& w) {
  if (pdu.concat) {
    const SmsConcat& c = *pdu.concat;
    if (c.reference < 0 || c.reference > (c.wide ? 0xFFFF : 0xFF) || c.total < 1 || c.total > 255 ||
        c.sequence < 1 || c.sequence > 255) {
      return w.Fail("concatenation reference, total or sequence out of range");
    }
  }
  const std::string header = HeaderOf(pdu);
  std::string udh;
  if (!header.empty()) {
    udh.push_back(static_cast<char>(header.size()));
    udh += header;
  }
  std::string body;
  std::size_t length = 0;  // TP-UDL
  std::string problem;
  switch (DcsAlphabet(pdu.dcs)) {
    case SmsAlphabet::kGsm7: {
      std::string septets;
      if (!TextToSeptets(pdu.text, &septets, &problem)) return w.Fail("text: " + problem);
      // The text starts on a septet boundary counted from the start of the user data.
      const std::size_t header_bits = udh.size() * 8;
      const int fill = static_cast<int>((7 - header_bits % 7) % 7);
      // The header ends on an octet boundary, so the fill bits and septets, packed on their
      // own, follow it octet for octet.
      body = udh + PackSeptets(septets, fill);
      length = (header_bits + fill) / 7 + septets.size();
      break;
    }
    case SmsAlphabet::kEightBit:
      if (!pdu.text.empty()) return w.Fail("8-bit user data goes in `data`, not `text`");
      body = udh + pdu.data;
      length = body.size();
      break;
    case SmsAlphabet::kUcs2: {
      std::string octets;
      if (!TextToUcs2(pdu.text, &octets, &problem)) return w.Fail("text: " + problem);
      body = udh + octets;
      length = body.size();
      break;
    }
  }
  if (body.size() > kMaxUserData) {
    return w.Fail("user data of " + std::to_string(body.size()) + " octets; 140 fit");
  }
  w.Octet(static_cast<int>(length));
  w.Octets(body);
}

bool OctetInRange(int value) { return value >= 0 && value <= 0xFF; }

}  // namespace

SmsAlphabet DcsAlphabet(int dcs) {
  const int group = (dcs >> 4) & 0x0F;
  if (group <= 0x7) {  // 00xx and 01xx: bit 5 compressed, bits 2-3 the alphabet
    if (dcs & 0x20) return SmsAlphabet::kEightBit;
    switch ((dcs >> 2) & 0x03) {
      case 1:
        return SmsAlphabet::kEightBit;
      case 2:
        return SmsAlphabet::kUcs2;
      default:
        return SmsAlphabet::kGsm7;
    }
  }
  if (group == 0xE) return SmsAlphabet::kUcs2;  // message waiting, store, UCS-2
  if (group == 0xF) return (dcs & 0x04) ? SmsAlphabet::kEightBit : SmsAlphabet::kGsm7;
  return SmsAlphabet::kGsm7;  // message waiting 1100/1101 and the reserved groups
}

int DcsClass(int dcs) {
  const int group = (dcs >> 4) & 0x0F;
  if (group <= 0x7) return (dcs & 0x10) ? (dcs & 0x03) : -1;
  if (group == 0xF) return dcs & 0x03;
  return -1;
}

std::optional<SmsTime> ParseSmsTime(std::string_view text) {
  // yy/MM/dd,hh:mm:ss+zz
  if (text.size() != 20) return std::nullopt;
  const auto two = [&](std::size_t at) -> int {
    const char a = text[at], b = text[at + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
    return (a - '0') * 10 + (b - '0');
  };
  static constexpr char kSeparators[] = "//,::";
  for (int i = 0; i < 5; ++i) {
    if (text[2 + 3 * i] != kSeparators[i]) return std::nullopt;
  }
  if (text[17] != '+' && text[17] != '-') return std::nullopt;
  SmsTime t{two(0), two(3), two(6), two(9), two(12), two(15), two(18)};
  for (int v : {t.year, t.month, t.day, t.hour, t.minute, t.second, t.zone}) {
    if (v < 0) return std::nullopt;
  }
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 || t.minute > 59 ||
      t.second > 59 || t.zone > 79) {
    return std::nullopt;
  }
  if (text[17] == '-') t.zone = -t.zone;
  return t;
}

std::string FormatSmsTime(const SmsTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%02d,%02d:%02d:%02d%c%02d", t.year % 100,
                t.month % 100, t.day % 100, t.hour % 100, t.minute % 100, t.second % 100,
                t.zone < 0 ? '-' : '+', (t.zone < 0 ? -t.zone : t.zone) % 100);
  return text;
}

std::optional<std::string> EncodePdu(const SmsPdu& pdu, std::string* error) {
  Writer w(error);
  w.Smsc(pdu.smsc);
  const bool header = pdu.concat.has_value() || !pdu.other_elements.empty();
  int first = static_cast<int>(pdu.type);
  if (pdu.status_report) first |= kStatusReport;
  if (pdu.reply_path) first |= kReplyPath;
  if (header) first |= kHeaderPresent;
  for (int v : {pdu.reference, pdu.pid, pdu.dcs, pdu.report_status}) {
    if (!OctetInRange(v)) w.Fail("a field of " + std::to_string(v) + " does not fit an octet");
  }
  switch (pdu.type) {
    case SmsType::kDeliver:
      if (!pdu.more_messages) first |= kNoMoreMessages;
      w.Octet(first);
      w.Address(pdu.address);
      w.Octet(pdu.pid);
      w.Octet(pdu.dcs);
      w.Time(pdu.time);
      UserData(pdu, w);
      break;
    case SmsType::kSubmit: {
      if (pdu.reject_duplicates) first |= kRejectDuplicates;
      first |= static_cast<int>(pdu.validity_format) << kVpfShift;
      const std::size_t vp_octets = pdu.validity_format == ValidityFormat::kNone       ? 0
                                    : pdu.validity_format == ValidityFormat::kRelative ? 1
                                                                                       : 7;
      if (pdu.validity.size() != vp_octets) {
        w.Fail("validity period of " + std::to_string(pdu.validity.size()) + " octets; " +
               std::to_string(vp_octets) + " wanted");
      }
      w.Octet(first);
      w.Octet(pdu.reference);
      w.Address(pdu.address);
      w.Octet(pdu.pid);
      w.Octet(pdu.dcs);
      w.Octets(pdu.validity);
      UserData(pdu, w);
      break;
    }
    case SmsType::kStatusReport:
      if (header) w.Fail("a status report carries no user data header here");
      first &= ~kHeaderPresent;
      if (!pdu.more_messages) first |= kNoMoreMessages;
      w.Octet(first);
      w.Octet(pdu.reference);
      w.Address(pdu.address);
      w.Time(pdu.time);
      w.Time(pdu.discharge_time);
      w.Octet(pdu.report_status);
      break;
    default:
      w.Fail("no such message type");
  }
  if (!w.ok()) return std::nullopt;
  return std::move(w.out());
}

namespace {

class Reader {
 public:
  Reader(std::string_view octets, std::string* error) : in_(octets), error_(error) {}

  int Octet(const char* what) {
    if (!ok_) return 0;
    if (pos_ >= in_.size()) {
      Fail(std::string(what) + ": past the end (octet " + std::to_string(pos_ + 1) + ")");
      return 0;
    }
    return static_cast<unsigned char>(in_[pos_++]);
  }

  std::string_view Octets(std::size_t count, const char* what) {
    if (!ok_) return {};
    if (in_.size() - pos_ < count) {
      Fail(std::string(what) + ": " + std::to_string(count) + " octets wanted, " +
           std::to_string(in_.size() - pos_) + " left");
      return {};
    }
    const std::string_view part = in_.substr(pos_, count);
    pos_ += count;
    return part;
  }

  std::string SemiOctets(std::string_view octets, std::size_t digits) {
    std::string out;
    for (std::size_t i = 0; i < octets.size() && out.size() < digits; ++i) {
      const int v = static_cast<unsigned char>(octets[i]);
      for (int nibble : {v & 0x0F, v >> 4}) {
        if (out.size() < digits && nibble != 0x0F) out.push_back(SemiOctetChar(nibble));
      }
    }
    return out;
  }

  std::string Smsc() {
    const int length = Octet("service centre length");
    if (length == 0 || !ok_) return {};
    if (length > 1 + static_cast<int>(kMaxSmscOctets)) {
      Fail("service centre length " + std::to_string(length) + " is more than 11");
      return {};
    }
    const int type = Octet("service centre type");
    const std::string_view digits = Octets(length - 1, "service centre digits");
    std::string number = SemiOctets(digits, digits.size() * 2);
    if ((type & kTonMask) == kTonInternational) number.insert(0, "+");
    return number;
  }

  SmsAddress Address(const char* what) {
    SmsAddress address;
    const int length = Octet(what);  // useful semi-octets
    address.type = Octet(what);
    const std::string_view value = Octets((length + 1) / 2, what);
    if (!ok_) return address;
    if ((length + 1) / 2 > static_cast<int>(kMaxAddressOctets)) {
      Fail(std::string(what) + ": " + std::to_string(length) + " semi-octets is too long");
    }
    if ((address.type & kTonMask) == kTonAlphanumeric) {
      address.value = SeptetsToText(UnpackSeptets(value, length * 4 / 7, 0));
    } else {
      address.value = SemiOctets(value, length);
      if ((address.type & kTonMask) == kTonInternational) address.value.insert(0, "+");
    }
    return address;
  }

  SmsTime Time(const char* what) {
    const std::string_view o = Octets(7, what);
    SmsTime t;
    if (!ok_) return t;
    const auto field = [&](int i) {
      const int v = static_cast<unsigned char>(o[i]);
      return (v & 0x0F) * 10 + (v >> 4);
    };
    t = {field(0), field(1), field(2), field(3), field(4), field(5), 0};
    const int z = static_cast<unsigned char>(o[6]);
    t.zone = (z & 0x07) * 10 + (z >> 4);
    if (z & 0x08) t.zone = -t.zone;
    return t;
  }

  std::size_t Left() const { return in_.size() - pos_; }
  void Fail(std::string message) {
    if (ok_) *error_ = std::move(message);
    ok_ = false;
  }
  bool ok() const { return ok_; }

 private:
  std::string_view in_;
  std::size_t pos_ = 0;
  std::string* error_;
  bool ok_ = true;
};

// Splits the header into the concatenation element and the others; false when an element
// runs past the header.
bool ReadHeader(std::string_view header, SmsPdu& pdu, Reader& r) {
  std::size_t i = 0;
  while (i < header.size()) {
    if (header.size() - i < 2 ||
        header.size() - i - 2 < static_cast<unsigned char>(header[i + 1])) {
      r.Fail("user data header: an element runs past the header");
      return false;
    }
    const int iei = static_cast<unsigned char>(header[i]);
    const std::size_t length = static_cast<unsigned char>(header[i + 1]);
    const std::string_view value = header.substr(i + 2, length);
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(value[k]); };
    if (!pdu.concat && iei == kConcat8 && length == 3) {
      pdu.concat = SmsConcat{at(0), at(1), at(2), false};
    } else if (!pdu.concat && iei == kConcat16 && length == 4) {
      pdu.concat = SmsConcat{at(0) << 8 | at(1), at(2), at(3), true};
    } else {
      pdu.other_elements.append(header.substr(i, 2 + length));
    }
    i += 2 + length;
  }
  return true;
}

void ReadUserData(Reader& r, SmsPdu& pdu, bool header_present) {
  pdu.user_data_length = r.Octet("user data length");
  if (!r.ok()) return;
  const SmsAlphabet alphabet = DcsAlphabet(pdu.dcs);
  const std::size_t udl = pdu.user_data_length;
  const std::size_t octets = alphabet == SmsAlphabet::kGsm7 ? PackedOctets(udl * 7) : udl;
  if (octets > kMaxUserData) {
    return r.Fail("user data length " + std::to_string(udl) + " is more than fits");
  }
  if (r.Left() != octets) {
    return r.Fail("user data: " + std::to_string(octets) + " octets announced, " +
                  std::to_string(r.Left()) + " there");
  }
  const std::string_view ud = r.Octets(octets, "user data");
  std::size_t header_octets = 0;
  if (header_present) {
    header_octets = ud.empty() ? 1 : 1 + static_cast<unsigned char>(ud[0]);
    if (header_octets > ud.size() ||
        (alphabet == SmsAlphabet::kGsm7 && (header_octets * 8 + 6) / 7 > udl)) {
      return r.Fail("user data header longer than the user data");
    }
    if (!ReadHeader(ud.substr(1, header_octets - 1), pdu, r)) return;
  }
  switch (alphabet) {
    case SmsAlphabet::kGsm7: {
      const std::size_t header_bits = header_octets * 8;
      const int fill = static_cast<int>((7 - header_bits % 7) % 7);
      const std::size_t header_septets = (header_bits + fill) / 7;
      pdu.text = SeptetsToText(UnpackSeptets(ud.substr(header_octets), udl - header_septets, fill));
      break;
    }
    case SmsAlphabet::kEightBit:
      pdu.data = std::string(ud.substr(header_octets));
      break;
    case SmsAlphabet::kUcs2:
      pdu.text = Ucs2ToText(ud.substr(header_octets));
      break;
  }
}

}  // namespace

std::optional<SmsPdu> DecodePdu(std::string_view octets, std::string* error) {
  Reader r(octets, error);
  SmsPdu pdu;
  pdu.smsc = r.Smsc();
  const int first = r.Octet("first octet");
  if (!r.ok()) return std::nullopt;
  const bool header = first & kHeaderPresent;
  pdu.status_report = first & kStatusReport;
  pdu.reply_path = first & kReplyPath;
  switch (first & kMtiMask) {
    case 0:
      pdu.type = SmsType::kDeliver;
      pdu.more_messages = !(first & kNoMoreMessages);
      pdu.address = r.Address("originating address");
      pdu.pid = r.Octet("protocol identifier");
      pdu.dcs = r.Octet("data coding scheme");
      pdu.time = r.Time("service centre time stamp");
      ReadUserData(r, pdu, header);
      break;
    case 1: {
      pdu.type = SmsType::kSubmit;
      pdu.reject_duplicates = first & kRejectDuplicates;
      pdu.validity_format = static_cast<ValidityFormat>((first >> kVpfShift) & 0x03);
      pdu.reference = r.Octet("message reference");
      pdu.address = r.Address("destination address");
      pdu.pid = r.Octet("protocol identifier");
      pdu.dcs = r.Octet("data coding scheme");
      const std::size_t vp = pdu.validity_format == ValidityFormat::kNone       ? 0
                             : pdu.validity_format == ValidityFormat::kRelative ? 1
                                                                                : 7;
      pdu.validity = std::string(r.Octets(vp, "validity period"));
      ReadUserData(r, pdu, header);
      break;
    }
    case 2:
      pdu.type = SmsType::kStatusReport;
      pdu.more_messages = !(first & kNoMoreMessages);
      pdu.reference = r.Octet("message reference");
      pdu.address = r.Address("recipient address");
      pdu.time = r.Time("service centre time stamp");
      pdu.discharge_time = r.Time("discharge time");
      pdu.report_status = r.Octet("status");
      if (r.ok() && r.Left() > 0) {
        r.Fail(std::to_string(r.Left()) + " octets after the status (parameters not read here)");
      }
      break;
    default:
      r.Fail("message type 3 is reserved");
  }
  if (!r.ok()) return std::nullopt;
  return pdu;
}

int TpduLength(std::string_view octets) {
  if (octets.empty()) return -1;
  const std::size_t smsc = 1 + static_cast<unsigned char>(octets[0]);
  if (smsc > octets.size()) return -1;
  return static_cast<int>(octets.size() - smsc);
}

std::string ToHex(std::string_view octets) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(octets.size() * 2);
  for (char c : octets) {
    hex.push_back(kDigits[static_cast<unsigned char>(c) >> 4]);
    hex.push_back(kDigits[static_cast<unsigned char>(c) & 0x0F]);
  }
  return hex;
}

std::optional<std::string> FromHex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  const auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string octets;
  octets.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = digit(hex[i]), low = digit(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    octets.push_back(static_cast<char>(high << 4 | low));
  }
  return octets;
}

}  // namespace phonesim
