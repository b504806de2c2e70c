// The layers of the program, checked on the sources themselves: every #include of every
// file under src/ points down the layers or stays in its own.
//   texts <- link <- services <- data <- session <- app <- dialogs;  cli and gateway on
//   session, cli also on gateway (tavolictl smsd);
//   sim uses nothing of the program; nothing below app includes Qt; app includes dialogs
//   only in src/app/main.cpp, where the program is put together.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace tavoli {
namespace {

namespace fs = std::filesystem;

const std::map<std::string, int>& LayerRanks() {
  static const std::map<std::string, int> ranks = {
      {"texts", 0},   {"link", 1}, {"services", 2}, {"data", 3},
      {"session", 4}, {"app", 5},  {"dialogs", 6},
  };
  return ranks;
}

bool IsQtHeader(const std::string& header) {
  // <QWidget>, <QtCore/QString>: Qt's headers start with Q; the standard's never do.
  return !header.empty() && header[0] == 'Q';
}

// Returns why the include of `header` (as written between the quotes or brackets) by the
// file in folder `from` of src/ (`file` its name there) breaks the layers, or nothing.
std::optional<std::string> Violation(const std::string& from, const std::string& file,
                                     const std::string& header, bool angle) {
  const auto& ranks = LayerRanks();
  const auto from_rank = ranks.find(from);
  const bool below_app = from == "cli" || from == "gateway" || from == "sim" ||
                         (from_rank != ranks.end() && from_rank->second < ranks.at("app"));
  if (angle) {
    if (below_app && IsQtHeader(header)) return "Qt below the desktop program";
    return std::nullopt;
  }
  const std::size_t slash = header.find('/');
  const std::string to = slash == std::string::npos ? "" : header.substr(0, slash);
  if (from == "sim") {
    if (to != "sim") return "the simulated phone uses nothing of the program";
    return std::nullopt;
  }
  // tavolictl sim serves the simulated phone: the command line is its other entry.
  if (to == "sim" && from != "cli") return "only the simulated phone and tavolictl include sim";
  const auto to_rank = ranks.find(to);
  if (to == from || to.empty()) return std::nullopt;
  if (to_rank == ranks.end()) {
    if (to == "cli") return "nothing builds on the command-line front end";
    if (to == "gateway" && from != "cli") return "only tavolictl builds on the gateway";
    return std::nullopt;  // a folder outside the layers (generated, third-party)
  }
  if (from == "gateway") {
    if (to_rank->second > ranks.at("session")) return "the gateway stands on session";
    return std::nullopt;
  }
  if (from == "cli") {
    if (to_rank->second > ranks.at("session")) return "cli stands on session, not on the window";
    return std::nullopt;
  }
  if (from_rank == ranks.end()) return std::nullopt;
  if (from == "app" && to == "dialogs" && file == "main.cpp") return std::nullopt;
  if (to_rank->second > from_rank->second) return "points up the layers";
  return std::nullopt;
}

TEST(IncludeLayers, TheRuleItselfCatchesWhatPointsUp) {
  struct Case {
    const char* name;
    std::string from;
    std::string file;
    std::string header;
    bool angle;
    bool broken;
  };
  const Case cases[] = {
      {"link on texts", "link", "phone_link.cpp", "texts/cp1250.h", false, false},
      {"link on session", "link", "connection.cpp", "session/app_context.h", false, true},
      {"data on services", "data", "local_list.cpp", "services/phonebook_list.h", false, false},
      {"services on data", "services", "x.cpp", "data/settings.h", false, true},
      {"a subfolder is its layer", "services", "sms_list.cpp", "data/contacts/contact_list.h",
       false, true},
      {"data on a services subfolder", "data", "local_list.cpp",
       "services/phonebook/phonebook_list.h", false, false},
      {"session on app", "session", "x.cpp", "app/qt_text.h", false, true},
      {"app on session", "app", "list_view.cpp", "session/app_context.h", false, false},
      {"app on dialogs", "app", "main_window.cpp", "dialogs/item_commands.h", false, true},
      {"main.cpp on dialogs", "app", "main.cpp", "dialogs/item_commands.h", false, false},
      {"dialogs on app", "dialogs", "x.cpp", "app/window_services.h", false, false},
      {"cli on session", "cli", "cmd_at.cpp", "session/app_context.h", false, false},
      {"cli on app", "cli", "main.cpp", "app/qt_text.h", false, true},
      {"session on cli", "session", "x.cpp", "cli/commands.h", false, true},
      {"sim on texts", "sim", "phone.cpp", "texts/cp1250.h", false, true},
      {"sim on itself", "sim", "phone.cpp", "sim/phone_state.h", false, false},
      {"link on sim", "link", "x.cpp", "sim/phone.h", false, true},
      {"tavolictl sim", "cli", "cmd_sim.cpp", "sim/phone_sim_main.h", false, false},
      {"gateway on session", "gateway", "sms_gateway.cpp", "services/sms_sending.h", false, false},
      {"gateway on app", "gateway", "x.cpp", "app/qt_text.h", false, true},
      {"tavolictl smsd", "cli", "cmd_smsd.cpp", "gateway/gateway_store.h", false, false},
      {"session on gateway", "session", "x.cpp", "gateway/gateway_store.h", false, true},
      {"gateway on sim", "gateway", "x.cpp", "sim/phone.h", false, true},
      {"Qt in gateway", "gateway", "x.cpp", "QString", true, true},
      {"Qt in session", "session", "x.cpp", "QString", true, true},
      {"Qt in cli", "cli", "x.cpp", "QtCore/qstring.h", true, true},
      {"Qt in app", "app", "x.cpp", "QWidget", true, false},
      {"the standard library", "link", "x.cpp", "string_view", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Violation(c.from, c.file, c.header, c.angle).has_value(), c.broken);
  }
}

TEST(IncludeLayers, NoIncludeUnderSrcPointsUp) {
  const fs::path src = fs::path(TAVOLI_SOURCE_DIR) / "src";
  ASSERT_TRUE(fs::is_directory(src));
  const std::regex include_line(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<std::string> broken;
  int files = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    ++files;
    const fs::path relative = fs::relative(entry.path(), src);
    const std::string from = relative.begin()->string();
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::smatch m;
      if (!std::regex_search(line, m, include_line)) continue;
      if (const auto why = Violation(from, relative.filename().string(), m[2], m[1] == "<")) {
        broken.push_back(relative.string() + ":" + std::to_string(number) + " includes " +
                         m[2].str() + ": " + *why);
      }
    }
  }
  EXPECT_GT(files, 100);
  std::string report;
  for (const std::string& b : broken) report += b + "\n";
  EXPECT_TRUE(broken.empty()) << report;
}

}  // namespace
}  // namespace tavoli
