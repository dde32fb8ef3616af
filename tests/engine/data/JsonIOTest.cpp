// Reflected fields to and from JSON: round trips, aliases, lenient reading and the errors of
// strict reading.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/data/JsonIO.h"

using namespace engine;

namespace {

// Checks that a type which lists its fields in Reflect can be written by WriteJson and read by
// ReadJson without loss. Record holds many kinds of field, Stage is the nested object, and the
// defaults of both matter because a key absent from the text must leave them standing. Changed()
// fills a Record with awkward values and ExpectSameRecord compares two of them, floats by their
// bits. The Strict and Lenient options then split the reading tests: the first must refuse a bad
// field with an exact message, the second must read on past it.
struct Stage {
  float gain = 1;
  int32_t steps = 3;
  // EXPECT_EQ on a Stage and on a vector of them needs this; it compares gain as a number, not by
  // its bits.
  bool operator==(const Stage&) const = default;
  // The strings are the JSON keys, and their order is the order of writing. The fields are handed
  // over as themselves, so one list serves both directions.
  void Reflect(FieldVisitor& v) {
    v("gain", gain);
    v("steps", steps);
  }
};

enum class Mode { Idle, Run, Stop };
// The parameter is unnamed because only its type matters: it selects this overload for Mode. The
// array is static, so the returned span stays valid after the call. The names are also what a
// strict error lists as the choices.
std::span<const EnumName> EnumNames(Mode) {
  static constexpr EnumName kNames[] = {{Mode::Idle, "Idle"}, {Mode::Run, "Run"}, {Mode::Stop, "Stop"}};
  return kNames;
}

// Many tests lean on these defaults. A count of 7, a speed of 2.5, the label "start" and the one
// name "a" are what an untouched field must still show, so changing one here means changing the
// expectations below.
struct Record {
  bool flag = false;
  int32_t count = 7;
  uint32_t mask = 0xffffffffu;
  float speed = 2.5f;
  double precise = 0.1;
  std::string label = "start";
  Vec2 v2{1, 2};
  Vec3 v3{1, 2, 3};
  Vec4 v4{1, 2, 3, 4};
  Quat rot{};
  Color tint{};
  FloatCurve curve = FloatCurve::Linear(0, 0, 1, 1);
  std::vector<std::string> names{"a"};
  std::vector<float> floats;
  std::vector<int32_t> ints;
  std::vector<Vec2> points2;
  std::vector<Vec3> points3;
  Stage stage;
  std::vector<Stage> stages;
  Mode mode = Mode::Run;

