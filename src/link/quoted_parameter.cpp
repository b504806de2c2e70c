#include "link/quoted_parameter.h"

namespace tavoli {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr unsigned char kDel = 0x7F;

bool NeedsEscape(unsigned char c) { return c == '"' || c == '\\' || c < 0x20 || c == kDel; }

}  // namespace

void AppendQuotedParameter(std::string& out, std::string_view bytes) {
  out.push_back('"');
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (NeedsEscape(c)) {
      out.push_back('\\');
      out.push_back(kHexDigits[c >> 4]);
      out.push_back(kHexDigits[c & 0x0F]);
    } else {
      out.push_back(ch);
    }
  }
  out.push_back('"');
}

std::string QuotedParameter(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + 2);
  AppendQuotedParameter(out, bytes);
  return out;
}

}  // namespace tavoli
