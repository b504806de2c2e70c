// The messages of the default phone: one of every kind a phone of this class meets, in
// readable form. Their PDUs come from the phone's own encoder when the phone starts.
#include "sim/scenario.h"

namespace phonesim {
namespace {

constexpr int kUnread = 0, kRead = 1, kUnsent = 2, kSent = 3;

SmsEntry Deliver(int index, int status, const char* from, const char* time, const char* text) {
  SmsEntry e;
  e.index = index;
  e.status = status;
  e.address = from;
  e.time = time;
  e.text = text;
  return e;
}

SmsEntry Part(SmsEntry e, int reference, int total, int sequence, bool wide = false) {
  e.concat = {reference, total, sequence, wide};
  return e;
}

SmsEntry Submit(int index, int status, const char* to, int reference, const char* text) {
  SmsEntry e;
  e.index = index;
  e.status = status;
  e.type = "submit";
  e.address = to;
  e.reference = reference;
  e.validity = 167;  // one day
  e.text = text;
  return e;
}

std::vector<SmsEntry> SimMessages() {
  std::vector<SmsEntry> m;
  m.push_back(Deliver(1, kRead, "+421905123456", "04/03/01,08:15:00+04",
                      "Ahoj Miro, stretneme sa o siedmej pred kinom. Listky mam ja, ty kupis "
                      "popcorn :-)"));
  SmsEntry ucs2 = Deliver(2, kUnread, "+421907654321", "04/03/02,12:30:45+04",
                          "Ďakujem, príď o šiestej – Ľuboš");
  ucs2.coding = "ucs2";
  m.push_back(ucs2);
  m.push_back(Deliver(3, kRead, "INFO", "04/03/02,18:00:00+04",
                      "Vas kredit je 150,00 Sk. Platnost kreditu do 31.12.2004. Dakujeme, ze "
                      "vyuzivate nase sluzby."));
  SmsEntry flash =
      Deliver(4, kUnread, "+421905000111", "04/03/03,07:45:10+04", "Zavolaj mi hned, je to surne!");
  flash.message_class = 0;
  m.push_back(flash);
  SmsEntry data = Deliver(5, kRead, "+421904000222", "04/03/03,09:05:07+04", "8-bit: ABC 123");
  data.coding = "8bit";
  m.push_back(data);
  m.push_back(Deliver(6, kRead, "+421905123456", "04/03/04,19:20:00+04",
                      "Vstupne 5 € [zlava {studenti}] ~ cesta A^B, C\\D, E|F"));
  // A long message in three parts with the 16-bit reference, stored out of order.
  constexpr char kPeter[] = "+421903987654";
  m.push_back(Part(Deliver(7, kRead, kPeter, "04/03/04,21:10:02+04",
                           "listky kupim ja. Ty zober mapu, varic a nieco na jedenie na dva dni. "
                           "Na chate je drevo aj voda, ale spacak si musi priniest kazdy sam. "
                           "Pocasie ma byt pe"),
                   0x1A2B, 3, 2, true));
  m.push_back(Part(Deliver(8, kRead, kPeter, "04/03/04,21:10:00+04",
                           "Ahoj Peto, posielam podrobnosti k vyletu. Stretneme sa v sobotu o "
                           "7:30 na hlavnej stanici pri pokladniach. Vlak do Popradu ide o 7:55 z "
                           "2. nastupista a "),
                   0x1A2B, 3, 1, true));
  m.push_back(
      Part(Deliver(10, kUnread, kPeter, "04/03/04,21:10:05+04",
                   "kne, tak nezabudni krem na opalovanie. Zavolaj, ked budes vediet. Miro"),
           0x1A2B, 3, 3, true));
  m.push_back(Submit(12, kUnsent, "+421905123456", 0, "Pridem o pol hodiny, pockaj ma."));
  SmsEntry sent = Submit(13, kSent, "+421907654321", 145, "Dakujem, vsetko je v poriadku.");
  sent.status_report = true;
  m.push_back(sent);
  return m;
}

std::vector<SmsEntry> PhoneMessages() {
  std::vector<SmsEntry> m;
  // Two parts with the 8-bit reference.
  constexpr char kShop[] = "+421911222333";
  m.push_back(Part(Deliver(1, kRead, kShop, "04/03/05,08:00:00+04",
                           "Dobry den, Vasa objednavka c. 2004/0315 bola odoslana. Zasielku "
                           "dorucime do troch pracovnych dni. "),
                   0xCC, 2, 1));
  m.push_back(Part(Deliver(2, kRead, kShop, "04/03/05,08:00:03+04",
                           "Za oneskorenie sa ospravedlnujeme. S pozdravom, Zakaznicky servis"),
                   0xCC, 2, 2));
  // Two long messages from different senders with the same reference, their parts mixed.
  constexpr char kMother[] = "+421903555666";
  constexpr char kBoss[] = "+421904777888";
  m.push_back(Part(Deliver(3, kUnread, kMother, "04/03/05,09:00:00+04",
                           "Mama: nezabudni, ze v nedelu mame obed u babky o 12:00. "),
                   7, 2, 1));
  m.push_back(Part(Deliver(4, kUnread, kBoss, "04/03/05,09:01:00+04",
                           "Sef: porada sa presuva na stvrtok o 9:00 do velkej zasadacky. "),
                   7, 2, 1));
  m.push_back(Part(Deliver(5, kUnread, kBoss, "04/03/05,09:01:02+04",
                           "Priprav prosim prehlad predaja za februar. Vdaka, Jozo"),
                   7, 2, 2));
  m.push_back(Part(Deliver(6, kUnread, kMother, "04/03/05,09:00:04+04",
                           "Prines prosim ten kolac, co si sluboval. Papa"),
                   7, 2, 2));
  // The second part of a message whose first part never came.
  m.push_back(Part(Deliver(7, kRead, "+421902111000", "04/03/05,09:30:00+04",
                           "a preto sa dnes nevidime. Ozvem sa zajtra."),
                   0x99, 2, 2));
  // The report on SIM message 13 (reference 145): delivered.
  SmsEntry report;
  report.index = 8;
  report.status = kUnread;
  report.type = "status-report";
  report.address = "+421907654321";
  report.reference = 145;
  report.time = "04/03/04,20:00:00+04";
  report.discharge_time = "04/03/04,20:00:05+04";
  report.report_status = 0;
  m.push_back(report);
  return m;
}

}  // namespace

Messages DefaultMessages() {
  Messages messages;
  messages.sm.messages = SimMessages();
  messages.me.messages = PhoneMessages();
  return messages;
}

}  // namespace phonesim