  void Reflect(FieldVisitor& v) {
    v("flag", flag);
    // The first name is the field's own and the list holds older ones. They are accepted when
    // reading if "count" is absent, and writing uses "count" alone.
    v({"count", {"number", "amount"}}, count);
    v("mask", mask);
    v("speed", speed);
    v("precise", precise);
    v("label", label);
    v("v2", v2);
    v("v3", v3);
    v("v4", v4);
    v("rot", rot);
    v("tint", tint);
    v("curve", curve);
    v("names", names);
    v("floats", floats);
    v("ints", ints);
    v("points2", points2);
    v("points3", points3);
    v("stage", stage);
    v("stages", stages);
    v("mode", mode);
  }
};

// The values lie away from the defaults spelled out in Record, so a field that writing or reading
// skipped shows up as a difference instead of matching by chance.
Record Changed() {
  Record r;
  r.flag = true;
  r.count = -123456;
  // 2147483649 does not fit an int32_t, so a reader that went through a signed 32-bit number would
  // fail here.
  r.mask = 0x80000001u;
  r.speed = 0.1f;
  r.precise = 1.0 / 3.0;
  // Covers bytes beyond ASCII together with a quote and a newline, both of which JSON requires to
  // be escaped.
  r.label = "Ünïcode \"quoted\"\n";
  // -0.0f equals 0.0f under ==, so only a comparison of bits notices a lost sign. 3.4e38f lies
  // just below the largest float.
  r.v2 = {-0.0f, 3.4e38f};
  // 1e-45f rounds to the smallest float above zero, a subnormal that a careless conversion turns
  // into 0.
  r.v3 = {1e-45f, 0.3f, -7.25f};
  r.v4 = {0.1f, 0.2f, 0.3f, 0.4f};
  r.rot = Quat::FromZ(33.3f);
  r.tint = {0.2f, 0.4f, 0.6f, 0.8f};
  r.curve = FloatCurve({{0, 1, 0, 0.5f}, {0.5f, 2, 1.5f, -1}, {2, 0, 0, 0}});
  r.names = {"left", "", "right"};
  // The first is the smallest normal float. 16777217 is 2^24 + 1, which a float cannot hold, so
  // the field really contains 16777216.
  r.floats = {1.17549435e-38f, 16777217.0f, -2.5f};
  r.ints = {std::numeric_limits<int32_t>::min(), 0, std::numeric_limits<int32_t>::max()};
  r.points2 = {{1, 2}, {3, 4}};
  r.points3 = {{1, 2, 3}};
  r.stage = {4.5f, 9};
  r.stages = {{0.25f, 1}, {0.75f, 2}};
  r.mode = Mode::Stop;
  return r;
}

// Comparing bits tells -0 from 0 and lets a NaN match itself, neither of which == does.
bool Same(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
bool Same(Vec2 a, Vec2 b) { return Same(a.x, b.x) && Same(a.y, b.y); }
bool Same(Vec3 a, Vec3 b) { return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z); }

void ExpectSameRecord(const Record& a, const Record& b) {
  EXPECT_EQ(a.flag, b.flag);
  EXPECT_EQ(a.count, b.count);
  EXPECT_EQ(a.mask, b.mask);
  EXPECT_TRUE(Same(a.speed, b.speed));
  EXPECT_EQ(a.precise, b.precise);
  EXPECT_EQ(a.label, b.label);
  EXPECT_TRUE(Same(a.v2, b.v2));
  EXPECT_TRUE(Same(a.v3, b.v3));
  EXPECT_TRUE(Same(a.v4.x, b.v4.x) && Same(a.v4.y, b.v4.y) && Same(a.v4.z, b.v4.z) && Same(a.v4.w, b.v4.w));
  EXPECT_TRUE(Same(a.rot.x, b.rot.x) && Same(a.rot.y, b.rot.y) && Same(a.rot.z, b.rot.z) &&
              Same(a.rot.w, b.rot.w));
  EXPECT_EQ(a.tint, b.tint);
  EXPECT_EQ(a.curve, b.curve);
  EXPECT_EQ(a.names, b.names);
  // The sizes must agree before the loop indexes both vectors. ASSERT leaves only this helper, not
  // the calling test, and it requires the helper to return void.
  ASSERT_EQ(a.floats.size(), b.floats.size());
  for (size_t i = 0; i < a.floats.size(); ++i) EXPECT_TRUE(Same(a.floats[i], b.floats[i])) << i;
  EXPECT_EQ(a.ints, b.ints);
  EXPECT_EQ(a.points2, b.points2);
  EXPECT_EQ(a.points3, b.points3);
  EXPECT_EQ(a.stage, b.stage);
  EXPECT_EQ(a.stages, b.stages);
  EXPECT_EQ(a.mode, b.mode);
}

// The first member switches strictness on. The other two open the error messages, which is why the
// tests expect them to begin with "record.json: Save: ".
JsonReadOptions Strict() { return {true, "record.json", "Save"}; }
JsonReadOptions Lenient() { return {false, "record.json", "Save"}; }

}  // namespace

