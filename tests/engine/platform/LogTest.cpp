// The log keeps every line whole up to its limit; a longer one keeps its start and its end.
#include "engine/platform/Log.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

TEST(LogTest, ALineBeyondTheLimitKeepsItsStartAndEndAndSaysHowMuchWasCut) {
  LogCapture log;
  const std::string atLimit(Log::kMaxLineBytes, 'a');
  Log::Info(atLimit);
  // A 10 MB character ID in a warning, with multi-byte characters where the cuts fall.
  const std::string id = std::string(Log::kMaxLineBytes, 'x') + std::string(5'000'000, '\xC3') + "\xA9" +
                         std::string(5'000'000, 'y');
  std::string idOf2Bytes;
  for (int i = 0; i < 5'000'000; ++i) idOf2Bytes += "\xC3\xA9";
  Log::Warning("Character " + idOf2Bytes + " is not known; Single01 is used");
  Log::Error("Character " + id + " is not known");

  ASSERT_EQ(log.Entries().size(), 3u);
  EXPECT_EQ(log.Entries()[0].text, atLimit);
  const std::string& cut = log.Entries()[1].text;
  EXPECT_LE(cut.size(), Log::kMaxLineBytes);
  EXPECT_TRUE(cut.starts_with("Character \xC3\xA9\xC3\xA9")) << cut.substr(0, 40);
  EXPECT_TRUE(cut.ends_with("\xC3\xA9 is not known; Single01 is used")) << "the end says what happens";
  EXPECT_NE(cut.find(" bytes cut ...] "), std::string::npos);
  // Whole characters on both sides of the note.
  const size_t note = cut.find(" [... ");
  ASSERT_NE(note, std::string::npos);
  EXPECT_EQ(cut.substr(note - 2, 2), "\xC3\xA9");
  const size_t after = cut.find("...] ") + 5;
  EXPECT_EQ(cut.substr(after, 2), "\xC3\xA9");
  const size_t cutBytes = std::stoul(cut.substr(note + 6));
  EXPECT_EQ(cut.size() - (after - note) + cutBytes,
            10 + 10'000'000 + std::string(" is not known; Single01 is used").size())
      << "the note counts exactly the bytes left out";
  EXPECT_LE(log.Entries()[2].text.size(), Log::kMaxLineBytes) << "text that is not UTF-8 is cut too";
}
