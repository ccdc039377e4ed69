// The files a headless run writes for its user (snapshots, the last
// screen): never through a name in use that is not an earlier file, never
// half written, and a full disk is a failed run with its one line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "tests/support/file_text.h"
#include "tests/support/launched_program.h"
#include "tests/support/program_runner.h"

namespace {

const char FourKeys[] = "key a\nkey b\nkey c\nkey d\n";  // colortest's four pictures

class UserFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/user_files_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    std::ofstream(folder_ + "/script.txt") << FourKeys;
    ASSERT_EQ(mkdir(Snapshots().c_str(), 0755), 0);
  }
  void TearDown() override { (void)!std::system(("rm -rf " + folder_).c_str()); }
  std::string Snapshots() const { return folder_ + "/snap"; }
  std::string Script() const { return folder_ + "/script.txt"; }
  std::string folder_;
};

TEST_F(UserFiles, ASymlinkInTheWayIsLeftAsItIsAndNothingIsWrittenThroughIt) {
  struct Case {
    const char* setting;
    std::string link;  // where the run would write
    const char* what;
  };
  std::string lastScreen = folder_ + "/last.png";
  for (const Case& c : {Case{"PC_SNAPSHOTS=", Snapshots() + "/0001.png", "snapshot"},
                        Case{"PC_LAST_SCREEN=", lastScreen, "the last screen"}}) {
    SCOPED_TRACE(c.what);
    std::string precious = folder_ + "/precious.txt";
    std::ofstream(precious) << "precious\n";
    ASSERT_EQ(symlink(precious.c_str(), c.link.c_str()), 0);
    std::string target = std::string(c.setting) == "PC_SNAPSHOTS=" ? Snapshots() : lastScreen;
    LaunchedProgram program("colortest",
                            LaunchedProgram::Options{{"PC_SCRIPT=" + Script(), c.setting + target}});
    EXPECT_EQ(program.Wait(), 4);
    EXPECT_EQ(program.Err(), "pc: cannot write " + std::string(c.what) + " " + c.link +
                                 ": the name is in use, not by a regular file; it stays as it is\n");
    EXPECT_EQ(FileText(precious), "precious\n");
    struct stat about;
    EXPECT_TRUE(lstat(c.link.c_str(), &about) == 0 && S_ISLNK(about.st_mode));
    unlink(c.link.c_str());
    EXPECT_EQ(NotWholePngs(Snapshots()), std::vector<std::string>{});  // no temporary left either
  }
}

TEST_F(UserFiles, ARunAgainReplacesItsEarlierSnapshotsWhole) {
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    LaunchedProgram program(
        "colortest", LaunchedProgram::Options{{"PC_SCRIPT=" + Script(), "PC_SNAPSHOTS=" + Snapshots()}});
    EXPECT_EQ(program.Wait(), 0) << program.Err();
    EXPECT_EQ(NotWholePngs(Snapshots()), std::vector<std::string>{});
    for (const char* name : {"0001.png", "0002.png", "0003.png", "0004.png"})
      EXPECT_TRUE(WholeScreenPng(Snapshots() + "/" + name)) << name;
  }
}

// A 64 KB file system of its own (a mount namespace of the test's user),
// which fills up after a snapshot or two.
TEST_F(UserFiles, AFullDiskLeavesNoPartOfAFileAndEndsWithStatus4AndItsLineAlone) {
  if (std::system("unshare -rm true >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "no mount namespace for a small file system (unshare -rm)";
  std::string kept = folder_ + "/kept";
  std::string run = "cd " DATA_DIR " && PC_SCRIPT=" + Script() + " PC_SNAPSHOTS=" + Snapshots() + " " +
                    PROGRAM_DIR + "/colortest > " + folder_ + "/out.txt 2> " + folder_ +
                    "/err.txt; echo $? > " + folder_ + "/status.txt";
  (void)!std::system(("unshare -rm sh -c 'mount -t tmpfs -o size=64k none " + Snapshots() + " && " + run +
                      "; mkdir " + kept + " && cp -a " + Snapshots() + "/. " + kept + "'")
                         .c_str());
  EXPECT_EQ(FileText(folder_ + "/status.txt"), "4\n");
  std::vector<std::string> err = Lines(FileText(folder_ + "/err.txt"));
  ASSERT_EQ(err.size(), 1u) << FileText(folder_ + "/err.txt");
  EXPECT_EQ(err[0].rfind("pc: cannot write snapshot " + Snapshots() + "/000", 0), 0u) << err[0];
  EXPECT_NE(err[0].find(".png: No space left on device"), std::string::npos) << err[0];
  EXPECT_EQ(NotWholePngs(kept), std::vector<std::string>{});
}

}  // namespace
