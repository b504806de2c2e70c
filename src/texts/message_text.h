// The numbered message texts. Modules cite a message by its number; the number is the
// contract and the text (Slovak, cp1250) is what is shown.
#pragma once

#include <string_view>

namespace tavoli {

// Returns the cp1250 text of message `number`, or an empty text for a number not in the
// table. MessageText(2) is "Timeout"; MessageText(6) is empty.
std::string_view MessageText(int number);

}  // namespace tavoli
