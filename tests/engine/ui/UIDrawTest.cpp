// What the UI puts on screen: group alpha in the drawn colour, cached text, and a fixture scene
// with a lit sprite, a shape and UI over them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/CoreTypes.h"
#include "engine/data/Assets.h"
#include "engine/data/MessageCatalog.h"
#include "engine/platform/Log.h"
#include "engine/render/GlobalLight2D.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UiTypes.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/PlatformTempDir.h"

using namespace engine;
using nozzle_test::PixelNear;
using nozzle_test::UiWorld;

namespace {

TEST(UiDraw, GroupAlphaMultipliesDownToTheDrawnColour) {
  UiWorld f;
  f.AddCamera({0, 0}, 5, {0, 0, 0, 1});
  GameObject& outer = f.AddRect("Outer", {0, 0}, {200, 100});
  auto& outerGroup = outer.AddComponent<CanvasGroup>();
  outerGroup.alpha = 0.5f;
  GameObject& inner = f.AddRect("Inner", {0, 0}, {100, 50}, &outer);
  inner.AddComponent<CanvasGroup>().alpha = 0.5f;
  inner.AddComponent<UIImage>().color = {1, 1, 1, 1};
  GameObject& side = f.AddRect("Side", {70, 0}, {40, 40}, &outer);
  side.AddComponent<UIImage>().color = {1, 1, 1, 0.5f};
  f.Frame();
  EXPECT_TRUE(PixelNear(f.At(160, 90), 64, 64, 64)) << "0.5 * 0.5";
  EXPECT_TRUE(PixelNear(f.At(230, 90), 64, 64, 64)) << "0.5 group * 0.5 colour alpha";
  outerGroup.alpha = 0;
  f.Frame();
  EXPECT_TRUE(PixelNear(f.At(160, 90), 0, 0, 0));
  outerGroup.alpha = 1;
  outerGroup.SetEnabled(false);  // a disabled group does not fade
  f.Frame();
  EXPECT_TRUE(PixelNear(f.At(160, 90), 128, 128, 128));
}

TEST(UiDraw, TextIsRenderedOnceUntilItChanges) {
  UiWorld f;
  f.AddCamera({0, 0}, 5, {0, 0, 0, 1});
  GameObject& o = f.AddRect("Text", {0, 0}, {300, 100});
  auto& text = o.AddComponent<UIText>();
  text.text = "Tokens 3";
  text.fontSize = 24;
  text.alignment = TextAlignment::MiddleCenter;
  f.Frame();
  f.Frame();
  EXPECT_EQ(text.RenderCount(), 1u);
  const Vec2 single = text.RenderedSize();
  EXPECT_GT(single.x, 40);
  EXPECT_LT(single.x, 300);

  int lit = 0;
  for (int x = 10; x < 310; ++x)
    for (int y = 40; y < 140; ++y) lit += f.At(x, y).r > 128 ? 1 : 0;
  EXPECT_GT(lit, 50) << "glyphs on screen";

  text.color = {1, 0, 0, 0.5f};
  f.Frame();
  EXPECT_EQ(text.RenderCount(), 1u) << "colour is applied when drawing";
  text.SetText("Tokens 4\nand a second line");
  f.Frame();
  EXPECT_EQ(text.RenderCount(), 2u);
  EXPECT_GT(text.RenderedSize().y, single.y * 1.5f) << "two lines";
  text.SetText("");
  f.Frame();
  EXPECT_EQ(text.RenderedSize(), (Vec2{0, 0}));
}

// Data texts are keys: the catalogue's text is drawn, anew when the language changes, and a longer
// translation that would wrap past its button is set smaller until it fits.
TEST(UiDraw, TextShowsItsTranslationAndShrinksToStayInsideItsRect) {
  PlatformTempDir dir;
  std::filesystem::create_directories(dir / "locale");
  std::ofstream(dir / "locale/de.po") << "msgid \"Skip story\"\nmsgstr \"Geschichte \u00fcberspringen\"\n";
  const std::string root = Assets::Root();
  Assets::SetRoot(dir.Path());
  UiWorld f;
  f.AddCamera({0, 0}, 5, {0, 0, 0, 1});
  GameObject& o = f.AddRect("Label", {0, 0}, {200, 40});
  auto& text = o.AddComponent<UIText>();
  text.text = "Skip story";
  text.fontSize = 28;
  f.Frame();
  const Vec2 english = text.RenderedSize();
  EXPECT_EQ(text.RenderedText(), "Skip story");
  MessageCatalog::Use("de");
  f.Frame();
  EXPECT_EQ(text.RenderedText(), "Geschichte \u00fcberspringen");
  EXPECT_EQ(text.RenderCount(), 2u);
  EXPECT_LE(text.RenderedSize().y, 40) << "two lines, smaller, inside the rect";
  EXPECT_GT(text.RenderedSize().y, english.y) << "still two lines";
  MessageCatalog::Use("en");
  f.Frame();
  EXPECT_EQ(text.RenderedSize(), english);
  Assets::SetRoot(root);
}

// A word wider than its rect (a translation on a narrow button) is set smaller to stay whole,
// rather than cut into two lines; a word that fits is left at its size.
TEST(UiDraw, AWordTooWideForItsRectShrinksRatherThanBreaks) {
  UiWorld f;
  f.AddCamera({0, 0}, 5, {0, 0, 0, 1});
  auto& wide = f.AddRect("Wide", {0, 0}, {400, 200}).AddComponent<UIText>();
  auto& narrow = f.AddRect("Narrow", {0, 0}, {130, 200}).AddComponent<UIText>();
  for (UIText* text : {&wide, &narrow}) {
    text->text = "ZUENDEN";
    text->fontSize = 40;
    text->translate = false;
  }
  f.Frame();
  const Vec2 whole = wide.RenderedSize();
  ASSERT_GT(whole.x, 130) << "the word is wider than the narrow rect at its own size";
  EXPECT_LE(narrow.RenderedSize().x, 130);
  EXPECT_LE(narrow.RenderedSize().y, whole.y) << "one line, not the word cut in two";
}

// A label stretched over its button is laid out inside the button's padding, so a long word set
// smaller to fit still keeps clear of the edge; on a small button the margin gives way to a
// quarter of the button on each side.
TEST(UiDraw, AButtonsLabelKeepsClearOfItsEdge) {
  struct Case {
    Vec2 size;
    Vec2 inset;
  };
  for (const Case& c : {Case{{200, 60}, {16, 6}}, Case{{40, 20}, {10, 5}}}) {
    UiWorld f;
    f.AddCamera({0, 0}, 5, {0, 0, 0, 1});
    GameObject& button = f.AddRect("Button", {0, 0}, c.size);
    button.AddComponent<UIButton>();
    GameObject& label = f.AddRect("Label", {0, 0}, {0, 0}, &button);
    auto& rt = *label.GetComponent<RectTransform>();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    auto& text = label.AddComponent<UIText>();
    text.text = "ZUENDEN";
    text.fontSize = 40;
    text.translate = false;
    f.Frame();
    const UIRect outer = button.GetComponent<RectTransform>()->ScreenRect();
    const UIRect inner = rt.ScreenRect();
    EXPECT_EQ(inner.min, outer.min + c.inset) << c.size.x;
    EXPECT_EQ(inner.max, outer.max - c.inset) << c.size.x;
    if (c.size.x > 100) {
      EXPECT_LE(text.RenderedSize().x, inner.Size().x) << "set smaller, inside the margin";
    }
  }
}

// A text set by code far beyond the limit is drawn as its first kMaxTextBytes, cut between
// characters, with one error line (it overflowed the font library's stack before).
TEST(UiDraw, ATextBeyondTheLimitIsDrawnCutWithOneError) {
  UiWorld f;
  f.AddCamera({0, 0}, 5, {0, 0, 0, 1});
  auto& cut = f.AddRect("Long", {0, 0}, {300, 100}).AddComponent<UIText>();
  auto& limit = f.AddRect("Limit", {0, 0}, {300, 100}).AddComponent<UIText>();
  std::string huge;
  while (huge.size() < 10'000'000) huge += "\xC3\xA9t\xC3\xA9 ";  // "été ", 6 bytes
  cut.SetText(huge);
  // 682 words fill 4092 bytes; then "ét" and the first byte of an "é" reach 4096, so the cut
  // falls before that "é".
  limit.SetText(huge.substr(0, UIText::kMaxTextBytes - 1));
  LogCapture log;
  f.Frame();
  f.Frame();
  EXPECT_EQ(cut.RenderCount(), 1u);
  EXPECT_EQ(cut.RenderedSize(), limit.RenderedSize()) << "the same start is drawn";
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "UIText on \"Long\": text: " + std::to_string(huge.size()) +
                                                " bytes; at most 4096 are shown"));
}

