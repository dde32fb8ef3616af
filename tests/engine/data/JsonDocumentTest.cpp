// The document every data file is read into: what it accepts and refuses (against the JSON
// library the writers use), the kinds and values it gives, and where its errors point.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/data/JsonDocument.h"

namespace engine {
namespace {

// The tests hand short texts to JsonDocument::Parse, which returns whether the text was taken and
// fills an error string when it was not. They then look at the tree through Root(). The first test
// compares every outcome with nlohmann::json, while the later ones pin what that comparison lets
// through: number kinds, member order, lifetime and the wording of errors. All parses share this
// nesting limit, and the depth test sits right on it with 64 and 65 brackets.
constexpr int kDepth = 64;

TEST(JsonDocument, AcceptsWhatTheWritersLibraryAcceptsAndReadsTheSameValues) {
  const char* const texts[] = {
      R"({"a": 1, "b": [true, false, null], "c": {"d": "e"}})",
      R"([])",
      R"({})",
      R"("just a string")",
      "  \t\r\n 42 \n",
      "\xEF\xBB\xBF{\"bom\": 1}",
      R"([0, -0, 1.5, -2.25e-3, 1E+2, 18446744073709551615, 18446744073709551616, -9223372036854775808])",
      R"([-9223372036854775809, 123456789012345678901234567890, 5e-324, 2.2250738585072014e-308])",
      R"(["\"\\\/\b\f\n\r\t", "\u00e9\u4e2d", "\ud83d\ude00", "caf\u00E9", "\u0000x"])",
      "[\"\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\"]",
      R"({"dup": 1, "other": 2, "dup": [3]})",
      // Refused by both.
      "",
      "   ",
      "{",
      "[1,]",
      "[1 2]",
      R"({"a" 1})",
      R"({"a": 1,})",
      "{a: 1}",
      "01",
      "1.",
      ".5",
      "1e",
      "-",
      "+1",
      "tru",
      "nul",
      "[1]]",
      "\"unterminated",
      "\"tab\there\"",
      R"("\x")",
      R"("\u12")",
      R"("\ud800")",
      R"("\udc00x")",
      R"("\ud800\u0041")",
      "\"\xC0\xAF\"",
      "\"\xED\xA0\x80\"",
      "\"\xF5\x80\x80\x80\"",
      "\"\xE2\x82\"",
      "NaN",
      "Infinity",
      "[1] x",
      "// comment\n1",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(std::string("text: ") + text);
    JsonDocument doc;
    std::string error;
    const bool ours = doc.Parse(text, kDepth, error);
    // With exceptions off, a refused text comes back as a discarded value instead of a throw, so
    // both verdicts can be compared as plain bools.
    const nlohmann::json theirs = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    // An ASSERT leaves the whole test, so the first disagreement hides the texts after it.
    ASSERT_EQ(ours, !theirs.is_discarded()) << error;
    if (!ours) {
      EXPECT_TRUE(doc.Root().IsNull());
      // rfind with position 0 can only match at the very start, which makes this a prefix check.
      EXPECT_EQ(error.rfind("parse error at line ", 0), 0u) << error;
      continue;
    }
    // Values are compared rather than texts, because spacing and escapes may differ. nlohmann's
    // objects are sorted by key and its numbers compare across kinds, so neither member order nor
    // number kind is tested here.
    EXPECT_EQ(nlohmann::json::parse(doc.Root().Dump()), theirs) << doc.Root().Dump();
  }
}

