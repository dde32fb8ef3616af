// The advisory lock that keeps a second program off a folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/platform/FolderLock.h"
#include "tests/support/PlatformTempDir.h"

using engine::FolderLock;

// Takes a lock on a named file in a temporary folder and checks the state and the detail text it
// reports. Held means this object has it, InUse that another holder does, and Unavailable that the
// name cannot serve as a lock file. A lock lasts as long as its object, so scopes and reset()
// steer the sequence.
TEST(PlatformFolderLock, OneHolderAtATimeAndTheLockGoesWithItsHolder) {
  PlatformTempDir dir;
  // The optional lets the test end this lock at a chosen point, before the next one is tried.
  std::optional<FolderLock> first(std::in_place, dir.Path(), ".lock");
  ASSERT_EQ(first->GetState(), FolderLock::State::Held) << first->Detail();
  {
    // flock locks belong to the open file, so a second lock in this process conflicts too.
    const FolderLock second(dir.Path(), ".lock");
    EXPECT_EQ(second.GetState(), FolderLock::State::InUse);
    EXPECT_EQ(second.Detail(), "process " + std::to_string(::getpid())) << "names the holder";
  }
  first.reset();
  const FolderLock next(dir.Path(), ".lock");
  EXPECT_EQ(next.GetState(), FolderLock::State::Held) << next.Detail();
}

TEST(PlatformFolderLock, ALinkOrAnythingButAFileIsNotTakenForTheLockFile) {
  PlatformTempDir dir;
  { std::ofstream(dir / "target") << "keep"; }
  std::filesystem::create_symlink(dir / "target", dir / "link");
  std::filesystem::create_directory(dir / "folder");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  for (const char* name : {"link", "folder", "fifo"}) {
    const FolderLock lock(dir.Path(), name);
    EXPECT_EQ(lock.GetState(), FolderLock::State::Unavailable) << name;
    // The detail must name the refused path, so the user can tell what is in the way.
    EXPECT_NE(lock.Detail().find(dir / name), std::string::npos) << lock.Detail();
  }
  std::ifstream in(dir / "target");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep")
      << "nothing written through the link";
}
