/*
 * Turns the command line into StartOptions, judges from them and the environment whether a display
 * can be tried, starts the toolkit, and loads and saves the settings of the run. ParseStartOptions
 * comes first, because the display checks, StartToolkit and both settings functions take its
 * result, where an empty string means "not given". StartToolkit and its message handler share one
 * pointer to a report on the stack. InstallToolkitTranslation hangs its translator on the
 * application object, so it belongs after StartToolkit. Command line text is UTF-8 here, but
 * profile names are checked in CP1250.
 */
#include "app/start_up.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "data/ini_store.h"
#include "data/paths.h"
#include "session/profiles.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

// An unset variable and an empty one both come back as "", so callers need only test for empty. A
// null pointer must not reach the std::string constructor.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// A profile's name is the name of its section in Tavoli.ini, so it must read back as itself.
bool UsableProfileName(const std::string& utf8) {
  // The length limit counts CP1250 bytes, one for each character, while UTF-8 takes more for
  // accented letters: "Ján" is 4 bytes in the argument and 3 here.
  const std::string name = Utf8ToCp1250(utf8);
  // The empty test has to stay first: front() and back() are undefined on an empty string.
  return !name.empty() && name.front() != ' ' && name.front() != '\t' && name.back() != ' ' &&
         name.size() <= kProfileNameLength && IsValidProfileName(name);
}

// The options QGuiApplication, QApplication and the X11 platform take from the command line
// themselves; `value` when the next argument belongs to the option. The toolkit reads
// "--name" as "-name" too.
struct ToolkitOption {
  std::string_view name;
  bool value;
};
// `value` decides whether ParseStartOptions skips the next argument. A wrong flag would either
// swallow one of our options or have the toolkit's value refused as an unknown one.
constexpr std::array kToolkitOptions{
    ToolkitOption{"platform", true},
    ToolkitOption{"platformpluginpath", true},
    ToolkitOption{"platformtheme", true},
    ToolkitOption{"plugin", true},
    ToolkitOption{"qwindowgeometry", true},
    ToolkitOption{"geometry", true},
    ToolkitOption{"qwindowicon", true},
    ToolkitOption{"icon", true},
    ToolkitOption{"qwindowtitle", true},
    ToolkitOption{"title", true},
    ToolkitOption{"session", true},
    ToolkitOption{"style", true},
    ToolkitOption{"stylesheet", true},
    ToolkitOption{"display", true},
    ToolkitOption{"name", true},
    ToolkitOption{"reverse", false},
    ToolkitOption{"widgetcount", false},
    ToolkitOption{"testability", false},
    ToolkitOption{"nograb", false},
    ToolkitOption{"dograb", false},
    ToolkitOption{"sync", false},
};

// The toolkit's option `arg` names without its dashes, or nothing. `-style=NAME`,
// `-stylesheet=FILE` and `-qmljsdebugger=...` carry their value, as the toolkit reads them.
std::optional<ToolkitOption> FindToolkitOption(std::string_view arg, bool* value_attached) {
  *value_attached = false;
  if (!arg.starts_with('-')) return std::nullopt;
  // Drops one or two dashes and no more, so "-style" and "--style" both become "style", while
  // "---style" leaves "-style" and matches nothing.
  arg.remove_prefix(arg.starts_with("--") ? 2 : 1);
  // The attached forms need their own test, since the table below is compared by whole names and
  // "style=NAME" equals none of them.
  for (std::string_view attached : {"style=", "stylesheet=", "qmljsdebugger="}) {
    if (arg.starts_with(attached)) {
      *value_attached = true;
      // Cuts the "=" off the name: "style=" has 6 characters, so the first 5 give "style". The
      // view still points into the argument's own text.
      return ToolkitOption{arg.substr(0, attached.size() - 1), false};
    }
  }
  for (const ToolkitOption& option : kToolkitOptions) {
    if (option.name == arg) return option;
  }
  return std::nullopt;
}

}  // namespace

// The parts are joined by the compiler as adjacent literals, so TAVOLI_VERSION must be defined as
// a quoted string.
std::string VersionLine() { return "tavoli " TAVOLI_VERSION "\n"; }

