// Every content file of the game comes back from the scene writer as it is, once laid out.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/data/JsonLayout.h"
#include "engine/data/SceneWriter.h"
#include "engine/platform/Files.h"
#include "tests/support/GameWorld.h"

// The world is not used by name: it is built for what its constructor sets up, type registration
// included.
TEST(AssetRoundTrip, EverySceneTemplateAndDataAssetIsWrittenBackAsItsCanonicalText) {
  GameWorld game;
  int written = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(NOZZLE_SOURCE_ASSETS)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    const std::string file = entry.path().string();
    SCOPED_TRACE(file);
    const std::optional<std::string> text = engine::Files::ReadAll(file);
    ASSERT_TRUE(text);
    const engine::DataFileKind kind = engine::SceneWriter::Classify(*text);
    ASSERT_NE(kind, engine::DataFileKind::NotJson);
    // Skipped files don't add to the count checked at the end.
    if (kind == engine::DataFileKind::Other) continue;  // project.json has no writer of its own

    std::string canonical, out, again, error;
    // The reference is the file's text laid out afresh, so spacing alone can't fail the
    // comparison, but a value the writer drops or changes does.
    ASSERT_TRUE(engine::FormatJsonText(*text, file, canonical, error)) << error;
    ASSERT_TRUE(engine::SceneWriter::Rewrite(*text, file, out, error)) << error;
    EXPECT_EQ(out, canonical);
    ASSERT_TRUE(engine::SceneWriter::Rewrite(out, file, again, error)) << error;
    EXPECT_EQ(again, out) << "write, load, write is a fixed point";
    ++written;
  }
  // Without a minimum, a wrong folder holding no scenes would pass with nothing compared.
  EXPECT_GE(written, 5) << "the scenes and the save asset at least";
}