TEST(DataJson, RoundTripKeepsEveryFieldAndEveryFloatBit) {
  // The two loops give four layouts: vectors as arrays or objects, each compact and indented.
  // Reading takes no hint about the layout and must recognise it from the text.
  for (const bool asObjects : {false, true}) {
    for (const bool pretty : {false, true}) {
      Record original = Changed();
      const std::string text = WriteJson(original, {pretty, asObjects});
      // A new Record in each round starts from the defaults, so nothing read in an earlier layout
      // can hide a field missing in this one.
      Record back;
      std::string error;
      ASSERT_TRUE(ReadJson(text, back, Strict(), error)) << error << "\n" << text;
      ExpectSameRecord(original, back);
    }
  }
}

TEST(DataJson, RandomFloatsReadBackBitIdentical) {
  // A fixed seed with this generator gives the same sequence on each run, so a failure can be
  // repeated.
  std::mt19937 rng(1234);
  Record r;
  r.floats.clear();
  while (r.floats.size() < 20000) {
    // The cast to 32 bits is needed because the generator's result type may be wider, and bit_cast
    // demands equal sizes. Using raw bits spreads the samples over all exponents, subnormals
    // included.
    const float f = std::bit_cast<float>(static_cast<uint32_t>(rng()));
    // Infinities and NaNs are left out because they are written as null, which a strict read
    // refuses.
    if (std::isfinite(f)) r.floats.push_back(f);
  }
  const std::string text = WriteJson(r, {false, false});
  Record back;
  std::string error;
  ASSERT_TRUE(ReadJson(text, back, Strict(), error)) << error;
  ASSERT_EQ(back.floats.size(), r.floats.size());
  // Counting gives one failure line instead of possibly thousands.
  size_t mismatches = 0;
  for (size_t i = 0; i < r.floats.size(); ++i) mismatches += Same(r.floats[i], back.floats[i]) ? 0 : 1;
  EXPECT_EQ(mismatches, 0u);
  // Short decimals stay short: 0.1f is written as 0.1, not as its 17-digit double.
  Record tenth;
  tenth.speed = 0.1f;
  // The comma belongs to the search: it proves the number ends after 0.1. Widened to a double,
  // 0.1f would print as 0.10000000149011612 and not match.
  EXPECT_NE(WriteJson(tenth, {false, false}).find("\"speed\":0.1,"), std::string::npos);
}

TEST(DataJson, WritesVectorsAsArraysOrObjects) {
  Record r;
  r.v3 = {1, 2, 3};
  r.tint = {0.5f, 0.25f, 0, 1};
  const std::string arrays = WriteJson(r, {false, false});
  // Whole floats are written with .0, so they still read as floats rather than integers.
  EXPECT_NE(arrays.find("\"v3\":[1.0,2.0,3.0]"), std::string::npos) << arrays;
  const std::string objects = WriteJson(r, {false, true});
  EXPECT_NE(objects.find("\"v3\":{\"x\":1.0,\"y\":2.0,\"z\":3.0}"), std::string::npos) << objects;
  EXPECT_NE(objects.find("\"tint\":{\"r\":0.5,\"g\":0.25,\"b\":0.0,\"a\":1.0}"), std::string::npos)
      << objects;
  // Fields come out in the order the type lists them.
  EXPECT_LT(arrays.find("\"flag\""), arrays.find("\"count\""));
  EXPECT_LT(arrays.find("\"count\""), arrays.find("\"mask\""));
}