std::string UsageText() {
  return "Použitie: tavoli [--device CESTA] [--data-dir PRIEČINOK] [--profile MENO] "
         "[--trace SÚBOR]\n"
         "\n"
         "Tavoli: správa mobilného telefónu cez sériový kábel.\n"
         "\n"
         "  --device CESTA        zariadenie telefónu (namiesto portu z nastavení)\n"
         "  --data-dir PRIEČINOK  priečinok so súborom Tavoli.ini a lokálnymi súbormi\n"
         "  --profile MENO        profil nastavení pre tento beh\n"
         "  --trace SÚBOR         zapíše každý bajt linky do súboru (kódy skryté)\n"
         "  --version             verzia programu\n"
         "  --help                tento text\n"
         "\n"
         "Prijíma aj voľby knižnice Qt (-platform, -style, -reverse, --qwindowtitle, ...).\n";
}

// Stops at the first argument it cannot take and returns the message without a line break. --help
// and --version only set a flag, so a bad argument after them is still reported. When an option is
// repeated, the last value wins.
std::variant<StartOptions, std::string> ParseStartOptions(int argc, const char* const* argv) {
  StartOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      continue;
    }
    if (arg == "--version") {
      options.version = true;
      continue;
    }
    bool value_attached = false;
    if (const auto toolkit = FindToolkitOption(arg, &value_attached)) {
      if (value_attached || !toolkit->value) continue;
      if (i + 1 >= argc) return "tavoli: voľbe " + std::string(arg) + " chýba hodnota";
      // Steps over the value, so that the loop does not read it as an option: in "-title Telefón"
      // the second word would otherwise be refused as unknown.
      const std::string_view value = argv[++i];
      // Just these two are kept, because the display checks need them; QApplication reads the
      // toolkit's options from argv itself.
      if (toolkit->name == "platform") options.platform = value;
      if (toolkit->name == "display") options.x_display = value;
      continue;
    }
    std::string* target = nullptr;
    std::string_view name = arg;
    std::optional<std::string_view> value;
    // Splits at the first "=", so the value may contain more of them: "--trace=a=b" gives the name
    // "--trace" and the value "a=b".
    if (const std::size_t eq = arg.find('='); arg.starts_with("--") && eq != arg.npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    if (name == "--device") target = &options.device;
    if (name == "--data-dir") target = &options.data_dir;
    if (name == "--profile") target = &options.profile;
    if (name == "--trace") target = &options.trace;
    if (target == nullptr) return "tavoli: neznáma voľba " + std::string(arg);
    // An absent value differs from an empty one: "--trace" takes the next argument, while
    // "--trace=" already has a value and is refused below.
    if (!value) {
      if (i + 1 >= argc) return "tavoli: voľbe " + std::string(name) + " chýba hodnota";
      value = argv[++i];
    }
    if (value->empty()) return "tavoli: voľba " + std::string(name) + " má prázdnu hodnotu";
    *target = std::string(*value);
  }
  // Checked after the loop, so only the last --profile given counts.
  if (!options.profile.empty() && !UsableProfileName(options.profile)) {
    return "tavoli: meno profilu má 1 až 32 znakov, bez medzery na začiatku a na konci, "
           "bez \" ' ; = [ ] a bez riadiacich znakov";
  }
  if (!options.profile.empty() && IsReservedProfileName(Utf8ToCp1250(options.profile))) {
    return "tavoli: " + Cp1250ToUtf8(kReservedProfileNameText);
  }
  return options;
}

std::optional<std::string> DisplayProblem(const StartOptions& options) {
  const std::string platform = options.platform.empty() ? Env("QT_QPA_PLATFORM") : options.platform;
  // The platforms that need no display server.
  for (const char* headless : {"offscreen", "minimal", "vnc", "linuxfb", "eglfs", "vkkhrdisplay"}) {
    // Compares the beginning only, because a platform name may carry parameters after a colon, as
    // in "vnc:size=800x600".
    if (platform.starts_with(headless)) return std::nullopt;
  }
  const std::string x_display = options.x_display.empty() ? Env("DISPLAY") : options.x_display;
  // An X display does not help when Wayland was asked for by name; then WAYLAND_DISPLAY alone
  // decides.
  if (!platform.starts_with("wayland") && !x_display.empty()) return std::nullopt;
  if (!Env("WAYLAND_DISPLAY").empty()) return std::nullopt;
  return std::string(
      "tavoli: nie je k dispozícii žiadny displej (DISPLAY ani WAYLAND_DISPLAY); "
      "na termináli použite tavolictl");
}

