// The best run on disk: read back after a restart, a damaged file kept aside (never wiped), and a
// kill at any moment of a write leaving the old best or the new one, whole, with its ghost.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "engine/platform/DamagedFile.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "game/trial/BestTimes.h"
#include "tests/support/PlatformTempDir.h"

namespace {

const std::string kBuild = "b";

GhostTrack TrackOf(double total, int samples) {
  GhostTrack track;
  track.build = kBuild;
  for (int i = 0; i < samples; ++i)
    track.Add(total * i / samples, {static_cast<float>(i), 1}, 0, i * 3 / samples, "templates/characters/Single01");
  track.splits = {{1, total / 3, {1, 1}}, {2, 2 * total / 3, {2, 1}}};
  track.end = total;
  return track;
}

TEST(BestTimesTest, TheBestRunIsReadBackAsKeptWithItsGhost) {
  PlatformTempDir dir;
  EXPECT_FALSE(BestTimes::Load(dir.Path()));
  const GhostTrack track = TrackOf(90, 300);
  const BestRecord record = BestRecord::FromRun(track, 7, 2);
  EXPECT_DOUBLE_EQ(record.total, 90);
  ASSERT_EQ(record.chapters.size(), 3u);
  EXPECT_FLOAT_EQ(record.chapters[0] + record.chapters[1] + record.chapters[2], 90);
  ASSERT_TRUE(BestTimes::Save(dir.Path(), record, track));
  const std::optional<BestRecord> read = BestTimes::Load(dir.Path());
  ASSERT_TRUE(read);
  EXPECT_DOUBLE_EQ(read->total, 90);
  EXPECT_EQ(read->sparks, 7);
  EXPECT_EQ(read->deaths, 2);
  const std::optional<GhostTrack> ghost = BestTimes::LoadGhost(dir.Path(), kBuild);
  ASSERT_TRUE(ghost);
  EXPECT_EQ(ghost->Text(), track.Text());
  EXPECT_FALSE(BestTimes::LoadGhost(dir.Path(), "another build")) << "another build's ghost is not raced";
  EXPECT_FALSE(engine::Files::Exists(engine::DamagedFile::CopyPath(dir / BestTimes::kGhostFile)))
      << "and it is not damaged either";
}

TEST(BestTimesTest, ADamagedFileIsKeptAsideAndReported) {
  for (const char* text : {"{\"total\": ", "{\"total\": -3, \"chapters\": [1]}", "\xff\xfe{}", "{\"laps\": 3}"}) {
    PlatformTempDir dir;
    ASSERT_TRUE(engine::Files::WriteAll(dir / BestTimes::kTimesFile, text));
    engine::LogCapture log;
    EXPECT_FALSE(BestTimes::Load(dir.Path())) << text;
    EXPECT_EQ(engine::Files::ReadAll(engine::DamagedFile::CopyPath(dir / BestTimes::kTimesFile)), text) << text;
    EXPECT_EQ(engine::Files::ReadAll(dir / BestTimes::kTimesFile), text) << "the file itself is left as it was";
    EXPECT_TRUE(log.Contains(BestTimes::kTimesFile)) << text;
  }
}

// A child writes best runs over and over; it is killed at a random moment, many times. What is
// left is always a best run that reads whole, one of the two it was writing, with a ghost.
TEST(BestTimesTest, AKillDuringAWriteLeavesTheOldBestOrTheNewOneWhole) {
  PlatformTempDir dir;
  const GhostTrack slow = TrackOf(100, 3000), fast = TrackOf(80, 3000);
  ASSERT_TRUE(BestTimes::Save(dir.Path(), BestRecord::FromRun(slow, 5, 0), slow));
  std::mt19937 random(7);
  for (int round = 0; round < 40; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) {
        const GhostTrack& t = i % 2 ? slow : fast;
        (void)BestTimes::Save(dir.Path(), BestRecord::FromRun(t, 5, 0), t);
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    const std::optional<BestRecord> best = BestTimes::Load(dir.Path());
    ASSERT_TRUE(best) << "round " << round;
    EXPECT_TRUE(best->total == 100 || best->total == 80) << best->total;
    EXPECT_TRUE(BestTimes::LoadGhost(dir.Path(), kBuild)) << "round " << round;
    (void)engine::Files::RemoveLeftoverTemporaries(dir.Path());
  }
  EXPECT_FALSE(engine::Files::Exists(engine::DamagedFile::CopyPath(dir / BestTimes::kTimesFile)));
}

}  // namespace