TEST(DataJson, ReadsVectorsRotationsAndColoursFromArraysAndObjects) {
  Record r;
  std::string error;
  ASSERT_TRUE(ReadJson(R"({"v2": {"y": 5}, "v3": {"x": 1, "y": 2, "z": 3}, "v4": [4, 3, 2, 1],
                           "tint": [0.1, 0.2, 0.3], "rot": 90})",
                       r, Strict(), error))
      << error;
  // Only y is in the text, so x keeps its default of 1.
  EXPECT_EQ(r.v2, (Vec2{1, 5})) << "an object may leave components out";
  EXPECT_EQ(r.v3, (Vec3{1, 2, 3}));
  EXPECT_EQ(r.v4, (Vec4{4, 3, 2, 1}));
  EXPECT_EQ(r.tint, (Color{0.1f, 0.2f, 0.3f, 1})) << "[r, g, b] keeps alpha";
  EXPECT_EQ(r.rot, Quat::FromZ(90)) << "a number is degrees about z";
  // This reads into the same Record, so what the text leaves out keeps the values of the read
  // above.
  ASSERT_TRUE(
      ReadJson(R"({"rot": {"x": 0, "y": 0, "z": 1, "w": 0}, "tint": {"a": 0.5}})", r, Strict(), error));
  // With four components the object is taken as the quaternion itself, here a half turn about z,
  // and not as degrees.
  EXPECT_EQ(r.rot, (Quat{0, 0, 1, 0}));
  EXPECT_EQ(r.tint.a, 0.5f);
}

TEST(DataJson, CurvesReadFromArraysOrObjectsAndKeepInfiniteTangents) {
  Record r;
  std::string error;
  // One key is an array and one an object. The array lists time, value, in tangent and out
  // tangent; the object may name just some of them, and its missing inTangent becomes 0. The key
  // at time 0 comes second in the text but first in the curve.
  ASSERT_TRUE(ReadJson(R"({"curve": {"keys": [[1, 10, 0, 0], {"time": 0, "value": 5, "outTangent": 2}]}})", r,
                       Strict(), error))
      << error;
  ASSERT_EQ(r.curve.Keys().size(), 2u);
  EXPECT_EQ(r.curve.Keys()[0], (Keyframe{0, 5, 0, 2})) << "keys are sorted by time";
  EXPECT_EQ(r.curve.Keys()[1], (Keyframe{1, 10, 0, 0}));
  // The curve may also be the bare array, without the "keys" object around it, and a key may stop
  // after its time and value.
  ASSERT_TRUE(ReadJson(R"({"curve": [{"time": 0, "value": 1}, [2, 3]]})", r, Strict(), error)) << error;
  EXPECT_EQ(r.curve.Keys().size(), 2u);

  const float inf = std::numeric_limits<float>::infinity();
  // An infinite tangent is meaningful in a curve, so it is written as a string instead of the null
  // a plain float field gets. The comparison after reading back also covers the negative one.
  r.curve = FloatCurve({{0, 1, 0, inf}, {1, 2, -inf, 0}});
  const std::string text = WriteJson(r, {false, false});
  EXPECT_NE(text.find("\"Infinity\""), std::string::npos) << text;
  Record back;
  ASSERT_TRUE(ReadJson(text, back, Strict(), error)) << error;
  EXPECT_EQ(back.curve, r.curve) << "a stepped key survives the round trip";
}

TEST(DataJson, AbsentKeysKeepDefaultsAndAliasesAreRead) {
  Record r;
  std::string error;
  // Strict reading does not require every field to be present; it objects to what is there, not to
  // what is missing.
  ASSERT_TRUE(ReadJson(R"({"amount": 41})", r, Strict(), error)) << error;
  EXPECT_EQ(r.count, 41) << "an older name is read when the field's own name is absent";
  EXPECT_EQ(r.speed, 2.5f);
  EXPECT_EQ(r.label, "start");
  EXPECT_EQ(r.names, std::vector<std::string>{"a"});
  // Here the alias stands beside the field's own name. Its value is ignored, yet it is not
  // reported as an unknown key even when strict.
  ASSERT_TRUE(ReadJson(R"({"count": 1, "number": 2})", r, Strict(), error)) << error;
  EXPECT_EQ(r.count, 1) << "the field's own name wins over an alias";
  const std::string text = WriteJson(r, {false, false});
  EXPECT_NE(text.find("\"count\""), std::string::npos);
  EXPECT_EQ(text.find("\"number\""), std::string::npos) << "aliases are never written";
}

