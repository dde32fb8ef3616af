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
// Checks where Paths puts the data, cache, config and assets folders, by pointing HOME, the XDG
// variables and NOZZLE_ASSETS into a temporary folder. The environment and the folders chosen
// through the setters are shared by the whole process, so what one test sets can reach the next.
// An empty string given to a setter drops the choice, and the environment decides again. Asking
// for a data, cache or config folder also creates it, which the tests confirm on disk.
bool IsDir(const std::string& p) { return std::filesystem::is_directory(p); }
}  // namespace

TEST(PlatformPaths, JoinTable) {
  struct Case {
    const char* a;
    const char* b;
    const char* joined;
  };
  // One slash joins the parts, and one already there is not doubled. An absolute second part
  // replaces the first, and an empty first part adds no slash, which would turn a relative path
  // into an absolute one.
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
  // With this variable unset the default is built from HOME, which now lies in the temporary
  // folder.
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
  // The working folder moves between setting and reading. Resolved only on reading, "rel/" would
  // become /rel; the expected result also shows the trailing slash gone.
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
  // Unset, relative and empty values all fall back to .cache under HOME, because the XDG rules
  // accept absolute paths only.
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
    // Dropped in each round, so that the next read depends on the variable just set.
    Paths::SetTemporaryCachePath("");
    EXPECT_EQ(Paths::TemporaryCachePath(), c.expected) << (c.xdgCache ? c.xdgCache : "(unset)");
  }
  const std::string xdg = dir / "xdg-cache";
  setenv("XDG_CACHE_HOME", xdg.c_str(), 1);
  Paths::SetTemporaryCachePath("");
  EXPECT_EQ(Paths::TemporaryCachePath(), dir / "xdg-cache/nozzle");
  EXPECT_TRUE(IsDir(dir / "xdg-cache/nozzle"));
}

TEST(PlatformPaths, ConfigFolderFollowsXdgRulesOrAChosenDataFolder) {
  PlatformTempDir dir;
  setenv("HOME", dir.Path().c_str(), 1);
  // A chosen data folder also takes over the config folder, as checked further down, so none may
  // be left from an earlier test.
  Paths::SetPersistentDataPath("");
  struct Case {
    const char* xdgConfig;  // null: unset
    std::string expected;
  };
  const Case cases[] = {
      {nullptr, dir / ".config/nozzle"},
      {"relative/is/ignored", dir / ".config/nozzle"},
      {"", dir / ".config/nozzle"},
  };
  for (const auto& c : cases) {
    if (c.xdgConfig)
      setenv("XDG_CONFIG_HOME", c.xdgConfig, 1);
    else
      unsetenv("XDG_CONFIG_HOME");
    Paths::SetConfigPath("");
    EXPECT_EQ(Paths::ConfigPath(), c.expected) << (c.xdgConfig ? c.xdgConfig : "(unset)");
  }
  const std::string xdg = dir / "xdg-config";
  setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
  Paths::SetConfigPath("");
  EXPECT_EQ(Paths::ConfigPath(), dir / "xdg-config/nozzle");
  EXPECT_TRUE(IsDir(dir / "xdg-config/nozzle"));

  // --data-dir: the settings stay with the run's data, not with the player's.
  Paths::SetPersistentDataPath(dir / "run");
  // The config folder is the data folder itself here, with no nozzle folder below it.
  EXPECT_EQ(Paths::ConfigPath(), dir / "run");
  Paths::SetPersistentDataPath("");
  // Dropping the data folder is enough to bring the XDG result back; SetConfigPath is not called
  // again.
  EXPECT_EQ(Paths::ConfigPath(), dir / "xdg-config/nozzle");
  unsetenv("XDG_CONFIG_HOME");
}

TEST(PlatformPaths, AssetsFolderFromEnvironmentThenBesideOrRelativeToTheProgram) {
  PlatformTempDir dir;
  setenv("NOZZLE_ASSETS", dir.Path().c_str(), 1);
  // The folder is still empty, so one named by the variable needs no project.json, unlike those
  // found by the search.
  EXPECT_EQ(Paths::FindAssetsFolder(), dir.Path());

  // A wrong variable is reported and the search goes on; the test binary has no assets near it,
  // and no build path is compiled in to fall back on.
  {
    engine::LogCapture log;
    const std::string missing = dir / "missing";
    setenv("NOZZLE_ASSETS", missing.c_str(), 1);
    // An empty string stands for not found. The bad variable gives a warning and the failed search
    // an error, so both must be in the log.
    EXPECT_EQ(Paths::FindAssetsFolder(), "");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "NOZZLE_ASSETS is not a folder"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Cannot find the assets folder"));
  }
  unsetenv("NOZZLE_ASSETS");

  // The installed layout: bin/nozzle and share/nozzle/assets; a folder counts with project.json.
  std::filesystem::create_directories(dir / "bin");
  std::filesystem::create_directories(dir / "share/nozzle/assets");
  {
    engine::LogCapture log;
    // The assets folder exists but has no project.json yet, so it does not count.
    EXPECT_EQ(Paths::FindAssetsFolderFrom(dir / "bin"), "");
  }
  std::ofstream(dir / "share/nozzle/assets/project.json") << "{}";
  // Reached from bin through its parent, yet returned without a ".." in it.
  EXPECT_EQ(Paths::FindAssetsFolderFrom(dir / "bin"), dir / "share/nozzle/assets");
  // Assets beside the program come first.
  std::filesystem::create_directories(dir / "bin/assets");
  std::ofstream(dir / "bin/assets/project.json") << "{}";
  // Both folders qualify by now, so this checks the order of the search.
  EXPECT_EQ(Paths::FindAssetsFolderFrom(dir / "bin"), dir / "bin/assets");

  Paths::SetDataPath(dir.Path());
  EXPECT_EQ(Paths::DataPath(), dir.Path());
}
