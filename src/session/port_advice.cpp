#include "session/port_advice.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "link/port_error.h"
#include "texts/cp1250.h"

namespace tavoli {

std::optional<std::string> PortSetupAdvice(int open_result, std::string_view device,
                                           AdviceFor program) {
  const std::string path = Utf8ToCp1250(device);
  std::string reason;
  std::string fix;
  switch (open_result) {
    case kPortUnavailable:
      reason = std::string(
          "Zariadenie neexistuje: kábel alebo adaptér nie je pripojený, "
          "alebo port vedie na iné zariadenie."_cp);
      fix = std::string(
          "Pripojte kábel (adaptér USB sa zvyčajne ohlási ako /dev/ttyUSB0 alebo "
          "/dev/ttyACM0; príkaz \"ls /dev/ttyUSB* /dev/ttyACM*\" ho ukáže)."_cp);
      break;
    case kPortInvalidDevice:
      reason = std::string("Zariadenie nie je sériový port."_cp);
      fix = std::string("Vyberte sériový port telefónu."_cp);
      break;
    case kPortAccessDenied:
      reason = std::string("Nemáte právo zariadenie čítať a zapisovať."_cp);
      fix = std::string(
          "Pridajte sa do skupiny dialout (sudo adduser $USER dialout) a prihláste sa "
          "znova."_cp);
      break;
    default:
      return std::nullopt;
  }
  const std::string other =
      program == AdviceFor::kWindow
          ? std::string(
                "Iný port vyberiete v ponuke Nastavenia > Komunikácie, "
                "alebo pre jedno spustenie: tavoli --device /dev/ttyUSB0."_cp)
          : std::string(
                "Iné zariadenie zvolíte voľbou --device (tavolictl --device /dev/ttyUSB0 "
                "info), trvalo príkazom tavolictl settings set Port."_cp);
  return std::string("Telefón sa nepodarilo pripojiť na "_cp) + path + ".\n\n" + reason + "\n\n" +
         fix + "\n\n" + other;
}

std::vector<PortHolder> FindPortHolders(std::string_view device, const std::string& proc,
                                        int own_pid) {
  std::vector<PortHolder> holders;
  struct stat wanted {};
  if (::stat(std::string(device).c_str(), &wanted) != 0) return holders;
  const bool is_node = S_ISCHR(wanted.st_mode) || S_ISBLK(wanted.st_mode);
  if (own_pid < 0) own_pid = static_cast<int>(::getpid());
  DIR* processes = ::opendir(proc.c_str());
  if (processes == nullptr) return holders;
  while (const dirent* process = ::readdir(processes)) {
    const std::string_view pid_text = process->d_name;
    if (pid_text.empty() || pid_text.find_first_not_of("0123456789") != std::string_view::npos) {
      continue;
    }
    const int pid = std::atoi(process->d_name);
    if (pid == own_pid) continue;
    const std::string fd_dir = proc + "/" + std::string(pid_text) + "/fd";
    DIR* fds = ::opendir(fd_dir.c_str());
    if (fds == nullptr) continue;  // another user's process, or gone meanwhile
    bool holds = false;
    while (const dirent* fd = ::readdir(fds)) {
      if (fd->d_name[0] == '.') continue;
      struct stat open_file {};
      if (::stat((fd_dir + "/" + fd->d_name).c_str(), &open_file) != 0) continue;
      holds = is_node ? (open_file.st_mode & S_IFMT) == (wanted.st_mode & S_IFMT) &&
                            open_file.st_rdev == wanted.st_rdev
                      : open_file.st_dev == wanted.st_dev && open_file.st_ino == wanted.st_ino;
      if (holds) break;
    }
    ::closedir(fds);
    if (!holds) continue;
    PortHolder holder{pid, {}};
    std::ifstream comm(proc + "/" + std::string(pid_text) + "/comm");
    std::getline(comm, holder.name);
    holders.push_back(std::move(holder));
  }
  ::closedir(processes);
  std::sort(holders.begin(), holders.end(),
            [](const PortHolder& a, const PortHolder& b) { return a.pid < b.pid; });
  return holders;
}

std::string PortBusyAdvice(std::string_view device, const std::vector<PortHolder>& holders) {
  std::string text =
      std::string("Zariadenie "_cp) + Utf8ToCp1250(device) + std::string(" používa iný program"_cp);
  for (std::size_t i = 0; i < holders.size(); ++i) {
    text += i == 0 ? ": " : ", ";
    text += Utf8ToCp1250(holders[i].name.empty() ? "?" : holders[i].name) + " (PID " +
            std::to_string(holders[i].pid) + ")";
  }
  return text + ".";
}

}  // namespace tavoli
