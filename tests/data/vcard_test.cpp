#include "data/vcard.h"

#include <gtest/gtest.h>

#include <random>

#include "texts/cp1250.h"

namespace tavoli {
namespace {

std::string Card(std::string_view body) {
  return "BEGIN:VCARD\r\nVERSION:2.1\r\n" + std::string(body) + "END:VCARD\r\n";
}

ContactRecord Full() {
  ContactRecord c;
  c.revision = "20240517T093005";
  c.category = "VIP";
  c.display_name = "Jana Nováková"_cp;
  c.name = "Nováková;Jana"_cp;
  c.address = ";;Hlavná 1;Nitra;;94901;Slovensko"_cp;
  c.company = "Ďalekohľad s.r.o."_cp;
  c.tel_home = "037111222";
  c.tel_work = "037333444";
  c.tel_cell = "+421905123456";
  c.tel_fax = "037555666";
  c.email = "jana@example.sk";
  c.url = "http://example.sk/jana";
  c.birthday = "19800315";
  return c;
}

TEST(WriteVCard, WritesTheFieldsInOrderWithCrLf) {
  EXPECT_EQ(WriteVCard(Full()),
            "BEGIN:VCARD\r\n"
            "VERSION:1.0\r\n"
            "REV:20240517T093005\r\n"
            "CATEGORIES:VIP\r\n"
            // Letters outside ASCII as the phone writes its own cards; ASCII as it stands.
            "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Nov=C3=A1kov=C3=A1;Jana\r\n"
            "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Jana Nov=C3=A1kov=C3=A1\r\n"
            "ADR;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:;;Hlavn=C3=A1 1;Nitra;;94901;Slovensko\r\n"
            "ORG;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C4=8Ealekoh=C4=BEad s.r.o.\r\n"
            "TEL;HOME:037111222\r\n"
            "TEL;WORK:037333444\r\n"
            "TEL;CELL:+421905123456\r\n"
            "TEL;FAX:037555666\r\n"
            "EMAIL;INTERNET:jana@example.sk\r\n"
            "URL:http://example.sk/jana\r\n"
            "BDAY:19800315\r\n"
            "END:VCARD\r\n"_cp);
}

TEST(WriteVCard, LeavesOutAbsentFieldsButAlwaysWritesRev) {
  ContactRecord c;
  c.tel_cell = "0905123456";
  EXPECT_EQ(WriteVCard(c),
            "BEGIN:VCARD\r\nVERSION:1.0\r\nREV:\r\nTEL;CELL:0905123456\r\nEND:VCARD\r\n");
}

TEST(WriteVCard, NoValueCanStartAnotherProperty) {
  ContactRecord c;
  c.display_name = "Eva\r\nTEL;CELL:+999";
  c.email = "a@b.sk\nURL:http://evil";
  c.tel_cell = "0905123456";
  const ParsedVCard back = ParseVCard(WriteVCard(c));
  EXPECT_EQ(back.contact.tel_cell, "0905123456");
  EXPECT_EQ(back.contact.url, "");
  EXPECT_EQ(back.contact.display_name, "Eva  TEL;CELL:+999");
  EXPECT_EQ(back.contact.email, "a@b.sk URL:http://evil");
}

TEST(VCardRoundTrip, EveryFieldAndEveryCp1250ByteComesBack) {
  std::string high;
  std::string letters;  // the bytes cp1250 defines, which go as quoted UTF-8
  for (int b = 0x80; b <= 0xFF; ++b) {
    high += static_cast<char>(b);
    if (b != 0x81 && b != 0x83 && b != 0x88 && b != 0x90 && b != 0x98) {
      letters += static_cast<char>(b);
    }
  }
  const std::string tricky[] = {
      high,
      letters,
      "Kov\xE1\xE8 = 100 %",             // "Kováč": letters and an "=" in the quoted form
      std::string("\xE1\0\x01\x7F", 4),  // control bytes beside a letter stay as they are
      "A=B =C3=A1 ==",                   // looks quoted-printable, is not
      "\xC3\xA1\xE2\x82\xAC\xF0\x9F",    // cp1250 letters shaped like UTF-8
      "x;y;;z",
  };
  for (const auto& text : tricky) {
    ContactRecord c = Full();
    for (std::string* field :
         {&c.category, &c.display_name, &c.name, &c.address, &c.company, &c.email, &c.url}) {
      *field = text;
    }
    ParsedVCard back = ParseVCard(WriteVCard(c));
    EXPECT_TRUE(back.began);
    EXPECT_EQ(back.contact, c) << "row: " << Cp1250ToUtf8(text);
  }
  const ParsedVCard full = ParseVCard(WriteVCard(Full()));
  EXPECT_EQ(full.contact, Full());
  EXPECT_TRUE(full.vip);
}

TEST(ParseVCard, TakesEveryKindOfLineEnd) {
  const struct {
    const char* name;
    std::string_view text;
  } kCases[] = {
      {"CR LF", "BEGIN:VCARD\r\nN:Nový;Ján\r\nTEL;CELL:0905 123 456\r\nEND:VCARD\r\n"_cp},
      {"LF", "BEGIN:VCARD\nN:Nový;Ján\nTEL;CELL:0905 123 456\nEND:VCARD\n"_cp},
      {"CR", "BEGIN:VCARD\rN:Nový;Ján\rTEL;CELL:0905 123 456\rEND:VCARD\r"_cp},
      {"LF CR", "BEGIN:VCARD\n\rN:Nový;Ján\n\rTEL;CELL:0905 123 456\n\rEND:VCARD"_cp},
      {"blank lines", "BEGIN:VCARD\n\nN:Nový;Ján\r\n\r\nTEL;CELL:0905 123 456\nEND:VCARD"_cp},
      {"lower case", "begin:vcard\nn:Nový;Ján\ntel;cell:0905 123 456\nend:vcard"_cp},
      {"blanks around", "  BEGIN : vcard \nN :Nový;Ján\nTEL ; CELL:0905 123 456\nEND"_cp},
      {"no end", "BEGIN:VCARD\r\nN:Nový;Ján\r\nTEL;CELL:0905 123 456"_cp},
  };
  for (const auto& c : kCases) {
    const ParsedVCard parsed = ParseVCard(c.text);
    EXPECT_TRUE(parsed.began) << "row: " << c.name;
    EXPECT_EQ(parsed.contact.name, "Nový;Ján"_cp) << "row: " << c.name;
    EXPECT_EQ(parsed.contact.tel_cell, "0905123456") << "row: " << c.name;
  }
}

TEST(ParseVCard, SortsTelephoneLinesByTheirParameters) {
  const struct {
    const char* line;
    const char* home;
    const char* work;
    const char* cell;
    const char* fax;
  } kCases[] = {
      {"TEL;HOME:1", "1", "", "", ""},
      {"TEL;WORK:1", "", "1", "", ""},
      {"TEL;CELL:1", "", "", "1", ""},
      {"TEL;FAX:1", "", "", "", "1"},
      {"TEL;HOME;FAX:02 1234 5678", "", "", "", "0212345678"},
      {"TEL;WORK;FAX:1", "", "", "", "1"},
      {"TEL;PREF;FAX:1", "", "", "", "1"},
      {"TEL;CELL;PREF:1", "", "", "1", ""},
      {"TEL;CELL;VOICE:1", "", "", "1", ""},
      {"TEL;TYPE=CELL:1", "", "", "1", ""},
      {"tel;home;voice:1", "1", "", "", ""},
      {"TEL;PREF;CELL:1", "", "", "1", ""},  // any parameter names the kind
      {"TEL;TYPE=HOME,VOICE:1", "1", "", "", ""},
      {"TEL;TYPE=work;TYPE=voice:1", "", "1", "", ""},
      {"TEL;TYPE=\"voice,cell\":1", "", "", "1", ""},
      {"TEL;TYPE=WORK,FAX:1", "", "", "", "1"},
      {"TEL;VALUE=uri;TYPE=\"voice,cell\":tel:+421-905-123456", "", "", "+421905123456", ""},
      {"TEL;VALUE=uri;TYPE=home:tel:+421-37-111222;ext=12", "+42137111222", "", "", ""},
      {"TEL;PREF=1;TYPE=cell;VALUE=uri:tel:0905111222", "", "", "0905111222", ""},
      {"TEL;VOICE:1", "", "", "", ""},
      {"TEL:1", "", "", "", ""},
      {"TEL;X-OTHER:1", "", "", "", ""},
  };
  for (const auto& c : kCases) {
    const ParsedVCard parsed = ParseVCard(Card(std::string(c.line) + "\r\n"));
    EXPECT_EQ(parsed.contact.tel_home, c.home) << "row: " << c.line;
    EXPECT_EQ(parsed.contact.tel_work, c.work) << "row: " << c.line;
    EXPECT_EQ(parsed.contact.tel_cell, c.cell) << "row: " << c.line;
    EXPECT_EQ(parsed.contact.tel_fax, c.fax) << "row: " << c.line;
  }
}

TEST(CleanTelephone, DropsTheNationalZeroInParenthesesOnly) {
  const struct {
    const char* value;
    const char* number;
  } kCases[] = {
      {"+421 (0)905 123 456", "+421905123456"},
      {"(02) 5443 1234", "0254431234"},  // an area code in parentheses stays
      {"(0905) 123 456", "0905123456"},
      {"+420 (0)2 1234 5678 (0)", "+4202123456780"},  // only the first "(0)"
      {"0905-123-456", "0905123456"},
      {"+421/905.123.456", "+421905123456"},
      {"*#06#", "06"},
      {"", ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(CleanTelephone(c.value), c.number) << "row: " << c.value;
}

TEST(ParseVCard, DecodesQuotedPrintableUtf8) {
  const struct {
    const char* name;
    std::string_view line;
    std::string_view display_name;
  } kCases[] = {
      {"two-byte letters", "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C5=BDofia =C4=8Cern=C3=A1",
       "Žofia Černá"_cp},
      {"soft line break",
       "FN;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:=C5=BDofia =\r\n=C4=8Cern=\r\n=C3=A1",
       "Žofia Černá"_cp},
      {"soft break with LF", "FN;ENCODING=QUOTED-PRINTABLE:Jana=\nNov=C3=A1", "JanaNová"_cp},
      {"blanks after the soft break", "FN;ENCODING=QUOTED-PRINTABLE:Jana =  \r\nNov=C3=A1",
       "Jana Nová"_cp},
      {"three-byte signs", "FN;ENCODING=QUOTED-PRINTABLE:=E2=82=AC =E2=80=9EA=E2=80=9C =E2=80=93",
       "€ „A“ –"_cp},
      {"Latin-1 signs", "FN;ENCODING=QUOTED-PRINTABLE:=C2=A7 1=C2=A0=C2=B0", "§ 1\u00A0°"_cp},
      {"a sign cp1250 lacks", "FN;ENCODING=QUOTED-PRINTABLE:=E2=84=96 5", "? 5"},
      {"an emoji", "FN;ENCODING=QUOTED-PRINTABLE:a=F0=9F=98=80b", "a?b"},
      {"an encoded equals sign", "FN;ENCODING=QUOTED-PRINTABLE:a=3Db", "a=b"},
      {"raw UTF-8 with its charset",
       "FN;CHARSET=UTF-8:\xC5\xBD"
       "ofia \xE2\x82\xAC",
       "Žofia €"_cp},
      {"quoted cp1250 byte", "FN;ENCODING=QUOTED-PRINTABLE:=8Eofia", "Žofia"_cp},
      {"cut-short sequence", "FN;ENCODING=QUOTED-PRINTABLE:a=E2=82", "a\xE2\x82"},
      {"bad hex", "FN;ENCODING=QUOTED-PRINTABLE:a=ZZb", "a?b"},
      {"a quoted line break", "FN;ENCODING=QUOTED-PRINTABLE:Jana=0D=0ANov=C3=A1", "Jana  Nová"_cp},
  };
  for (const auto& c : kCases) {
    const ParsedVCard parsed = ParseVCard(Card(std::string(c.line) + "\r\nTEL;CELL:1\r\n"));
    EXPECT_EQ(parsed.contact.display_name, c.display_name) << "row: " << c.name;
    EXPECT_EQ(parsed.contact.tel_cell, "1") << "row: " << c.name << " (the next line survives)";
  }
}

TEST(ParseVCard, JoinsFoldedLines) {
  const ParsedVCard v21 = ParseVCard(
      "BEGIN:VCARD\nVERSION:2.1\nNOTE:long\n text\nADR;HOME:;;Hlavn\xE1 1;Nitra;;\n "
      "94901;Slovensko\n"
      "TEL;CELL:0905\n\t123456\nEND:VCARD\n");
  EXPECT_EQ(v21.contact.address, ";;Hlavná 1;Nitra;; 94901;Slovensko"_cp) << "2.1 keeps the blank";
  EXPECT_EQ(v21.contact.tel_cell, "0905123456");

  const ParsedVCard v30 = ParseVCard(
      "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Jana Nov\r\n \xC3\xA1kov\xC3\xA1\r\nEND:VCARD\r\n");
  EXPECT_EQ(v30.contact.display_name, "Jana Nováková"_cp) << "3.0 drops the blank, reads UTF-8";
}

TEST(ParseVCard, KeepsTheComponentsOfNameAndAddress) {
  const struct {
    const char* lines;
    const char* last;
    const char* first;
    const char* street;
    const char* city;
    const char* postal_code;
    const char* country;
  } kCases[] = {
      {"N:Nov\xE1kov\xE1;Jana\r\nADR:;;Hlavn\xE1 1;Nitra;;94901;Slovensko", "Nov\xE1kov\xE1",
       "Jana", "Hlavn\xE1 1", "Nitra", "94901", "Slovensko"},
      {"N:Nov\xE1kov\xE1;Jana;;Ing.;\r\nADR;HOME:P.O.Box 5;byt 3;Hlavn\xE1 1;Nitra;NR;94901;SK",
       "Nov\xE1kov\xE1", "Jana", "Hlavn\xE1 1", "Nitra", "94901", "SK"},
      {"N:Cher\r\nADR:;;Ulica", "Cher", "", "Ulica", "", "", ""},
      {"N:;Jana\r\nADR;WORK:;;Pr\xE1\x9Dov\xE1 2;Praha;;11000;CZ", "", "Jana", "", "", "", ""},
      {"ADR;HOME:;;Doma;Nitra;;94901;SK\r\nADR;WORK:;;Pr\xE1\x9Dov\xE1;Praha;;11000;CZ", "", "",
       "Doma", "Nitra", "94901", "SK"},
      {"ADR;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:;;Hlavn=C3=A1 1;Nitra;;94901;SK", "", "",
       "Hlavn\xE1 1", "Nitra", "94901", "SK"},
  };
  for (const auto& c : kCases) {
    const ContactRecord r = ParseVCard(Card(std::string(c.lines) + "\r\n")).contact;
    EXPECT_EQ(ContactComponent(r.name, kNameLast), c.last) << "row: " << c.lines;
    EXPECT_EQ(ContactComponent(r.name, kNameFirst), c.first) << "row: " << c.lines;
    EXPECT_EQ(ContactComponent(r.address, kAddressStreet), c.street) << "row: " << c.lines;
    EXPECT_EQ(ContactComponent(r.address, kAddressCity), c.city) << "row: " << c.lines;
    EXPECT_EQ(ContactComponent(r.address, kAddressPostalCode), c.postal_code) << "row: " << c.lines;
    EXPECT_EQ(ContactComponent(r.address, kAddressCountry), c.country) << "row: " << c.lines;
  }
}

TEST(ParseVCard, ReadsTheVipCategory) {
  const struct {
    const char* line;
    bool vip;
    const char* category;
  } kCases[] = {
      {"CATEGORIES:VIP", true, "VIP"},        {"CATEGORIES: vip ", true, "VIP"},
      {"categories:Vip", true, "VIP"},        {"CATEGORIES:VIP,Priatelia", false, "VIP,Priatelia"},
      {"CATEGORIES:Rodina", false, "Rodina"}, {"X-CATEGORY:VIP", false, ""},
  };
  for (const auto& c : kCases) {
    const ParsedVCard parsed = ParseVCard(Card(std::string(c.line) + "\r\n"));
    EXPECT_EQ(parsed.vip, c.vip) << "row: " << c.line;
    EXPECT_EQ(parsed.contact.category, c.category) << "row: " << c.line;
  }
}

TEST(ParseVCard, TakesOtherValuesAsTheyAreAndIgnoresUnknownProperties) {
  const ParsedVCard parsed =
      ParseVCard(Card("X-IRMC-LUID:000100000053\r\nNOTE:N:Wrong;Name\r\nPHOTO;ENCODING=BASE64;TYPE="
                      "JPEG:/9j/4AAQ\r\n"
                      "item1.EMAIL;type=INTERNET:jana@example.sk\r\nURL:http://example.sk/?a=b\r\n"
                      "REV:20240517T093005Z-and-more-text\r\nBDAY:1980-03-15\r\nLABEL:Hlavn\xE1\r\n"
                      "ADR;WORK;HOME:;;Work\r\n"));
  EXPECT_EQ(parsed.contact.name, "");
  EXPECT_EQ(parsed.contact.address, "");
  EXPECT_EQ(parsed.contact.email, "jana@example.sk");
  EXPECT_EQ(parsed.contact.url, "http://example.sk/?a=b");
  EXPECT_EQ(parsed.contact.revision, "20240517T093005Z-and");
  EXPECT_EQ(parsed.contact.birthday, "19800315") << "an ISO date fits the eight-byte field";
}

TEST(ParseVCard, StopsAtEndAndNeedsBegin) {
  const struct {
    const char* name;
    const char* text;
    bool began;
    const char* birthday;
    const char* display_name;
  } kCases[] = {
      {"card", "BEGIN:VCARD\nFN:A\nEND:VCARD\nFN:B\nBDAY:19990101\n", true, "00000000", "A"},
      {"no begin", "FN:A\nEND:VCARD\n", false, "00000000", "A"},
      {"calendar", "BEGIN:VCALENDAR\nFN:A\nEND:VCALENDAR\n", false, "00000000", "A"},
      {"begin after end", "END:VCARD\nBEGIN:VCARD\nFN:A\n", false, "00000000", ""},
      {"birthday", "BEGIN:VCARD\nBDAY:19991231\n", true, "19991231", ""},
      {"empty", "", false, "00000000", ""},
  };
  for (const auto& c : kCases) {
    const ParsedVCard parsed = ParseVCard(c.text);
    EXPECT_EQ(parsed.began, c.began) << "row: " << c.name;
    EXPECT_EQ(parsed.contact.birthday, c.birthday) << "row: " << c.name;
    EXPECT_EQ(parsed.contact.display_name, c.display_name) << "row: " << c.name;
  }
}

TEST(ParseVCard, CutsLongValuesToShortTexts) {
  const std::string long_text(5000, 'x');
  const ContactRecord r = ParseVCard(Card("FN:" + long_text + "\r\nEMAIL:" + long_text +
                                          "\r\nTEL;CELL:" + std::string(5000, '1') + "\r\n"))
                              .contact;
  EXPECT_EQ(r.display_name.size(), kVCardValueMax);
  EXPECT_EQ(r.email.size(), kVCardValueMax);
  EXPECT_EQ(r.tel_cell.size(), kVCardValueMax);
}

// Every prefix of a card, and noise, must parse without reading outside the input (the
// sanitizers watch) and without a card that was never begun.
TEST(ParseVCard, NeverFailsOnTruncatedOrNoisyInput) {
  const std::string card =
      "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Nov=C3=A1kov=\r\n"
      "=C3=A1;Jana\r\nFN:Jana\r\n =E2=82=AC\r\nTEL;CELL;PREF:+421 (0)905 123 456\r\n"
      "ADR;HOME:;;Hlavn\xE1 1;Nitra;;94901;SK\r\nCATEGORIES:VIP\r\nEND:VCARD\r\n";
  for (std::size_t n = 0; n <= card.size(); ++n) {
    const std::string prefix = card.substr(0, n);
    const ParsedVCard parsed = ParseVCard(prefix);
    EXPECT_EQ(parsed.began, n >= 11) << "prefix of " << n << " bytes";
  }
  std::mt19937 random(12345);
  const std::string alphabet = "BEGIN:VCARD;=\r\n \tTEL0123456789ABCDEFabcdef\xC3\xE2\x80\xBF";
  for (int round = 0; round < 2000; ++round) {
    std::string noise;
    const int length = static_cast<int>(random() % 64);
    for (int i = 0; i < length; ++i) noise += alphabet[random() % alphabet.size()];
    const ParsedVCard parsed = ParseVCard(noise);
    EXPECT_LE(parsed.contact.display_name.size(), kVCardValueMax);
  }
  for (const char* edge :
       {"=", ":", "\r", "\n", "N;ENCODING=QUOTED-PRINTABLE:=", "N;ENCODING=QUOTED-PRINTABLE:=\r\n",
        "FN;QUOTED-PRINTABLE:=C3", "FN;CHARSET=UTF-8:\xE2\x82", "FN;CHARSET=UTF-8:\xF4\x8F\xBF",
        "FN:a\r\n ", "BEGIN:VCARD\r\n\t"}) {
    ParseVCard(edge);
  }
}

// Cards written after RFC 2426 (3.0) and RFC 6350 (4.0) as address books give them: raw
// UTF-8, folds that drop their blank, backslash escapes, TYPE lists, tel: URIs.
TEST(ParseVCard, TakesTheCardsOfVersions3And4) {
  const std::string v3 =
      "BEGIN:VCARD\r\n"
      "VERSION:3.0\r\n"
      "PRODID:-//Adresar//3.0//SK\r\n"
      "N:Nov\xC3\xA1kov\xC3\xA1;Jana;;Ing.;\r\n"
      "FN:Ing. Jana Nov\xC3\xA1kov\xC3\xA1\r\n"
      "ORG:Dalekohlad\\, s.r.o.;Predaj\r\n"
      "TEL;TYPE=CELL,VOICE,PREF:+421 905 123 456\r\n"
      "TEL;TYPE=HOME,VOICE:037/654 32 10\r\n"
      "TEL;TYPE=WORK,FAX:02 5443 1234\r\n"
      "ADR;TYPE=WORK:;;Pr\xC3\xA1covn\xC3\xA1 2;Praha;;11000;CZ\r\n"
      "ADR;TYPE=HOME,PREF:;;Hlavn\xC3\xA1 1;Nitra;;94901;Slov\r\n ensko\r\n"
      "EMAIL;TYPE=INTERNET,PREF:jana@example.sk\r\n"
      "NOTE:Prv\xC3\xBD riadok\\nDruh\xC3\xBD\r\n"
      "BDAY:1980-03-15\r\n"
      "END:VCARD\r\n";
  const ContactRecord a = ParseVCard(v3).contact;
  EXPECT_EQ(a.name, "Nováková;Jana;;Ing.;"_cp);
  EXPECT_EQ(a.display_name, "Ing. Jana Nováková"_cp);
  EXPECT_EQ(a.company, "Dalekohlad, s.r.o.;Predaj");
  EXPECT_EQ(a.tel_cell, "+421905123456");
  EXPECT_EQ(a.tel_home, "0376543210");
  EXPECT_EQ(a.tel_fax, "0254431234");
  EXPECT_EQ(a.tel_work, "");
  EXPECT_EQ(a.address, ";;Hlavná 1;Nitra;;94901;Slovensko"_cp);
  EXPECT_EQ(a.email, "jana@example.sk");
  EXPECT_EQ(a.birthday, "19800315");

  const std::string v4 =
      "BEGIN:VCARD\n"
      "VERSION:4.0\n"
      "KIND:individual\n"
      "FN:Peter \n"
      " \xC5\xA0tefan\xC4\x8D\xC3\xADk\n"
      "N:\xC5\xA0tefan\xC4\x8D\xC3\xADk;Peter;;;\n"
      "TEL;VALUE=uri;TYPE=\"voice,cell\";PREF=1:tel:+421-903-123-456\n"
      "TEL;VALUE=uri;TYPE=\"work\":tel:+421-2-5443-1234;ext=102\n"
      "ADR;TYPE=home;LABEL=\"Hlavn\xC3\xA1 1: 2. poschodie\":;;Hlavn\xC3\xA1 1;Nitra;;94901;SK\n"
      "EMAIL;TYPE=work:peter@example.sk\n"
      "BDAY:--0412\n"
      "UID:urn:uuid:4fbe8971-0bc3-424c-9c26-36c3e1eff6b1\n"
      "END:VCARD\n";
  const ContactRecord b = ParseVCard(v4).contact;
  EXPECT_EQ(b.display_name, "Peter Štefančík"_cp) << "the blank before the fold stays";
  EXPECT_EQ(b.tel_cell, "+421903123456");
  EXPECT_EQ(b.tel_work, "+421254431234");
  EXPECT_EQ(b.address, ";;Hlavná 1;Nitra;;94901;SK"_cp) << "a quoted \":\" stays in the head";
  EXPECT_EQ(b.email, "peter@example.sk");
  EXPECT_EQ(b.birthday, "00000412");
}

TEST(ParseVCard, ReadsABirthdayInEveryDateForm) {
  const struct {
    const char* value;
    const char* birthday;
  } kCases[] = {
      {"19850314", "19850314"},
      {"1985-03-14", "19850314"},
      {"1985-03-14T00:00:00Z", "19850314"},
      {"19531015T231000Z", "19531015"},
      {"--0314", "00000314"},
      {"--03-14", "00000314"},
      {"---14", "00000014"},
      {"1985-03", "19850300"},
      {"1985", "19850000"},
      {"circa 1800", "circa 1800"},  // 4.0's VALUE=text: kept as the card has it
      {"1985--03", "1985--03"},
  };
  for (const auto& c : kCases) {
    const std::string card =
        "BEGIN:VCARD\r\nVERSION:4.0\r\nBDAY:" + std::string(c.value) + "\r\nEND:VCARD\r\n";
    EXPECT_EQ(ParseVCard(card).contact.birthday, c.birthday) << "row: " << c.value;
  }
}

}  // namespace
}  // namespace tavoli
