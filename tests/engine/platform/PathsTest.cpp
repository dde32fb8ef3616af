// Folder discovery and the path-join rule.
#include "engine/platform/Paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/Log.h"
#include "tests/support/PlatformTempDir.h"

using engine::Paths;

namespace {
bool IsDir(const std::string& p) { return std::filesystem::is_directory(p); }
}  // namespace

TEST(PlatformPaths, JoinTable) {
  struct Case {
    const char* a;
    const char* b;
    const char* joined;
  };
  const Case cases[] = {
      {"/home/u/.local/share/nozzle", "save.json", "/home/u/.local/share/nozzle/save.json"},
      {"root/", "save.json", "root/save.json"},
      {"root", "sub/save.json", "root/sub/save.json"},
      {"/", "save.json", "/save.json"},
      {"", "save.json", "save.json"},
      {"root", "/abs/save.json", "/abs/save.json"},
      {"", "/abs/save.json", "/abs/save.json"},
      {"root", "", "root/"},
      {"", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Paths::Join(c.a, c.b), c.joined) << c.a << " + " << c.b;
}

TEST(PlatformPaths, PersistentFolderDefaultsToXdgDataAndHonoursOverride) {
  PlatformTempDir dir;
  setenv("HOME", dir.Path().c_str(), 1);
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(Paths::PersistentDataPath(), dir / ".local/share/nozzle");
  EXPECT_TRUE(IsDir(dir / ".local/share/nozzle"));

  // --data-dir: a nested folder is made on first use, not before.
  Paths::SetPersistentDataPath(dir / "custom/deeper");
  EXPECT_FALSE(IsDir(dir / "custom"));
  EXPECT_EQ(Paths::PersistentDataPath(), dir / "custom/deeper");
  EXPECT_TRUE(IsDir(dir / "custom/deeper"));

  // A relative folder is fixed against the working folder when it is set.
  ASSERT_EQ(chdir(dir.Path().c_str()), 0);
  Paths::SetPersistentDataPath("rel/");
  ASSERT_EQ(chdir("/"), 0);
  EXPECT_EQ(Paths::PersistentDataPath(), dir / "rel");
  EXPECT_TRUE(IsDir(dir / "rel"));

  Paths::SetPersistentDataPath("");
  EXPECT_EQ(Paths::PersistentDataPath(), dir / ".local/share/nozzle");
}

TEST(PlatformPaths, CacheFolderFollowsXdgRules) {
  PlatformTempDir dir;
  setenv("HOME", dir.Path().c_str(), 1);
  struct Case {
    const char* xdgCache;  // null: unset
    std::string expected;
  };
  const Case cases[] = {
      {nullptr, dir / ".cache/nozzle"},
      {"relative/is/ignored", dir / ".cache/nozzle"},
      {"", dir / ".cache/nozzle"},
  };
  for (const auto& c : cases) {
    if (c.xdgCache)
      setenv("XDG_CACHE_HOME", c.xdgCache, 1);
    else
      unsetenv("XDG_CACHE_HOME");
    Paths::SetTemporaryCachePath("");
    EXPECT_EQ(Paths::TemporaryCachePath(), c.expected) << (c.xdgCache ? c.xdgCache : "(unset)");
  }
  const std::string xdg = dir / "xdg-cache";
  setenv("XDG_CACHE_HOME", xdg.c_str(), 1);
  Paths::SetTemporaryCachePath("");
  EXPECT_EQ(Paths::TemporaryCachePath(), dir / "xdg-cache/nozzle");
  EXPECT_TRUE(IsDir(dir / "xdg-cache/nozzle"));
}

TEST(PlatformPaths, AssetsFolderFromEnvironmentThenSourceTree) {
  PlatformTempDir dir;
  const std::string source = std::filesystem::path(NOZZLE_SOURCE_ASSETS).lexically_normal().string();

  setenv("NOZZLE_ASSETS", dir.Path().c_str(), 1);
  EXPECT_EQ(Paths::FindAssetsFolder(), dir.Path());

  // A wrong variable is reported and the search goes on; the test binary has no assets beside it.
  engine::LogCapture log;
  const std::string missing = dir / "missing";
  setenv("NOZZLE_ASSETS", missing.c_str(), 1);
  EXPECT_EQ(Paths::FindAssetsFolder(), source);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "NOZZLE_ASSETS is not a folder"));

  unsetenv("NOZZLE_ASSETS");
  EXPECT_EQ(Paths::FindAssetsFolder(), source);
  EXPECT_EQ(Paths::DataPath(), source);
  Paths::SetDataPath(dir.Path());
  EXPECT_EQ(Paths::DataPath(), dir.Path());
}
