// The scene writer: files come back as their loader reads them, in the canonical layout.
#include <gtest/gtest.h>

#include <string>

#include "DataTestTypes.h"
#include "engine/core/World.h"
#include "engine/data/JsonLayout.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneWriter.h"
#include "engine/platform/Files.h"

using namespace engine;
using namespace datatest;

namespace {

// Feeds scene, template and data-asset JSON to SceneWriter and compares the text that comes back
// with a hand-written expectation. Most tests go through Rewritten, which writes the input, writes
// the result once more and demands equal text, so each expectation is also a fixed point of the
// writer. Before each test the fixture registers the component types and points the asset root and
// project settings at the fixtures; afterwards it clears the assets. The JsonLayout test needs
// none of this and calls FormatJsonText directly.
class SceneWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestTypes();
    Assets::SetRoot(FixtureRoot());
    ProjectSettings::SetCurrent(FixtureSettings());
  }
  void TearDown() override { Assets::Clear(); }

  // The writer's text for `text` read as `file`; written again it must not change.
  static std::string Rewritten(const std::string& text, const std::string& file) {
    // These are EXPECT and not ASSERT because gtest's fatal assertions return void and cannot be
    // used in a function that returns a string. After a failed first write the helper therefore
    // runs on, and one fault can show up as several failures.
    std::string out, error;
    EXPECT_TRUE(SceneWriter::Rewrite(text, file, out, error)) << error;
    std::string again;
    EXPECT_TRUE(SceneWriter::Rewrite(out, file, again, error)) << error;
    EXPECT_EQ(again, out) << "writing what was written changes nothing";
    return out;
  }

  // Rewrite is not handed this world; the tests only read its object count, which has to be 0 once
  // a rewrite has returned, whether it succeeded or was refused.
  World world;
};

// Already canonical: every kind of entry, reference and binding comes back byte for byte.
const char* const kCanonicalScene = R"({
  "version": 1,
  "objects": [
    {
      "name": "Lighting",
      "layer": "Water",
      "surviveSceneLoad": true,
      "components": [{ "type": "Receiver" }]
    },
    {
      "name": "Level",
      "position": [1, 2.5, 0],
      "rotation": 90,
      "children": [
        {
          "name": "Door",
          "tag": "Player",
          "layer": 3,
          "active": false,
          "scale": [2, 2, 1],
          "components": [
            { "type": "Receiver" },
            { "type": "Probe", "enabled": false, "speed": 0.1 }
          ]
        }
      ]
    },
    {
      "template": "templates/Token",
      "position": [30, 6, 0],
      "components": [
        { "type": "Probe", "speed": 9, "target": { "object": "Level/Door" } },
        { "type": "Receiver" }
      ]
    },
    {
      "name": "Switch",
      "components": [
        {
          "type": "Probe",
          "receiver": { "object": "Lighting", "component": "Receiver" },
          "others": [{ "object": "Level" }, null, { "object": "Token/Sprite" }],
          "tuning": { "asset": "data/engines/Main" },
          "onPoke": [
            { "object": "Lighting", "component": "Receiver", "method": "SetValue", "arg": 2 },
            { "object": "Level/Door", "component": "Receiver", "method": "Ping" }
          ],
          "onValue": [
            { "object": "Lighting", "component": "Receiver", "method": "SetLabel", "arg": "lit" }
          ]
        }
      ]
    }
  ]
}
)";

}  // namespace

TEST_F(SceneWriterTest, ACanonicalSceneComesBackByteForByte) {
  // The same constant is input and expectation, so a form the file chose must survive: layer
  // "Water" stays a name and layer 3 a number, and the null inside "others" keeps its place in the
  // list.
  EXPECT_EQ(Rewritten(kCanonicalScene, "scenes/Canonical.json"), kCanonicalScene);
  EXPECT_EQ(world.ObjectCount(), 0u) << "what was built for writing is gone again";
}

TEST_F(SceneWriterTest, ValuesComeBackAsTheEngineWritesThemUnderTheFilesKeysInItsOrder) {
  // Everything here is valid but not canonical: keys in an unusual order, a position given as an
  // object without z, a receiver without its component, and a speed with more digits than a float
  // holds.
  const std::string in = R"({ "objects": [ { "components": [ { "speed": 0.1000000001, "type": "Probe",
      "receiver": { "object": "R" }, "onPoke": [ { "arg": 3, "method": "SetValue", "component": "Receiver",
      "object": "R" } ] } ], "position": { "y": 2, "x": 1 }, "name": "P",
      "rotation": [0, 0, 0.70710677, 0.70710677] },
    { "name": "R", "rotation": 45, "components": [ { "type": "Receiver" } ] } ], "version": 1 })";
  // Keys of objects and components stay in file order, so "version" is still last, but references
  // and bindings get a fixed order: object, component, method, arg. The position {"y": 2, "x": 1}
  // becomes [1, 2, 0], with 0 for the absent z, and 0.1000000001 becomes 0.1, the same number in
  // single precision. A rotation keeps the form it came in: four quaternion numbers stay four, the
  // plain angle 45 stays one number.
  const std::string expected = R"({
  "objects": [
    {
      "components": [
        {
          "speed": 0.1,
          "type": "Probe",
          "receiver": { "object": "R", "component": "Receiver" },
          "onPoke": [{ "object": "R", "component": "Receiver", "method": "SetValue", "arg": 3 }]
        }
      ],
      "position": [1, 2, 0],
      "name": "P",
      "rotation": [0, 0, 0.70710677, 0.70710677]
    },
    {
      "name": "R",
      "rotation": 45,
      "components": [{ "type": "Receiver" }]
    }
  ],
  "version": 1
}
)";
  EXPECT_EQ(Rewritten(in, "scenes/Messy.json"), expected);
}

