// The small name tables: months, weekdays, phone languages, SIM access codes, phonebook
// storages, registration states, selection modes, the connection state and call classes.
//
// Every name is a cp1250 text with static storage. A key outside a table gives the fallback
// that table has always shown: "?" for months and weekdays, "??" for call classes, an empty
// text for the rest.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tavoli {

// Returns the month's name for 1-12, "?" otherwise. MonthName(5) is "Máj".
std::string_view MonthName(int month);

// Returns the weekday's name: 1 (Monday) to 6 give "pondelok" to "sobota", 0 and 7 both give
// "nedeľa" (the phone counts Sunday either way), anything else "?".
std::string_view WeekdayName(int weekday);

// Returns the name of a phone language code (the codes of AT^SLNG), empty for codes without
// one. LanguageName(107) is "Slovenčina".
std::string_view LanguageName(int code);

// Returns the codes that have a language name, in ascending order: the choices of the
// language dialog.
std::span<const int> LanguageCodes();

// Returns the name of an access-code kind 1-6 ("SIM PIN", "SIM PUK", "PH-SIM PIN",
// "PH-SIM PUK", "SIM PIN2", "SIM PUK2"), empty otherwise. The connection finds the kind the
// phone wants by looking for these names in its error text.
std::string_view PinKindName(int kind);

// Returns the name of phonebook storage index 0-8 (FD, SM, ME, AD, ON, DC, LD, MC, RC), empty
// otherwise. StorageName(3) is "Kontakty".
std::string_view StorageName(int index);

// Returns the name of a registration state 0-5 ("Neregistrovaný" ... "Roaming"), empty
// otherwise.
std::string_view RegistrationName(int state);

// Returns "Automatická" for selection mode 0, "Ručná" for 1, empty otherwise.
std::string_view SelectionModeName(int mode);

// Returns "Pripojené" or "Odpojené".
std::string_view ConnectionName(bool connected);

// Returns the name of call class 0-2 ("Hovory", "Dáta", "Faxy"), "??" otherwise.
std::string_view CallClassName(int call_class);

// Returns the version text of the window title and the About box: " Verzia 1.56".
std::string VersionText();

}  // namespace tavoli
