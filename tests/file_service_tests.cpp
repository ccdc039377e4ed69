// The emulated DOS file service on the host's disk: only regular files
// open, and they are read where the program reads, not loaded whole.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "pc/dos.h"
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
  EXPECT_EQ(emu::OpenFileCount(), 0);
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
  EXPECT_EQ(emu::OpenFileCount(), 0);
}

}  // namespace
