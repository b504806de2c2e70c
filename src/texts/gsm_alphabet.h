// The GSM default alphabet (03.38) of the phone and cp1250, one character at a time.
// Both directions are lossy: they map the letters the phone and the program share and
// pass most of ASCII through unchanged.
#pragma once

#include <cstdint>

namespace tavoli {

// Returns the cp1250 byte for one GSM default-alphabet code; codes the table does not name
// come back unchanged. GsmToAnsi(0) is '@', GsmToAnsi(0x7B) is 'ä', GsmToAnsi(10) is ' '.
unsigned char GsmToAnsi(unsigned char gsm);

// Returns the GSM code (0-127) for one cp1250 byte. AnsiToGsm('é') is 5, AnsiToGsm('@') is 0,
// AnsiToGsm('[') is '[' (unchanged); a letter the alphabet lacks ('č', 'ł') gives '?'.
unsigned char AnsiToGsm(unsigned char ansi);

// Returns the GSM code of one cp1250 byte of a phonebook name: AnsiToGsm, except that a byte
// whose code reads back as another character becomes '?' too. A name has no extension table,
// so "[" would be stored as the code of "Ä" and "{" as that of "ä", and a control character
// would come back as a blank. AnsiToGsmName('[') and AnsiToGsmName('\n') are '?';
// AnsiToGsmName('é') is 5, as AnsiToGsm gives it.
unsigned char AnsiToGsmName(unsigned char ansi);

}  // namespace tavoli
