// What the phone said when it refused a command, in words a user can read under our own box:
// the text of a verbose "+CME ERROR: no network service", or the meaning of a numbered one
// ("+CMS ERROR: 331") as the GSM standards give it.
#pragma once

#include <string>
#include <string_view>

namespace tavoli {

// Returns the phone's reason in a final error line: "" for a plain "ERROR" or a line that is
// no error; the text after the colon of a verbose +CME/+CMS ERROR; for a number its standard
// meaning and the number ("no network service (30)"), or the number alone when it has none.
// PhoneErrorReason("+CME ERROR: SIM busy") is "SIM busy".
std::string PhoneErrorReason(std::string_view error_line);

}  // namespace tavoli
