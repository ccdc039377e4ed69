// Runs a built program (host or DOS) headless in a folder of its own and
// collects its transcript, stderr, exit status and snapshots.
#include "tests/support/program_runner.h"

#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "pc/emu/frontend/snapshot.h"
#include "tests/support/file_text.h"

namespace {
// A PNG file whose header says 640 x 480, 8-bit RGB.
bool IsScreenPng(const std::string& path) {
  std::string bytes = FileText(path).substr(0, 26);
  const std::string signature = "\x89PNG\r\n\x1a\n";
  if (bytes.size() < 26 || bytes.compare(0, 8, signature) != 0 || bytes.compare(12, 4, "IHDR") != 0)
    return false;
  auto word = [&](int at) {
    return (static_cast<uint8_t>(bytes[at]) << 24) | (static_cast<uint8_t>(bytes[at + 1]) << 16) |
           (static_cast<uint8_t>(bytes[at + 2]) << 8) | static_cast<uint8_t>(bytes[at + 3]);
  };
  return word(16) == 640 && word(20) == 480 && bytes[24] == 8 && bytes[25] == 2;
}
// A program's 8.3 name, from programs.txt.
std::string DosName(const std::string& program) {
  std::string command = std::string(DATA_DIR) + "/../tools/programs.sh dos " + program;
  std::string name;
  if (FILE* list = popen(command.c_str(), "r")) {
    for (int c; (c = std::fgetc(list)) != EOF && c != '\n';) name += static_cast<char>(c);
    pclose(list);
  }
  return name;
}
}  // namespace

bool WholeScreenPng(const std::string& path) {
  const std::string end("IEND\xae\x42\x60\x82", 8);
  std::string bytes = FileText(path);
  std::vector<uint16_t> pixels;
  int width = 0, height = 0;
  return bytes.size() > end.size() && bytes.compare(bytes.size() - end.size(), end.size(), end) == 0 &&
         emu::ReadPng(path, pixels, width, height) && width == 640 && height == 480;
}

std::vector<std::string> NotWholePngs(const std::string& folder) {
  std::vector<std::string> bad;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != ".." && !WholeScreenPng(folder + "/" + name)) bad.push_back(name);
    }
    closedir(dir);
  }
  return bad;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream s(text);
  std::string line;
  while (std::getline(s, line)) lines.push_back(line);
  return lines;
}

ProgramRun RunProgram(const std::string& program, const std::string& script, const RunOptions& options) {
  ProgramRun run;
  char pattern[] = "/tmp/pcrun.XXXXXX";
  const std::string folder = mkdtemp(pattern);  // the run's own: script, output, snapshots
  std::string scriptPath = folder + "/script.txt";
  std::ofstream(scriptPath) << script;
  std::string snapDir = folder + "/snapshots";
  if (options.snapshots) std::system(("mkdir -p " + snapDir).c_str());
  const std::string dosName = options.dos ? DosName(program) : "";
  std::fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(options.cwd.empty() ? DATA_DIR : options.cwd.c_str()) != 0) std::_Exit(120);
    for (const char* name : {"PC_XMS", "PC_XMS_KB", "PC_XMS_VERSION", "PC_XMS_REVISION", "PC_XMS_HMA",
                             "PC_VESA", "PC_VESA_GRANULARITY", "PC_VESA_READ_ONLY", "PC_VESA_LINE_BYTES",
                             "PC_MOUSE", "PC_SNAPSHOTS", "PC_LAST_SCREEN"})
      unsetenv(name);
    setenv("PC_SCRIPT", scriptPath.c_str(), 1);
    if (!options.dos) setenv("PC_LAST_SCREEN", (folder + "/last.png").c_str(), 1);  // DOSBox has none
    if (options.snapshots) setenv("PC_SNAPSHOTS", snapDir.c_str(), 1);
    for (const std::string& e : options.env) putenv(const_cast<char*>(e.c_str()));
    if (!freopen((folder + "/out.txt").c_str(), "w", stdout)) std::_Exit(121);
    if (!freopen((folder + "/err.txt").c_str(), "w", stderr)) std::_Exit(122);
    if (options.dos) {
      if (!options.cwd.empty()) setenv("DOS_DATA", options.cwd.c_str(), 1);
      std::string runner = std::string(DATA_DIR) + "/../tools/dos/run_dos.sh";
      execl(runner.c_str(), runner.c_str(), dosName.c_str(), static_cast<char*>(nullptr));
    }
    std::string path = std::string(PROGRAM_DIR) + "/" + program;
    execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
    std::_Exit(123);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = FileText(folder + "/out.txt");
  run.err = FileText(folder + "/err.txt");
  Snapshot& last = run.lastScreen;
  if (!emu::ReadPng(folder + "/last.png", last.pixels, last.width, last.height)) last = Snapshot{};
  if (DIR* dir = opendir(snapDir.c_str())) {
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name.size() != 8 || name.substr(4) != ".png") continue;
      int number = std::atoi(name.substr(0, 4).c_str());
      if ((number - 1) % options.decodeEvery != 0) {
        if (IsScreenPng(snapDir + "/" + name)) ++run.snapshotCount;
        continue;
      }
      Snapshot snap;
      if (emu::ReadPng(snapDir + "/" + name, snap.pixels, snap.width, snap.height) && snap.width == 640 &&
          snap.height == 480) {
        run.snapshots[number] = std::move(snap);
        ++run.snapshotCount;
      }
    }
    closedir(dir);
  }
  std::filesystem::remove_all(folder);
  return run;
}