TEST(DataJson, NonFiniteFloatsAreWrittenAsNullAndRefusedWhenStrict) {
  Record r;
  r.speed = std::numeric_limits<float>::quiet_NaN();
  r.floats = {std::numeric_limits<float>::infinity()};
  // JSON has no notation for NaN or infinity, so both become null, also inside an array. The text
  // stays valid but no longer carries the value.
  const std::string text = WriteJson(r, {false, false});
  EXPECT_NE(text.find("\"speed\":null"), std::string::npos) << text;
  EXPECT_NE(text.find("\"floats\":[null]"), std::string::npos) << text;
  Record back;
  std::string error;
  EXPECT_FALSE(ReadJson(text, back, Strict(), error));
  // The text holds two bad fields. The message names speed, which comes before floats in Record.
  EXPECT_NE(error.find("speed: expected a number, got null"), std::string::npos) << error;
  ASSERT_TRUE(ReadJson(text, back, Lenient(), error)) << error;
  // The lenient read treats null as a wrong type, so speed keeps its default and the NaN is not
  // restored.
  EXPECT_EQ(back.speed, 2.5f);
}

TEST(DataJson, LenientReadingIgnoresUnknownKeysAndKeepsWronglyTypedFields) {
  Record r;
  std::string error;
  // Each entry shows how far the damage of one fault reaches. "speed", "v3" and "mask" are
  // unusable and keep their defaults, while the unknown "extra" and "old" are passed over without
  // losing the "gain" beside them. The fields after a fault, such as "count" and "label", are
  // still read.
  ASSERT_TRUE(ReadJson(R"({"extra": 1, "speed": "fast", "count": 9, "v3": [1], "stage": {"gain": 8, "old": 1},
                           "stages": [5, {"steps": 4}], "label": "ok", "mask": -1,
                           "names": ["a", null, 3, "b"]})",
                       r, Lenient(), error))
      << error;
  EXPECT_EQ(r.speed, 2.5f);
  EXPECT_EQ(r.count, 9);
  EXPECT_EQ(r.v3, (Vec3{1, 2, 3}));
  EXPECT_EQ(r.stage.gain, 8.0f);
  // The malformed 5 still takes a place in the array, so the elements after it keep their index.
  ASSERT_EQ(r.stages.size(), 2u);
  EXPECT_EQ(r.stages[0], Stage{}) << "a malformed element keeps its defaults";
  EXPECT_EQ(r.stages[1].steps, 4);
  EXPECT_EQ(r.label, "ok");
  EXPECT_EQ(r.mask, 0xffffffffu);
  // The array from the text replaces the default list. The null and the 3 become empty strings in
  // their places, so "b" stays at index 3.
  EXPECT_EQ(r.names, (std::vector<std::string>{"a", "", "", "b"})) << "a bad entry costs only itself";
}