TEST_F(SceneWriterTest, ATemplateKeepsItsReferencesRelativeToItsRoot) {
  // Paths count from the template's root wherever they are used: "." inside the Sprite child still
  // means the root, and Sprite refers to itself as "Sprite". The input is already canonical and
  // doubles as the expectation.
  const std::string in = R"({
  "version": 1,
  "root": {
    "tag": "Token",
    "components": [
      {
        "type": "Probe",
        "self": { "object": "." },
        "receiver": { "object": "Sprite", "component": "Receiver" }
      }
    ],
    "children": [
      {
        "name": "Sprite",
        "components": [
          { "type": "Probe", "target": { "object": "." }, "self": { "object": "Sprite" } },
          { "type": "Receiver" }
        ]
      }
    ]
  }
}
)";
  EXPECT_EQ(Rewritten(in, FixtureRoot() + "/templates/Written.json"), in);
}

TEST_F(SceneWriterTest, ADataAssetComesBackWithItsFieldsRewritten) {
  const std::string in = R"({"version": 1, "type": "TestTuning", "force": 12.50, "curve": {"keys": [
    {"time": 0, "value": 0, "inTangent": 0, "outTangent": "Infinity"}]}})";
  // A curve key given as an object shrinks to [time, value, inTangent, outTangent]. The infinite
  // tangent stays a string because JSON has no number for infinity.
  const std::string expected = R"({
  "version": 1,
  "type": "TestTuning",
  "force": 12.5,
  "curve": {
    "keys": [[0, 0, 0, "Infinity"]]
  }
}
)";
  EXPECT_EQ(Rewritten(in, FixtureRoot() + "/data/Written.json"), expected);
}

TEST_F(SceneWriterTest, AFileTheLoaderRefusesIsNotWritten) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Each text is refused for a different reason: a missing template, an unknown field, an unknown
  // asset type, a top level that fits no known kind of file, and JSON that breaks off. The
  // expected errors are only parts of the message, so the wording around them may change.
  const Case cases[] = {
      {R"({"version": 1, "objects": [{"name": "A", "template": "templates/Missing"}]})",
       "no such template file"},
      {R"({"version": 1, "objects": [{"name": "A", "components": [{"type": "Probe", "speedy": 1}]}]})",
       "Bad.json: A: Probe.speedy: unknown key"},
      {R"({"version": 1, "type": "NoSuchType"})", "unknown type \"NoSuchType\""},
      {R"({"version": 1, "things": []})", "not a scene"},
      {R"({"version": 1, "objects": [)", "Bad.json"},
  };
  for (const Case& c : cases) {
    std::string out, error;
    EXPECT_FALSE(SceneWriter::Rewrite(c.text, "scenes/Bad.json", out, error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(world.ObjectCount(), 0u) << c.text;
  }
}

TEST(JsonLayout, FormattingTwiceChangesNothingAndWhatCannotBeKeptIsRefused) {
  const std::string in =
      R"({"a": [1.0, 2.5, -0.0, 1e20], "long": ["aaaaaaaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbbbbbbbbb", "cccccccccccccccccccccc",
      "dddddddddddddddddddd"], "deep": {"b": {"c": [1]}}, "e": {}, "s": "\u00e9\n"})";
  const std::string expected = R"({
  "a": [1, 2.5, 0, 1e+20],
  "long": [
    "aaaaaaaaaaaaaaaaaaaa",
    "bbbbbbbbbbbbbbbbbbbbbbb",
    "cccccccccccccccccccccc",
    "dddddddddddddddddddd"
  ],
  "deep": {
    "b": { "c": [1] }
  },
  "e": {},
  "s": "é\n"
}
)";
  std::string out, again, error;
  ASSERT_TRUE(FormatJsonText(in, "f.json", out, error)) << error;
  EXPECT_EQ(out, expected);
  ASSERT_TRUE(FormatJsonText(out, "f.json", again, error)) << error;
  EXPECT_EQ(again, out);

  // 1e999 lies beyond the largest double, about 1.8e308, so no number could be written back for
  // it; the second text simply ends too early.
  for (const char* bad : {R"({"a": 1e999})", R"({"a": [1, 2)"}) {
    EXPECT_FALSE(FormatJsonText(bad, "bad.json", out, error)) << bad << " is not written as something else";
    EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
  }
}

TEST_F(SceneWriterTest, AnInstancesOverridesComeBackWithTheirValuesAsBuilt) {
  const std::string in = R"({ "version": 1, "objects": [ { "name": "A", "template": "templates/Pair",
    "overrides": [ { "object": "Arm/Tip", "position": { "x": 2 },
      "components": [ { "type": "Probe", "speed": 7.0000000001, "mode": 1 } ] } ] } ] })";
  // Inside an override the partial position { "x": 2 } is written in full as [2, 0, 0], and the
  // mode given as the number 1 comes back by its name, "Run".
  const std::string expected = R"({
  "version": 1,
  "objects": [
    {
      "name": "A",
      "template": "templates/Pair",
      "overrides": [
        {
          "object": "Arm/Tip",
          "position": [2, 0, 0],
          "components": [{ "type": "Probe", "speed": 7, "mode": "Run" }]
        }
      ]
    }
  ]
}
)";
  EXPECT_EQ(Rewritten(in, "scenes/Overrides.json"), expected);
  EXPECT_EQ(Rewritten(expected, "scenes/Overrides.json"), expected);
}