TEST(JsonDocument, NumbersKeepTheirKind) {
  struct Case {
    const char* text;
    JsonValue::Kind kind;
    double value;
  };
  // A fraction or an exponent makes a Float even when the value is whole, as in 7.0 and 7e0.
  // 18446744073709551616 is 2^64, one past the largest uint64_t, so it becomes a Float too. 1e999
  // is beyond the range of a double and gives infinity, while 1e-999 sinks to 0, which counts as
  // finite.
  const Case cases[] = {
      {"7", JsonValue::Kind::Unsigned, 7},
      {"-7", JsonValue::Kind::Integer, -7},
      {"7.0", JsonValue::Kind::Float, 7},
      {"7e0", JsonValue::Kind::Float, 7},
      {"18446744073709551616", JsonValue::Kind::Float, 18446744073709551616.0},
      {"1e999", JsonValue::Kind::Float, std::numeric_limits<double>::infinity()},
      {"-1e400", JsonValue::Kind::Float, -std::numeric_limits<double>::infinity()},
      {"1e-999", JsonValue::Kind::Float, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    JsonDocument doc;
    std::string error;
    ASSERT_TRUE(doc.Parse(c.text, kDepth, error)) << error;
    EXPECT_EQ(doc.Root().GetKind(), c.kind);
    EXPECT_EQ(doc.Root().AsDouble(), c.value);
    EXPECT_EQ(doc.Root().IsNonFinite(), std::isinf(c.value));
  }
  JsonDocument doc;
  std::string error;
  ASSERT_TRUE(doc.Parse("[18446744073709551615, -9223372036854775808, 3.0]", kDepth, error));
  // Both ends of the 64-bit ranges must come back exactly. Passing through a double would round
  // 18446744073709551615 up to 2^64.
  EXPECT_EQ(doc.Root()[0].AsUnsigned(), std::numeric_limits<uint64_t>::max());
  EXPECT_EQ(doc.Root()[1].AsInteger(), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(doc.Root().Dump(), "[18446744073709551615,-9223372036854775808,3.0]")
      << "a float stays a float when written back";
}

TEST(JsonDocument, ObjectsKeepTheTextsOrderAndTheLastOfARepeatedKey) {
  JsonDocument doc;
  std::string error;
  // The second z replaces the first and takes the later place: z, a, z, m becomes a, z, m with z =
  // 3. The inner object follows the same rule and keeps one k with the value 2.
  ASSERT_TRUE(doc.Parse(R"({"z": 1, "a": 2, "z": 3, "m": {"k": 1, "k": 2}})", kDepth, error)) << error;
  const JsonValue& root = doc.Root();
  ASSERT_EQ(root.Size(), 3u);
  EXPECT_EQ(root.Members()[0].key, "a");
  EXPECT_EQ(root.Members()[1].key, "z");
  EXPECT_EQ(root.Members()[2].key, "m");
  EXPECT_EQ(root.Find("z")->AsUnsigned(), 3u);
  EXPECT_EQ(root.Find("m")->Size(), 1u);
  EXPECT_EQ(root.Find("m")->Find("k")->AsUnsigned(), 2u);
  // Find answers a missing key with a null pointer, so callers must test it before they
  // dereference.
  EXPECT_EQ(root.Find("missing"), nullptr);

  // Past the small-object scan: a repeated key among many members.
  std::string big = "{";
  // Each member ends in a comma and a space, so the repeated keys can be appended directly. That
  // makes 43 members written and 40 distinct keys.
  for (int i = 0; i < 40; ++i) big += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
  big += "\"k7\": 700, \"k3\": 300, \"k7\": 7000}";
  // The same document is parsed into again and must hold only the new text afterwards; root from
  // above is not read past this point.
  ASSERT_TRUE(doc.Parse(big, kDepth, error)) << error;
  EXPECT_EQ(doc.Root().Size(), 40u);
  // k7 occurs three times, with 7, 700 and 7000, and the last one counts.
  EXPECT_EQ(doc.Root().Find("k7")->AsUnsigned(), 7000u);
  EXPECT_EQ(doc.Root().Find("k3")->AsUnsigned(), 300u);
  EXPECT_EQ(doc.Root().Members()[0].key, "k0");
  EXPECT_EQ(doc.Root().Members().back().key, "k7") << "a repeated key keeps its last place";
}

TEST(JsonDocument, ValuesOutliveTheTextAndSurviveAMove) {
  JsonDocument moved;
  {
    std::string text = R"({"name": "short", "list": ["a\nb", "c"]})";
    JsonDocument doc;
    std::string error;
    ASSERT_TRUE(doc.Parse(text, kDepth, error)) << error;
    // The same length is written over the old characters, so a value that still pointed into the
    // text would now read as a run of x.
    text.assign(text.size(), 'x');
    // The inner scope then ends both the text and the emptied document, leaving only what the move
    // carried over.
    moved = std::move(doc);
  }
  EXPECT_EQ(moved.Root().Find("name")->AsString(), "short");
  // The text holds a backslash and an n, the value a real newline. Such a string cannot be a plain
  // slice of the input, and Dump has to escape it again.
  EXPECT_EQ(moved.Root().Find("list")->Elements()[0].AsString(), "a\nb");
  EXPECT_EQ(moved.Root().Dump(), R"({"name":"short","list":["a\nb","c"]})");
}

TEST(JsonDocument, ErrorsSayWhereAndDepthIsRefusedBeforeItIsBuilt) {
  struct Case {
    std::string text;
    const char* error;
  };
  // Lines and columns count from 1. In the third line of the first text, two spaces, the key in
  // columns 3 to 5 and a space put the 2 in column 7. An early end is reported one past the last
  // character: [1, 2 has five, so column 6. The depth error carries no position.
  const Case cases[] = {
      {"{\n  \"a\": 1,\n  \"b\" 2\n}", "parse error at line 3, column 7: expected ':' after a key"},
      {"[1, 2", "parse error at line 1, column 6: unexpected end of input; expected ',' or ']'"},
      {"\"a\xFF\"", "parse error at line 1, column 3: invalid UTF-8 in a string"},
      {std::string(65, '[') + std::string(65, ']'), "nested deeper than 64 levels"},
  };
  for (const Case& c : cases) {
    JsonDocument doc;
    std::string error;
    EXPECT_FALSE(doc.Parse(c.text, kDepth, error));
    EXPECT_EQ(error, c.error) << c.text;
  }
  JsonDocument doc;
  std::string error;
  // Exactly 64 levels still pass, so the limit is inclusive.
  EXPECT_TRUE(doc.Parse(std::string(64, '[') + std::string(64, ']'), kDepth, error)) << error;
}

// IsUtf8 is called on bare bytes here, while the first test puts three of the same bad sequences
// inside JSON strings; the two must agree. F4 90 80 80 would decode to U+110000, the first value
// past the end of Unicode.
TEST(JsonDocument, Utf8CheckMatchesTheParser) {
  EXPECT_TRUE(IsUtf8("plain \xC3\xA9 \xF0\x9F\x98\x80"));
  EXPECT_FALSE(IsUtf8("\xC0\xAF"));          // overlong
  EXPECT_FALSE(IsUtf8("\xED\xA0\x80"));      // a surrogate
  EXPECT_FALSE(IsUtf8("\xE2\x82"));          // cut short
  EXPECT_FALSE(IsUtf8("\xF4\x90\x80\x80"));  // beyond U+10FFFF
}

}  // namespace
}  // namespace engine
