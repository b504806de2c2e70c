#include "app/start_up.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdlib>
#include <string_view>

#include "data/ini_store.h"
#include "data/paths.h"
#include "session/profiles.h"
#include "texts/cp1250.h"

#ifdef TAVOLI_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace tavoli {
namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// A profile's name is the name of its section in Tavoli.ini, so it must read back as itself.
bool UsableProfileName(const std::string& utf8) {
  const std::string name = Utf8ToCp1250(utf8);
  return !name.empty() && name.front() != ' ' && name.front() != '\t' && name.back() != ' ' &&
         name.size() <= kProfileNameLength && IsValidProfileName(name);
}

}  // namespace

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
         "  --help                tento text\n";
}

std::variant<StartOptions, std::string> ParseStartOptions(int argc, const char* const* argv) {
  StartOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      continue;
    }
    std::string* target = nullptr;
    std::string_view name = arg;
    std::optional<std::string_view> value;
    if (const std::size_t eq = arg.find('='); arg.starts_with("--") && eq != arg.npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    if (name == "--device") target = &options.device;
    if (name == "--data-dir") target = &options.data_dir;
    if (name == "--profile") target = &options.profile;
    if (name == "--trace") target = &options.trace;
    if (target == nullptr) return "tavoli: neznáma voľba " + std::string(arg);
    if (!value) {
      if (i + 1 >= argc) return "tavoli: voľbe " + std::string(name) + " chýba hodnota";
      value = argv[++i];
    }
    if (value->empty()) return "tavoli: voľba " + std::string(name) + " má prázdnu hodnotu";
    *target = std::string(*value);
  }
  if (!options.profile.empty() && !UsableProfileName(options.profile)) {
    return "tavoli: meno profilu má 1 až 32 znakov, bez medzery na začiatku a na konci, "
           "bez \" ' ; = [ ] a bez riadiacich znakov";
  }
  if (!options.profile.empty() && IsReservedProfileName(Utf8ToCp1250(options.profile))) {
    return "tavoli: " + Cp1250ToUtf8(kReservedProfileNameText);
  }
  return options;
}

std::optional<std::string> DisplayProblem() {
  const std::string platform = Env("QT_QPA_PLATFORM");
  // The platforms that need no display server.
  for (const char* headless : {"offscreen", "minimal", "vnc", "linuxfb", "eglfs", "vkkhrdisplay"}) {
    if (platform.starts_with(headless)) return std::nullopt;
  }
  const std::string x_display = Env("DISPLAY");
  const std::string wayland = Env("WAYLAND_DISPLAY");
  const bool wants_wayland = platform.starts_with("wayland");
  if (!wants_wayland && !x_display.empty()) {
#ifdef TAVOLI_HAVE_XCB
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(x_display.c_str(), &screen);
    const bool refused = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    if (refused && wayland.empty()) {
      return "tavoli: displej " + x_display + " sa nedá otvoriť";
    }
#endif
    return std::nullopt;
  }
  if (!wayland.empty()) return std::nullopt;
  return std::string(
      "tavoli: nie je k dispozícii žiadny displej (DISPLAY ani WAYLAND_DISPLAY); "
      "na termináli použite tavolictl");
}

Settings LoadStartSettings(const StartOptions& options) {
  return LoadStartingSettings(options.data_dir, options.profile);
}

}  // namespace tavoli

namespace tavoli {

bool InstallToolkitTranslation() {
  // Slovak whatever the desktop's language: the program speaks nothing else.
  static QTranslator* translator = nullptr;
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

bool SaveStartSettings(const Settings& settings, const StartOptions& options) {
  std::string file_profile;
  if (!options.profile.empty()) {
    const IniStore before = IniStore::Open(settings.ini_path);
    file_profile = before.ReadString(kUserSection, "Profile", kDefaultProfileName);
  }
  if (!SaveSettings(settings)) return false;
  if (options.profile.empty() || file_profile == settings.current_profile) return true;
  IniStore store = IniStore::Open(settings.ini_path);
  store.WriteString(kUserSection, "Profile", file_profile);
  return store.Close();
}

}  // namespace tavoli
