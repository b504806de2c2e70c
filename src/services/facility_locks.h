// Facility locks and call barring (AT+CLCK): the keypad lock, the phone locked to its SIM, the
// SIM PIN at power-on, fixed dialling, and the network's barring services per class.
//
//   QueryLock(link, kFacilitySimPin, ClassSelector::kVoice);          // AT+CLCK="SC",2,,1
//   SetLock(link, kFacilityBarOutgoing, ClassSelector::kFax, false, "");  // AT+CLCK="AO",0,,4
//
// Both run quietly (a refusal shows no box: the locks dialog says so in its own words) with a
// reply time-out of 5 s. The password is the user's input of the moment: it goes to the phone
// and nowhere else.
#pragma once

#include <string_view>

#include "link/phone_link.h"
#include "services/call_class.h"

namespace tavoli {

// Indexes of the facility table. The locks dialog shows 0-8; 9-11 are the barring groups.
inline constexpr int kFacilityKeypad = 0;         // CS
inline constexpr int kFacilityPhoneToSim = 1;     // PS
inline constexpr int kFacilitySimPin = 2;         // SC
inline constexpr int kFacilityFixedDialling = 3;  // FD
inline constexpr int kFacilityBarOutgoing = 4;    // AO
inline constexpr int kFacilityBarIncoming = 7;    // AI
inline constexpr int kFacilityCount = 12;
inline constexpr int kDialogFacilities = 9;
// From this index on the facility is a barring service, which applies per class.
inline constexpr int kFirstBarringFacility = 4;

inline constexpr int kLockReplyTimeout = 500;  // hundredths: the network answers barring

// Returns the two-letter code of facility 0-11: CS PS SC FD AO OI OX AI IR AB AG AC; "" for
// another index.
std::string_view FacilityCode(int facility);

// True when the phone reports the facility locked for the class: the first number of the
// first reply line is 1; with the outcome of the query, so that a state the phone would not
// tell is known for one. False and kError for an unknown facility (nothing is sent).
Answer<bool> QueryLock(PhoneLink& link, int facility, ClassSelector selector);

// Locks (`lock`) or unlocks a facility, with the password when one is given; the class goes
// with barring facilities only. True only when the phone confirmed with its final OK: a
// time-out or a closed link is no success. A password holding a double quote, a backslash or
// a control character is refused unsent (passwords are digits; a quote or a control character
// would break the command, and the phone reads a backslash as the start of an escape, so it
// would get another password than the one typed).
bool SetLock(PhoneLink& link, int facility, ClassSelector selector, bool lock,
             std::string_view password);

}  // namespace tavoli
