// A save that cannot be written: false, an error line with the path and the system's reason, the
// old bytes untouched, no temporary file left, and the record in memory as it was. Tests run as
// root, so each case makes the write fail for real instead of relying on permission bits.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "game/save/GameSave.h"
#include "tests/game/save/SaveTestSupport.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

// A record whose file is a few kilobytes, larger than the limits the cases set.
GameSaveData BigProgress() {
  GameSaveData d = Progress();
  for (int i = 0; i < 200; ++i)
    d.occuredEvents.push_back("5f0c2a3e-0000-4000-8000-" + std::to_string(100000000000 + i));
  return d;
}

class SaveFailureTest : public ::testing::Test {
 protected:
  // Saves `record` at `file` expecting the write to fail with `reason`; `guarded` is a file whose
  // bytes must survive, and `folder` the folder that must hold no new entry afterwards.
  void ExpectRefused(const std::string& file, const std::string& reason, const std::string& guarded,
                     const std::string& folder) {
    GameSave save;
    ConfigureDesignerAsset(save, file);
    save.CurrentValue() = BigProgress();
    const std::string before = ReadBytes(guarded);
    std::vector<std::string> entriesBefore;
    if (std::filesystem::is_directory(folder))
      for (const auto& e : std::filesystem::directory_iterator(folder))
        entriesBefore.push_back(e.path().string());

    LogCapture log;
    EXPECT_FALSE(save.Save());
    EXPECT_TRUE(log.Contains(LogLevel::Error, file)) << "the line names the save file";
    EXPECT_TRUE(log.Contains(LogLevel::Error, reason)) << "the line gives the system's reason: " << reason;
    EXPECT_EQ(ReadBytes(guarded), before) << "the old bytes are untouched";
    EXPECT_EQ(*save.CurrentValue(), BigProgress()) << "the record in memory is unchanged";
    std::vector<std::string> entriesAfter;
    if (std::filesystem::is_directory(folder))
      for (const auto& e : std::filesystem::directory_iterator(folder))
        entriesAfter.push_back(e.path().string());
    std::sort(entriesBefore.begin(), entriesBefore.end());
    std::sort(entriesAfter.begin(), entriesAfter.end());
    EXPECT_EQ(entriesAfter, entriesBefore) << "no temporary or partial file is left behind";
  }

  // A good save of the progress record at `file`, the "last good save" a failure must keep.
  static void WriteGoodSave(const std::string& file) {
    GameSave save;
    ConfigureDesignerAsset(save, file);
    save.CurrentValue() = Progress();
    ASSERT_TRUE(save.Save());
  }

  PlatformTempDir dir;
};

// Paths that cannot hold a file. The folder of each case must end with no new entry, so a missing
// folder is not created and a folder in the save's place stays as it was.
TEST_F(SaveFailureTest, PathsThatCannotHoldTheSave) {
  struct Case {
    const char* name;
    const char* file;         // the save's path below the test folder
    const char* regularFile;  // made first, with bytes that must survive ("" for none)
    const char* folder;       // made first ("" for none)
    int reason;
  };
  const Case cases[] = {
      {"missing folder", "no-such-folder/GameSave.json", "", "", ENOENT},
      {"folder that is a regular file", "saves/GameSave.json", "saves", "", ENOTDIR},
      {"save that is a folder", "GameSave.json", "", "GameSave.json", EISDIR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlatformTempDir folder;
    if (*c.regularFile) WriteBytes(folder / c.regularFile, "these bytes belong to another file\n");
    if (*c.folder) std::filesystem::create_directory(folder / c.folder);
    const std::string guarded = folder / (*c.regularFile ? c.regularFile : "absent");
    ExpectRefused(folder / c.file, std::strerror(c.reason), guarded, folder.Path());
    if (*c.folder) {
      EXPECT_TRUE(std::filesystem::is_directory(folder / c.folder));
    }
  }
}

// A full disk: a small tmpfs in a private mount namespace, filled up after the good save.
TEST_F(SaveFailureTest, FullDiskKeepsTheLastGoodSave) {
  if (::unshare(CLONE_NEWNS) != 0)
    GTEST_SKIP() << "cannot make a private mount namespace here (" << std::strerror(errno) << ")";
  // Keep the mount out of every other namespace.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    GTEST_SKIP() << "cannot make mounts private here (" << std::strerror(errno) << ")";
  const std::string disk = dir / "disk";
  std::filesystem::create_directory(disk);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "mounting a tmpfs is not allowed here (" << std::strerror(errno) << ")";
  struct Unmount {
    std::string path;
    ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
  } unmount{disk};

  const std::string file = disk + "/GameSave.json";
  WriteGoodSave(file);
  {
    std::ofstream filler(disk + "/filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
    }
  }
  ExpectRefused(file, std::strerror(ENOSPC), file, disk);

  GameSave reader;
  ConfigureDesignerAsset(reader, file);
  reader.Load();
  EXPECT_EQ(*reader.CurrentValue(), Progress()) << "the last good save still loads";
}

// The same fault where mounting is not possible: a file-size limit below the new file's size.
TEST_F(SaveFailureTest, FileSizeLimitKeepsTheLastGoodSave) {
  const std::string file = dir / "GameSave.json";
  WriteGoodSave(file);

  // Restores the limit and the signal whatever the outcome.
  struct Limit {
    rlimit old{};
    void (*handler)(int) = SIG_DFL;
    ~Limit() {
      ::setrlimit(RLIMIT_FSIZE, &old);
      std::signal(SIGXFSZ, handler);
    }
  } limit;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit.old), 0);
  limit.handler = std::signal(SIGXFSZ, SIG_IGN);  // write() then fails with EFBIG instead of a kill
  rlimit small = limit.old;
  small.rlim_cur = 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  ExpectRefused(file, std::strerror(EFBIG), file, dir.Path());
}

}  // namespace