TEST(UiDraw, DeveloperSceneShowsLitWorldUnderUnlitUi) {
  RegisterCoreTypes();
  RegisterRenderTypes();
  RegisterUiTypes();
  UiWorld f(1280, 720, UISettings{});
  f.world->DestroyImmediate(*f.canvas);
  // The program's own developer scene (nozzle --scene dev/DevRenderShowcase), not a copy of it.
  Assets::SetRoot(NOZZLE_SOURCE_ASSETS);
  ASSERT_TRUE(f.world->LoadSceneNow("dev/DevRenderShowcase"));
  f.Frame();
  // 72 pixels per unit; the sprite spans x 280..568, the badge 266..346 over its left edge.
  EXPECT_TRUE(PixelNear(f.At(450, 360), 128, 0, 0)) << "the sprite at half light";
  EXPECT_TRUE(PixelNear(f.At(320, 360), 0, 0, 255)) << "the UI image over the sprite, unlit";
  EXPECT_TRUE(PixelNear(f.At(270, 360), 0, 0, 255)) << "the UI image beside it";
  EXPECT_TRUE(PixelNear(f.At(784, 576), 0, 128, 0)) << "inside the filled outline, lit";
  EXPECT_TRUE(PixelNear(f.At(1000, 360), 26, 26, 77)) << "in the outline's notch: the clear colour";
  int glyph = 0;
  for (int x = 400; x < 880; ++x)
    for (int y = 13; y < 93; ++y) {
      const auto p = f.At(x, y);
      glyph += (p.r > 100 && p.g > 100 && p.b < 70) ? 1 : 0;
    }
  EXPECT_GT(glyph, 100) << "the half-transparent yellow title";

  GlobalLight2D::Current()->intensity = 1;
  f.Frame();
  EXPECT_TRUE(PixelNear(f.At(450, 360), 255, 0, 0));
  EXPECT_TRUE(PixelNear(f.At(320, 360), 0, 0, 255));
}

}  // namespace
