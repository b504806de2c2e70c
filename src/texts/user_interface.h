// How the core talks to the person in front of the program: message boxes, the two
// "please wait" boxes, progress texts, access-code prompts, and the wait of the AT engine.
//
// The core never includes Qt; the GUI, the command-line front end and the tests each
// implement this interface. ShowError/ShowNotice/ShowMessage are the only way the core shows
// a box, so the one switch that silences error boxes (during the connection probe and a
// re-initialisation) lives here, next to what it silences.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavoli {

class UserInterface {
 public:
  enum class BoxKind {
    kError,     // caption message 37 "Chyba", stop icon, OK
    kNotice,    // caption message 98 "Upozornenie", information icon, OK
    kQuestion,  // OK and Cancel, question icon (a text ending in "?")
    kStop,      // OK, stop icon (a text ending in "!")
    kInfo,      // OK, information icon (any other text)
    kConfirm,   // Áno and Nie, question icon, Nie the default: before what cannot be undone
  };
  enum class Button { kOk, kCancel };
  // The two modeless boxes shown while the user interface is frozen by phone work.
  enum class BusyBox {
    kCommunication = 205,  // "Komunikácia s telefónom"
    kOpeningPort = 206,    // "Čítanie dát z telefónu"
  };
  struct PukAnswer {
    std::string puk;
    std::string new_code;
  };

  virtual ~UserInterface() = default;

  // Error box with caption 37 "Chyba"; shows nothing while error boxes are disabled.
  void ShowError(std::string_view text) {
    if (error_boxes_enabled_) Box(BoxKind::kError, std::string_view{}, text);
  }
  // Information box with caption 98 "Upozornenie"; always shown.
  void ShowNotice(std::string_view text) { Box(BoxKind::kNotice, std::string_view{}, text); }
  // Message box whose buttons and icon follow the text's last character ("?" asks OK/Cancel,
  // "!" is a stop box, anything else an information box). Returns the button pressed.
  Button ShowMessage(std::string_view caption, std::string_view text) {
    BoxKind kind = BoxKind::kInfo;
    if (!text.empty() && text.back() == '?') kind = BoxKind::kQuestion;
    if (!text.empty() && text.back() == '!') kind = BoxKind::kStop;
    return Box(kind, caption, text);
  }

  // Asks before a command that destroys what cannot be got back (a text ending in
  // "Pokračovať?"). Returns true for Áno.
  bool Confirm(std::string_view text) {
    return Box(BoxKind::kConfirm, std::string_view{}, text) == Button::kOk;
  }

  bool error_boxes_enabled() const { return error_boxes_enabled_; }
  void set_error_boxes_enabled(bool enabled) { error_boxes_enabled_ = enabled; }

  // Shows one box (all texts cp1250) and returns the button pressed. The caption is empty
  // for kError and kNotice, whose captions are fixed.
  virtual Button Box(BoxKind kind, std::string_view caption, std::string_view text) = 0;

  // Shows / closes one of the modeless wait boxes. Showing a shown box or hiding a hidden
  // one does nothing.
  virtual void ShowBusy(BusyBox box) = 0;
  virtual void HideBusy(BusyBox box) = 0;

  // Writes a progress text (status-bar field 3 in the GUI, stderr in the CLI) at once.
  virtual void ShowProgress(std::string_view text) = 0;
  // The connection state or a counter changed: refresh whatever shows it.
  virtual void RefreshStatus() {}

  // DL_PIN: asks for the code of `kind_label` ("SIM PIN2"); nullopt when the user cancels.
  virtual std::optional<std::string> AskAccessCode(std::string_view kind_label) = 0;
  // DL_PUK: asks for the PUK of `puk_label` and the new code of `new_label`
  // ("Nový SIM PIN2"); nullopt when the user cancels.
  virtual std::optional<PukAnswer> AskPuk(std::string_view puk_label,
                                          std::string_view new_label) = 0;

  // The engine's wait: block until `fd` is readable (or hung up), `timeout_ms` passed, or the
  // user did something the front end must note (Esc). `fd` is -1 for ports without a file
  // descriptor (the in-process simulated phone); the front end then waits as its port
  // requires. Never dispatches commands of the user interface.
  virtual void Yield(int fd, int timeout_ms) = 0;
  // True when Esc was pressed since the last call (which consumes it).
  virtual bool EscPressed() = 0;

 private:
  bool error_boxes_enabled_ = true;
};

}  // namespace tavoli
