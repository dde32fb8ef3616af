// A file-size limit (ulimit -f) below the size of a save: with the program's signal set-up the
// write fails with an error line instead of the kernel's SIGXFSZ killing the game, the record in
// memory stays, and the game goes on (and saves again once the limit is lifted).
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "app/Program.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "game/core/GameInstance.h"
#include "tests/support/GameWorld.h"

TEST(FileSizeLimitTest, ASaveBeyondTheLimitFailsAndTheGameGoesOn) {
  Program::InstallSignalHandlers();
  GameWorld game;
  ASSERT_TRUE(game.LoadScene("MainLevel01"));
  game.RunFrames(2);
  GameInstance* instance = GameInstance::Instance();
  ASSERT_NE(instance, nullptr);
  ASSERT_NE(instance->GameSave(), nullptr);
  GameSaveData& record = *instance->GameSave()->CurrentValue();
  record.savedPlayerCharacterId = "Single01";
  for (int i = 0; i < 100; ++i)
    record.occuredEvents.push_back("5f0c2a3e-0000-4000-8000-" + std::to_string(100000000000 + i));
  const GameSaveData before = record;
  const std::string file = instance->GameSave()->GetFullFilePath();

  struct Limit {
    rlimit old{};
    ~Limit() { ::setrlimit(RLIMIT_FSIZE, &old); }
  } limit;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit.old), 0);
  rlimit small = limit.old;
  small.rlim_cur = 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

  engine::LogCapture log;
  EXPECT_FALSE(instance->SaveToFile());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, file));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, std::strerror(EFBIG)));
  EXPECT_EQ(*instance->GameSave()->CurrentValue(), before);
  EXPECT_FALSE(engine::Files::Exists(file)) << "no part of a save was written";
  game.RunFrames(30);
  EXPECT_EQ(GameInstance::Instance(), instance) << "the game goes on";

  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit.old), 0);
  EXPECT_TRUE(instance->SaveToFile());
  EXPECT_TRUE(engine::Files::Exists(file));
}
