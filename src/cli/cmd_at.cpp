// tavolictl at LINE...: raw AT commands, each reply printed as the phone sent it.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_session.h"
#include "cli/commands.h"
#include "texts/cp1250.h"

namespace tavoli::cli {
namespace {

// The reply with every CR LF as LF, the way a terminal and a script want lines.
std::string CrLfAsLf(std::string_view reply) {
  std::string out;
  out.reserve(reply.size());
  for (std::size_t i = 0; i < reply.size(); ++i) {
    if (reply[i] == '\r' && i + 1 < reply.size() && reply[i + 1] == '\n') continue;
    out.push_back(reply[i]);
  }
  return out;
}

int RunAt(const GlobalOptions& options, const std::vector<std::string>& lines) {
  CliSession session(options);
  if (!session.Connect()) return kExitFailed;
  AppContext& context = session.context();
  // Every line counts: a script must not take a refused line for done because a later one
  // succeeded.
  bool all_ok = true;
  for (const std::string& line : lines) {
    context.link.Execute(options.raw_cp1250 ? line : Utf8ToCp1250(line));
    all_ok = context.link.LastOk() && all_ok;
    const std::string reply = session.ui().ForTerminal(CrLfAsLf(context.link.Store()));
    std::fwrite(reply.data(), 1, reply.size(), stdout);
    std::fflush(stdout);
    // The device went away: nothing more can be sent, and the user has been told.
    if (!context.connection.Connected()) return kExitFailed;
  }
  return all_ok ? kExitOk : kExitFailed;
}

}  // namespace

void RegisterAtCommands(CLI::App& app, Frame& frame) {
  auto* at =
      app.add_subcommand("at", "pripojí sa a vykoná príkazové riadky AT, každú odpoveď vypíše");
  auto lines = std::make_shared<std::vector<std::string>>();
  at->add_option("LINE", *lines, "príkazové riadky, napr. AT+CGMI AT+CSQ")->required();
  at->callback(
      [&frame, lines] { frame.action = [&frame, lines] { return RunAt(frame.options, *lines); }; });
}

}  // namespace tavoli::cli
