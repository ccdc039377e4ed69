// The emulated DOS file service on the host's disk: only regular files
// open, and they are read where the program reads, not loaded whole.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "pc/emu/machine/dos_names.h"
#include "pc/emu/machine/dos_runtime.h"
#include "pc/runtime.h"
#include "tests/support/child_process.h"
#include "tests/support/machine_fixture.h"

namespace {

class FileServiceTest : public PcTest {
 protected:
  void SetUp() override {
    PcTest::SetUp();
    char pattern[] = "/tmp/file_service_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { (void)!system(("rm -rf " + dir_).c_str()); }
  std::string dir_;
};

// A file whose every byte differs from its neighbours', so that a read from
// the wrong offset shows.
std::vector<uint8_t> Pattern(uint32_t size) {
  std::vector<uint8_t> bytes(size);
  for (uint32_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
  return bytes;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  int fd = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(fd);
}

long MaxRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

TEST_F(FileServiceTest, OnlyRegularFilesOpenAndOthersFailAtOnce) {
  ASSERT_EQ(mkfifo((dir_ + "/fifo").c_str(), 0600), 0);  // no writer: a blocking open would wait forever
  ASSERT_EQ(symlink("/dev/zero", (dir_ + "/zero").c_str()), 0);
  ASSERT_EQ(mkdir((dir_ + "/folder").c_str(), 0700), 0);
  alarm(10);  // a hang ends the test binary instead of the whole run
  for (std::string path : {dir_ + "/fifo", dir_ + "/zero", dir_ + "/folder", std::string("/dev/zero"),
                           std::string("/dev/urandom"), dir_ + "/missing"}) {
    SCOPED_TRACE(path);
    DosFile file;
    EXPECT_FALSE(FileOpen(file, ShortString(path.c_str())));
    EXPECT_FALSE(file.open);
  }
  alarm(0);
  EXPECT_EQ(pc().dos().OpenFileCount(), 0);
}

TEST_F(FileServiceTest, AFifoIsRefusedWithoutBeingOpened) {
  std::string fifo = dir_ + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::atomic<bool> writerLetGo{false};
  std::thread writer([&] {  // waits in open until some reader opens the FIFO
    int fd = open(fifo.c_str(), O_WRONLY);
    writerLetGo = true;
    if (fd >= 0) close(fd);
  });
  // The pauses let the writer reach its open and then leave it; a loaded
  // machine can only hide the fault, never invent it.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  DosFile file;
  EXPECT_FALSE(FileOpen(file, ShortString(fifo.c_str())));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(writerLetGo);
  int reader = open(fifo.c_str(), O_RDONLY);  // lets the writer go
  writer.join();
  if (reader >= 0) close(reader);
}

TEST_F(FileServiceTest, AHugeSparseFileIsReadWhereTheProgramReads) {
  const off_t size = 3LL << 30;  // 3 GB, almost all of it a hole
  std::string path = dir_ + "/huge.pcx";
  int fd = open(path.c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(pwrite(fd, "\x0A\x05\x01\x08", 4, 0), 4);
  ASSERT_EQ(pwrite(fd, "\x0C\x99", 2, size - 2), 2);
  close(fd);
  long rssBefore = MaxRssKb();
  DosFile file;
  ASSERT_TRUE(FileOpen(file, ShortString(path.c_str())));
  EXPECT_EQ(FileSize(file), static_cast<uint32_t>(size));
  uint8_t header[128];
  FileRead(file, header, sizeof header);
  EXPECT_EQ(header[0], 0x0A);
  EXPECT_EQ(header[3], 0x08);
  EXPECT_EQ(header[127], 0x00);
  FileSeek(file, static_cast<uint32_t>(size - 2));
  uint8_t tail[2];
  FileRead(file, tail, 2);
  EXPECT_EQ(tail[0], 0x0C);
  EXPECT_EQ(tail[1], 0x99);
  FileClose(file);
  EXPECT_LT(MaxRssKb() - rssBefore, 16 * 1024);
  EXPECT_EQ(pc().dos().OpenFileCount(), 0);
}

TEST_F(FileServiceTest, ReadsGiveTheFilesBytesWhereverTheyStartAndEnd) {
  const uint32_t size = 30001;
  std::vector<uint8_t> pattern = Pattern(size);
  std::string path = dir_ + "/pattern.bin";
  WriteFile(path, pattern);
  struct Read {
    int32_t seek;  // -1: read on from where the last read ended
    uint16_t count;
  } reads[] = {{0, 128},    {-1, 1},     {-1, 1},      {8190, 1},   {-1, 1},  {-1, 1},
               {8000, 400}, {-1, 20000}, {100, 0},     {16383, 2},  {5, 3},   {29990, 11},
               {0, 1},      {1, 30000},  {20000, 100}, {19990, 20}, {size, 0}};
  DosFile file;
  ASSERT_TRUE(FileOpen(file, ShortString(path.c_str())));
  uint32_t position = 0;
  for (const Read& r : reads) {
    if (r.seek >= 0) FileSeek(file, position = static_cast<uint32_t>(r.seek));
    SCOPED_TRACE(std::to_string(position) + "+" + std::to_string(r.count));
    std::vector<uint8_t> got(r.count + 1, 0xEE);
    FileRead(file, got.data(), r.count);
    EXPECT_TRUE(std::equal(got.begin(), got.begin() + r.count, pattern.begin() + position));
    EXPECT_EQ(got[r.count], 0xEE);  // nothing written past the count
    position += r.count;
  }
  FileClose(file);
}

TEST_F(FileServiceTest, ReadingPastTheEndOrIntoWhatTheFileLostIsError100) {
  std::string path = dir_ + "/pattern.bin";
  struct Case {
    const char* what;
    std::function<void(DosFile&)> act;
  } cases[] = {
      {"a read past the end",
       [](DosFile& f) {
         FileSeek(f, 29990);
         uint8_t b[11];
         FileRead(f, b, 11);
       }},
      {"a seek past the end", [](DosFile& f) { FileSeek(f, 30001); }},
      {"a read of bytes the file lost after it was opened",
       [&](DosFile& f) {
         uint8_t b[1];
         FileRead(f, b, 1);
         ASSERT_EQ(truncate(path.c_str(), 20000), 0);
         FileSeek(f, 25000);
         FileRead(f, b, 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(path, Pattern(30000));
    ChildResult r = RunInChild([&] {
      front().echoToStdout = true;
      DosFile file;
      if (!FileOpen(file, ShortString(path.c_str()))) return;
      c.act(file);
    });
    EXPECT_EQ(r.exitCode, 100);
    EXPECT_NE(r.output.find("Runtime error 100"), std::string::npos) << r.output;
  }
}

}  // namespace

namespace {
// The first byte of the file that name opens, or -1 when none opens.
int FirstByte(const std::string& name) {
  DosFile file;
  if (!FileOpen(file, ShortString(name.c_str()))) return -1;
  uint8_t byte = 0;
  FileRead(file, &byte, 1);
  FileClose(file);
  return byte;
}

// Runs body with folder as the current one, as programs run in their data folder.
void InFolder(const std::string& folder, const std::function<void()>& body) {
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir(folder.c_str()), 0);
  body();
  ASSERT_EQ(chdir(here), 0);
}
}  // namespace

// DOS names: "\" separates folders, letters match in either case (every
// letter, no other byte), and a leading "C:" is the current drive, whose
// root is the current folder. Of entries that differ only in case, the
// exact one wins, else the first in byte order, whatever the folder's order.
TEST_F(FileServiceTest, NamesAreTakenAsDosTakesThem) {
  for (const char* folder : {"/Sub", "/One", "/Two", "/Dup", "/DUP"})
    ASSERT_EQ(mkdir((dir_ + folder).c_str(), 0700), 0);
  WriteFile(dir_ + "/krajina.pcx", {1});
  WriteFile(dir_ + "/Sub/Krajina.PCX", {2});
  WriteFile(dir_ + "/Sub/same.pcx", {3});
  WriteFile(dir_ + "/Sub/SAME.PCX", {4});
  WriteFile(dir_ + "/abcdefghijklm.nop", {5});
  WriteFile(dir_ + "/QRSTUVWXYZ", {6});
  WriteFile(dir_ + "/{x}@.pcx", {7});
  for (const char* name : {"case.pcx", "Case.pcx", "CASE.PCX"})  // made in one order here,
    WriteFile(dir_ + "/One/" + name, {static_cast<uint8_t>(name[1] == 'a' ? 8 + (name[0] == 'C') : 10)});
  for (const char* name : {"CASE.PCX", "Case.pcx", "case.pcx"})  // in the other there
    WriteFile(dir_ + "/Two/" + name, {static_cast<uint8_t>(name[1] == 'a' ? 8 + (name[0] == 'C') : 10)});
  WriteFile(dir_ + "/Dup/x.pcx", {11});
  WriteFile(dir_ + "/DUP/x.pcx", {12});
  InFolder(dir_, [] {
    const std::pair<const char*, int> cases[] = {
        {"krajina.pcx", 1},
        {"KRAJINA.PCX", 1},
        {"Krajina.Pcx", 1},
        {"C:krajina.pcx", 1},
        {"c:KRAJINA.PCX", 1},
        {"C:\\krajina.pcx", 1},
        {"\\KRAJINA.PCX", 1},
        {"sub\\krajina.pcx", 2},
        {"SUB\\KRAJINA.PCX", 2},
        {"sub/krajina.pcx", 2},
        {"C:\\Sub\\k", -1},
        {"C:\\SUB\\KRAJINA.PCX", 2},
        {".\\sub\\..\\KRAJINA.PCX", 1},
        {"ABCDEFGHIJKLM.NOP", 5},
        {"qrstuvwxyz", 6},
        {"qRsTuVwXyZ", 6},
        {"{X}@.PCX", 7},
        {"[x]@.pcx", -1},  // [ and { differ by the case bit, but are no letters
        {"{x}`.pcx", -1},  // nor @ and `
        {"Sub\\same.pcx", 3},
        {"Sub\\SAME.PCX", 4},
        {"sub\\Same.pcx", 4},
        {"One\\Case.pcx", 9},
        {"Two\\Case.pcx", 9},
        {"One\\cASE.pcx", 10},
        {"Two\\cASE.pcx", 10},
        {"dup\\x.pcx", 12},  // the folders too: DUP before Dup
        {"Dup\\X.PCX", 11},
        {"A:krajina.pcx", -1},
        {"D:\\krajina.pcx", -1},
        {"krajina.pc", -1},
        {"sub\\none.pcx", -1},
        {"krajina.pcx\\", -1},
    };
    for (auto [name, first] : cases) EXPECT_EQ(FirstByte(name), first) << name;
  });
  EXPECT_EQ(FirstByte(dir_ + "/SUB/KRAJINA.PCX"), 2);  // a host path, case aside
}

// What the missing-file line names: the first part of the path that is not
// there, and the folder it was looked for in.
TEST_F(FileServiceTest, TheMissingPartIsTheFirstThatIsNotThere) {
  ASSERT_EQ(mkdir((dir_ + "/Sub").c_str(), 0700), 0);
  WriteFile(dir_ + "/Sub/here.pcx", {1});
  const struct {
    std::string path, folder, name;
    bool isFolder;
  } cases[] = {
      {"none.pcx", ".", "none.pcx", false},
      {"SUB/none.pcx", "Sub", "none.pcx", false},
      {"sub/NONE/deeper/x.pcx", "Sub", "NONE", true},
      {"none/x.pcx", ".", "none", true},
      {dir_ + "/SUB/missing/x.pcx", dir_ + "/Sub", "missing", true},
      {"/none.pcx", "/", "none.pcx", false},
      {"sub/here.pcx", "", "", false},  // nothing is missing
  };
  InFolder(dir_, [&] {
    for (const auto& c : cases) {
      emu::MissingEntry missing = emu::WhatIsMissing(c.path);
      EXPECT_EQ(missing.folder, c.folder) << c.path;
      EXPECT_EQ(missing.name, c.name) << c.path;
      EXPECT_EQ(missing.isFolder, c.isFolder) << c.path;
    }
  });
}

// An installed program's data folder serves a bare name that the start
// folder lacks; the start folder's file, or any path with a folder, is the
// start folder's alone.
TEST_F(FileServiceTest, TheDataFolderServesBareNamesTheStartFolderLacks) {
  std::string data = dir_ + "/share", start = dir_ + "/start";
  ASSERT_EQ(mkdir(data.c_str(), 0700), 0);
  ASSERT_EQ(mkdir(start.c_str(), 0700), 0);
  ASSERT_EQ(mkdir((data + "/pics").c_str(), 0700), 0);
  WriteFile(data + "/Font.pcx", {1});
  WriteFile(data + "/both.pcx", {2});
  WriteFile(start + "/BOTH.PCX", {3});
  WriteFile(data + "/pics/x.pcx", {4});
  Start(Settings([&](emu::MachineConfig& m) { m.dataFolder = data; }));
  InFolder(start, [] {
    const std::pair<const char*, int> cases[] = {
        {"FONT.PCX", 1}, {"both.pcx", 3}, {"pics\\x.pcx", -1}, {"..\\share\\font.pcx", 1}, {"none.pcx", -1}};
    for (auto [name, first] : cases) EXPECT_EQ(FirstByte(name), first) << name;
  });
}

// Given files as disk files are named, the exact name first, else the
// first in byte order.
TEST_F(FileServiceTest, GivenFilesAreNamedAsOnDiskToo) {
  pc().dos().GiveFile("given.pcx", {7});
  pc().dos().GiveFile("twice.pcx", {1});
  pc().dos().GiveFile("Twice.pcx", {2});
  pc().dos().GiveFile("TWICE.PCX", {3});
  const std::pair<const char*, int> cases[] = {
      {"given.pcx", 7},    {"GIVEN.PCX", 7}, {"C:given.pcx", 7}, {"C:\\Given.Pcx", 7}, {"\\GIVEN.PCX", 7},
      {"A:given.pcx", -1}, {"twice.pcx", 1}, {"Twice.pcx", 2},   {"TWICE.PCX", 3},     {"tWICE.pcx", 3},
  };
  for (auto [name, first] : cases) EXPECT_EQ(FirstByte(name), first) << name;
}

// A given file is its machine's: the next machine starts with none.
TEST_F(FileServiceTest, AGivenFileIsGoneWithItsMachine) {
  InFolder(dir_, [this] {
    pc().dos().GiveFile("given.pcx", {7});
    ASSERT_EQ(FirstByte("given.pcx"), 7);
    Start(emu::MachineConfig{});
    EXPECT_EQ(FirstByte("given.pcx"), -1);
  });
}