TEST(DataJson, StrictErrorsNameFileObjectKeyAndReason) {
  struct Case {
    const char* text;
    const char* where;  // key as named in the message
    const char* reason;
  };
  // The key is a path when the fault lies in a nested object, as in stages[1].gain. For an element
  // of a plain array the key stays the field and the index opens the reason, as in "[1]: expected
  // an integer". Range faults differ by cause: 3000000000 exceeds an int32_t, 1e39 is a fine
  // double but beyond the largest float, and 1e999 is already infinite when parsed, even for the
  // integer "count".
  const Case cases[] = {
      {R"({"cuont": 1})", "cuont", "unknown key"},
      {R"({"flag": 1})", "flag", "expected true or false, got a number"},
      {R"({"count": 2.5})", "count", "expected an integer"},
      {R"({"count": 3000000000})", "count", "out of range"},
      {R"({"count": "3"})", "count", "expected an integer, got a string"},
      {R"({"mask": -1})", "mask", "out of range"},
      {R"({"mode": 1.5})", "mode", "expected one of Idle, Run, Stop, got 1.5"},
      {R"({"speed": "fast"})", "speed", "expected a number, got a string"},
      {R"({"speed": 1e999})", "speed", "not a finite number"},
      {R"({"speed": -1e999})", "speed", "not a finite number"},
      {R"({"speed": 1e39})", "speed", "too large for a float"},
      {R"({"precise": 1e999})", "precise", "not a finite number"},
      {R"({"v3": [1, 1e999, 0]})", "v3", "[1]: not a finite number"},
      {R"({"stage": {"gain": -1e400}})", "stage.gain", "not a finite number"},
      {R"({"count": 1e999})", "count", "not a finite number"},
      {R"({"label": null})", "label", "expected a string, got null"},
      {R"({"v3": [1, 2]})", "v3", "expected 3 numbers, got 2"},
      {R"({"v2": {"x": 1, "q": 2}})", "v2", "unknown component \"q\""},
      {R"({"v4": "up"})", "v4", "expected an array of 4 numbers or an object"},
      {R"({"tint": [1, 1, 1, 1, 1]})", "tint", "expected 3 to 4 numbers"},
      {R"({"rot": true})", "rot", "expected degrees"},
      {R"({"names": ["a", 2]})", "names", "[1]: expected a string"},
      {R"({"ints": [1, 2.5]})", "ints", "[1]: expected an integer"},
      {R"({"points2": [[1, 2], [3]]})", "points2", "[1]: expected 2 numbers"},
      {R"({"curve": {"keys": [[0, 1, 2]]}})", "curve", "keys[0]: expected [time, value]"},
      {R"({"curve": {"keys": [], "mode": 1}})", "curve", "unknown key \"mode\""},
      {R"({"curve": [{"time": 0}]})", "curve", "missing \"value\""},
      {R"({"stage": {"gian": 1}})", "stage.gian", "unknown key"},
      {R"({"stage": 3})", "stage", "expected an object"},
      {R"({"stages": [{"gain": 1}, {"gain": "x"}]})", "stages[1].gain", "expected a number"},
      {R"({"stages": {"gain": 1}})", "stages", "expected an array of objects"},
  };
  for (const Case& c : cases) {
    Record r;
    std::string error;
    EXPECT_FALSE(ReadJson(c.text, r, Strict(), error)) << c.text;
    // The closing colon and space are part of the prefix, so an error in stage.gain cannot pass
    // where one in stage is expected.
    EXPECT_EQ(error.rfind(std::string("record.json: Save: ") + c.where + ": ", 0), 0u)
        << c.text << " -> " << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
  }
}

// A misspelt key is named with the field it most likely meant; a key like no field is not.
TEST(DataJson, AnUnknownKeysErrorNamesTheNearestKnownKey) {
  // The hints cover swapped letters, a different case and a dropped letter, at the top level, in a
  // nested object and in a curve key. "wholly" resembles no field and gets no hint.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"cuont": 1})", "cuont: unknown key (did you mean \"count\"?)"},
      {R"({"Speed": 1})", "Speed: unknown key (did you mean \"speed\"?)"},
      {R"({"stage": {"gian": 1}})", "stage.gian: unknown key (did you mean \"gain\"?)"},
      {R"({"curve": [{"tme": 0, "value": 1}]})", "curve: keys[0]: unknown key \"tme\" (did you mean \"time\"?)"},
      {R"({"wholly": 1})", "wholly: unknown key"},
  };
  for (const auto& [text, expected] : cases) {
    Record r;
    std::string error;
    EXPECT_FALSE(ReadJson(text, r, Strict(), error)) << text;
    // The whole message is compared, not just a part, so a hint wrongly added after "wholly:
    // unknown key" would fail.
    EXPECT_EQ(error, std::string("record.json: Save: ") + expected) << text;
  }
}