std::string DisplayRefusedText(const StartOptions& options) {
  const std::string platform = options.platform.empty() ? Env("QT_QPA_PLATFORM") : options.platform;
  std::string display = platform.starts_with("wayland") ? Env("WAYLAND_DISPLAY")
                        : options.x_display.empty()     ? Env("DISPLAY")
                                                        : options.x_display;
  if (display.empty()) display = Env("WAYLAND_DISPLAY");
  // The space travels with the name: "-display :1" gives "displej :1 sa nedá otvoriť", and without
  // a name no double space is left.
  return "tavoli: displej " + (display.empty() ? std::string() : display + " ") + "sa nedá otvoriť";
}

namespace {

// What the toolkit says while it starts: held back until we know whether the display took
// us. The message handler is a plain function, so the one start in progress is reached
// through this pointer; it is set only while the QApplication is being built.
struct ToolkitReport {
  // QMessageLogContext holds bare pointers that need not outlive the handler's call, so the
  // strings are copied into byte arrays.
  struct Held {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
  };
  QtMessageHandler previous = nullptr;
  std::string refused_line;
  std::vector<Held> held;
};
ToolkitReport* starting_report = nullptr;

void HoldToolkitMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  ToolkitReport& report = *starting_report;
  if (type == QtFatalMsg) {
    // The toolkit found no platform it could start, a display that refuses us being the
    // common case: one line of ours instead of its report and its abort.
    std::fprintf(stderr, "%s\n", report.refused_line.c_str());
    // std::_Exit runs no destructors or exit handlers and need not flush streams, so the line is
    // flushed by hand first.
    std::fflush(stderr);
    std::_Exit(1);
  }
  report.held.push_back(
      {type, context.file, context.function, context.category, context.line, text});
}

}  // namespace

std::unique_ptr<QApplication> StartToolkit(int& argc, char** argv, const StartOptions& options) {
  ToolkitReport report;
  report.refused_line = DisplayRefusedText(options);
  // The pointer is set before the handler goes in and cleared after it comes out, since the
  // handler uses it without a null test.
  starting_report = &report;
  report.previous = qInstallMessageHandler(HoldToolkitMessage);
  auto app = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(report.previous);
  starting_report = nullptr;
  for (const ToolkitReport::Held& held : report.held) {
    // A null QByteArray still gives a non-null constData(), so null is passed on explicitly to
    // keep an absent file or function absent.
    const QMessageLogContext context(held.file.isNull() ? nullptr : held.file.constData(),
                                     held.line,
                                     held.function.isNull() ? nullptr : held.function.constData(),
                                     held.category.isNull() ? nullptr : held.category.constData());
    report.previous(held.type, context, held.text);
  }
  return app;
}

Settings LoadStartSettings(const StartOptions& options) {
  return LoadStartingSettings(options.data_dir, options.profile);
}

}  // namespace tavoli

namespace tavoli {

bool InstallToolkitTranslation() {
  // Slovak whatever the desktop's language: the program speaks nothing else.
  static QTranslator* translator = nullptr;
  // A repeated call installs nothing more. After a failed load the pointer stays null, so a later
  // call tries again.
  if (translator != nullptr) return true;
  auto* loaded = new QTranslator(QCoreApplication::instance());
  if (!loaded->load(QLocale(QLocale::Slovak, QLocale::Slovakia), QStringLiteral("qtbase"),
                    QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete loaded;
    return false;
  }
  QCoreApplication::installTranslator(loaded);
  translator = loaded;
  return true;
}

// The run's profile sits in settings.current_profile, so the name in the file is read before the
// save and put back after it. With "A" in the file and a run on "B", "A" is read, the settings are
// saved, and "A" is written again.
bool SaveStartSettings(const Settings& settings, const StartOptions& options) {
  std::string file_profile;
  if (!options.profile.empty()) {
    const IniStore before = IniStore::Open(settings.ini_path);
    file_profile = before.ReadString(kUserSection, "Profile", kDefaultProfileName);
  }
  if (!SaveSettings(settings)) return false;
  if (options.profile.empty() || file_profile == settings.current_profile) return true;
  // Opened anew, because `before` was read ahead of the save and does not show what SaveSettings
  // wrote.
  IniStore store = IniStore::Open(settings.ini_path);
  store.WriteString(kUserSection, "Profile", file_profile);
  return store.Close();
}

}  // namespace tavoli
