// The families of commands the phone knows, one registration function per family (one file
// each: basic_commands.cpp, identity_commands.cpp, ...). A new family writes its file with
// a Register...Commands function, declares it here and adds it to StandardCommandTable().
#pragma once

#include "sim/command_table.h"

namespace phonesim {

// ATZ, ATE, ATV, ATQ, ATI, AT&F, AT+CMEE.
void RegisterBasicCommands(CommandTable& table);
// AT+CGMI, +CGMM, +CGMR, +CGSN, +CIMI (and their V.25ter twins +GMI ...), AT^SCID.
void RegisterIdentityCommands(CommandTable& table);
// AT+CBC, AT+CSQ.
void RegisterStatusCommands(CommandTable& table);
// AT+CREG, AT+COPS.
void RegisterNetworkCommands(CommandTable& table);
// AT+COPN, AT^SPLR, AT^SPLW (AT+COPS=? is answered through network_search.h).
void RegisterOperatorCommands(CommandTable& table);
// AT+CLCK.
void RegisterLockCommands(CommandTable& table);
// AT+CCFC.
void RegisterForwardingCommands(CommandTable& table);
// AT+CCLK, AT^SLNG, AT^SRTC, AT+CRSL, AT+CVIB, AT+CMUT, AT+CALM, AT^SMSO.
void RegisterSettingCommands(CommandTable& table);
// ATD, AT+CHUP, AT^SDLD.
void RegisterCallCommands(CommandTable& table);
// AT+CPIN with the PIN/PUK/PIN2/PUK2 state machine.
void RegisterPinCommands(CommandTable& table);
// The short messages in PDU mode: AT+CMGF, +CPMS, +CMGL, +CMGR, +CMGD, +CMGW, +CMGS, +CSCA
// and the maker's AT^SMGL (whose test form tells the program the maker's commands are there).
void RegisterMessageCommands(CommandTable& table);

// AT+CPBS, AT+CPBR, AT+CPBW: the phonebook storages.
void RegisterPhonebookCommands(CommandTable& table);
// AT^SBNR, AT^SBNW: the maker's binary objects (logos, melodies, organiser, cards).
void RegisterObjectCommands(CommandTable& table);
// AT+CACM (the call meter, reset behind PIN2).
void RegisterChargeCommands(CommandTable& table);

// Every family above.
CommandTable StandardCommandTable();

}  // namespace phonesim
