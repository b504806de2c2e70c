// Writing outside text into an AT command line. The phone reads a quoted parameter up to the
// next double quote and takes a ";" outside quotes as the start of another command, so a
// name such as `Jano"` or `0905;+CPBW=1` must not reach the line as it stands. Inside the
// quotes the phone understands \XX (two hex digits) as that byte, and NextField reads the
// same escapes back, so the bytes that would end or bend the string go as escapes.
#pragma once

#include <string>
#include <string_view>

namespace tavoli {

// Returns `bytes` in double quotes, with `"` written as \22, `\` as \5C and every control
// byte (below 0x20, and 0x7F) as \XX in upper-case hex; other bytes stay as they are.
// QuotedParameter("a\"b;c") is "\"a\\22b;c\"" (the ";" is harmless inside the quotes).
std::string QuotedParameter(std::string_view bytes);

// Appends the same to `out`.
void AppendQuotedParameter(std::string& out, std::string_view bytes);

}  // namespace tavoli