// Objects of many members are read through another lookup than small ones: the same results.
TEST(DataJson, ObjectsOfManyMembersReadAndReportLikeSmallOnes) {
  std::string members = R"("count": 7, "number": 8, "label": "wide")";
  // Starting at 10 gives forty keys from z10 to z49. With the three named members the object has
  // 43.
  for (int i = 0; i < 40; ++i) members += ", \"z" + std::to_string(10 + i) + "\": 0";
  Record r;
  std::string error;
  ASSERT_TRUE(ReadJson("{" + members + "}", r, Lenient(), error)) << error;
  EXPECT_EQ(r.count, 7);
  EXPECT_EQ(r.label, "wide");
  EXPECT_FALSE(ReadJson("{" + members + "}", r, Strict(), error));
  // Strict reading reports in the order of the text. "number" stands before z10 but is an alias of
  // count, so the first key to complain about is z10.
  EXPECT_EQ(error, "record.json: Save: z10: unknown key") << "the first unknown key, and not the alias";
}

TEST(DataJson, RefusesBadTextBeforeReadingAnyField) {
  std::string deep;
  // 5000 open objects are far past the limit of 64, so the text must be refused with an error
  // rather than exhaust the stack.
  for (int i = 0; i < 5000; ++i) deep += "{\"a\":";
  deep += "1";
  for (int i = 0; i < 5000; ++i) deep += "}";
  // The string alone has as many bytes as the limit allows, so the key, quotes and braces around
  // it push the text over.
  std::string huge = R"({"label": ")" + std::string(kMaxJsonBytes, 'x') + R"("})";
  // Brackets inside strings do not count as nesting.
  std::string bracketsInText = R"({"label": ")" + std::string(5000, '[') + R"("})";

  struct Case {
    // A reference avoids copying the huge text into the table. The strings therefore have to be
    // locals that live as long as the cases.
    const std::string& text;
    const char* reason;
  };
  const std::string broken = R"({"count": 1,})";
  const std::string notObject = "[1, 2]";
  const std::string empty;
  const Case cases[] = {{deep, "nested deeper than 64 levels"},
                        {huge, "larger than 16777216 bytes"},
                        {broken, "not valid JSON"},
                        {notObject, "expected an object"},
                        {empty, "not valid JSON"}};
  for (const Case& c : cases) {
    Record r;
    std::string error;
    EXPECT_FALSE(ReadJson(c.text, r, Strict(), error));
    // Only the file is checked at the start here, as these refusals concern the text as a whole
    // and not a field.
    EXPECT_EQ(error.rfind("record.json", 0), 0u) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error.substr(0, 200);
    // The broken text has "count": 1 before its stray comma. Finding 7 shows that no field is
    // assigned until the entire text has been parsed.
    EXPECT_EQ(r.count, 7);
  }
  Record r;
  std::string error;
  ASSERT_TRUE(ReadJson(bracketsInText, r, Strict(), error)) << error;
  EXPECT_EQ(r.label.size(), 5000u);
}

TEST(DataJson, ReferencesOutsideASceneAreRefusedButNullIsNone) {
  struct Holder {
    Ref<GameObject> target;
    void Reflect(FieldVisitor& v) { v("target", target); }
  };
  Holder h;
  std::string error;
  // A bare null and an object whose "object" is null both mean no target, and neither needs a
  // scene to look anything up.
  EXPECT_TRUE(ReadJson(R"({"target": null})", h, Strict(), error)) << error;
  EXPECT_TRUE(ReadJson(R"({"target": {"object": null}})", h, Strict(), error)) << error;
  EXPECT_FALSE(h.target);
  // A name can only be turned into a reference by searching a scene. ReadJson is given none here,
  // so it reports an error instead of leaving the target silently empty.
  EXPECT_FALSE(ReadJson(R"({"target": {"object": "Player"}})", h, Strict(), error));
  EXPECT_NE(error.find("record.json: Save: target: references need a scene"), std::string::npos) << error;
  // The refused read above left the target empty, and an empty reference is written as null, the
  // form the first read accepts.
  EXPECT_EQ(WriteJson(h, {false, false}), R"({"target":null})");
}
