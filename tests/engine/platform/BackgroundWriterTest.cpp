// The background writer: writes land in the order they were asked, Drain waits for all of them,
// and a failure is told through the write's Pending and the log, with nobody looking too.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/platform/BackgroundWriter.h"
#include "engine/platform/Log.h"
#include "tests/support/PlatformTempDir.h"

using engine::BackgroundWriter;

namespace {
std::string ReadRaw(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

TEST(PlatformBackgroundWriter, WritesLandInOrderAndDrainWaitsForAll) {
  PlatformTempDir dir;
  BackgroundWriter writer;
  const std::string path = dir / "save.json";
  std::shared_ptr<const BackgroundWriter::Pending> last;
  for (int i = 0; i < 20; ++i) last = writer.Write(path, "version " + std::to_string(i), "Cannot write it");
  writer.Drain();
  EXPECT_TRUE(last->Done());
  EXPECT_TRUE(last->Wait().ok);
  EXPECT_EQ(last->Path(), path);
  EXPECT_EQ(ReadRaw(path), "version 19") << "the last asked is the last written";
}

TEST(PlatformBackgroundWriter, AFailedWriteIsToldThroughItsPendingAndTheLog) {
  PlatformTempDir dir;
  engine::LogCapture log;
  std::shared_ptr<const BackgroundWriter::Pending> failed, fine;
  {
    BackgroundWriter writer;
    failed = writer.Write(dir / "missing/save.json", "lost?", "Cannot write the test file");
    fine = writer.Write(dir / "kept.json", "kept", "Cannot write the other file");
  }  // the writer goes: it finishes what was asked first
  EXPECT_TRUE(failed->Done());
  const engine::WriteResult result = failed->Wait();
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("No such file or directory"), std::string::npos) << result.error;
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Cannot write the test file: "));
  EXPECT_TRUE(fine->Wait().ok);
  EXPECT_EQ(ReadRaw(dir / "kept.json"), "kept");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}
