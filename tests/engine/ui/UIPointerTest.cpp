// Pointers go to the topmost active control under them, each pointer on its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/HeadlessInput.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using nozzle_test::UiWorld;

namespace {

// Reference resolution = screen (320 x 180), so units are pixels; the centre is (160, 90).
class PointerTest : public ::testing::Test {
 protected:
  // Gives the button listeners that write "down", "up" or "click" plus its name to log, so a test
  // can compare the exact order of events. They keep the name pointer, not a copy of the text, so
  // pass string literals.
  UIButton& AddButton(const char* name, Vec2 offset, Vec2 size, GameObject* parent = nullptr) {
    GameObject& o = f.AddRect(name, offset, size, parent);
    o.AddComponent<UIImage>();
    auto& b = o.AddComponent<UIButton>();
    b.onPointerDown.AddListener([this, name] { log.push_back(std::string("down ") + name); });
    b.onPointerUp.AddListener([this, name] { log.push_back(std::string("up ") + name); });
    b.onClick.AddListener([this, name] { log.push_back(std::string("click ") + name); });
    return b;
  }
  void Frame() { f.Frame(); }
  UiWorld f;
  std::vector<std::string> log;
};

TEST_F(PointerTest, TopmostControlWins) {
  // Offsets count from the screen centre, so Below covers x 110 to 210 and Above x 140 to 240: 180
  // lies in both, 115 in Below alone. No frame is run in this test, so the lookups must answer
  // from the objects as they stand at the call.
  AddButton("Below", {0, 0}, {100, 100});
  UIButton& above = AddButton("Above", {30, 0}, {100, 100});  // later sibling: drawn on top
  EXPECT_EQ(f.ui->ButtonAt({180, 90}), &above) << "where they overlap";
  EXPECT_EQ(f.ui->ButtonAt({115, 90})->GetGameObject().Name(), "Below");
  EXPECT_EQ(f.ui->ButtonAt({10, 10}), nullptr);

  above.GetGameObject().SetActive(false);
  EXPECT_EQ(f.ui->ButtonAt({180, 90})->GetGameObject().Name(), "Below") << "inactive controls take nothing";
  above.GetGameObject().SetActive(true);

  // A label on top does not block (text ignores pointers by default), a child image of the button
  // hands the pointer to the button, a panel above swallows it.
  GameObject& label = f.AddRect("Label", {0, 0}, {300, 160});
  label.AddComponent<UIText>().text = "label";
  EXPECT_EQ(f.ui->ButtonAt({180, 90}), &above);
  // The icon is centred on Above, so it covers x 180 to 200. RaycastAt names the object hit, while
  // ButtonAt goes on from it to the button that holds it.
  GameObject& icon = f.AddRect("Icon", {0, 0}, {20, 20}, &above.GetGameObject());
  icon.AddComponent<UIImage>();
  EXPECT_EQ(f.ui->RaycastAt({190, 90}), &icon);
  EXPECT_EQ(f.ui->ButtonAt({190, 90}), &above);
  // The panel covers the whole screen and has no button on itself or its parents, so ButtonAt ends
  // with nullptr and does not fall through to Above.
  GameObject& panel = f.AddRect("Panel", {0, 0}, {320, 180});
  auto& panelImage = panel.AddComponent<UIImage>();
  EXPECT_EQ(f.ui->RaycastAt({180, 90}), &panel);
  EXPECT_EQ(f.ui->ButtonAt({180, 90}), nullptr);
  panelImage.raycastTarget = false;
  EXPECT_EQ(f.ui->ButtonAt({180, 90}), &above);
  // Turned back on so that only the group can be what lets the pointer through.
  panelImage.raycastTarget = true;
  panel.AddComponent<CanvasGroup>().blocksRaycasts = false;
  EXPECT_EQ(f.ui->ButtonAt({180, 90}), &above) << "a group that lets pointers through";
}

TEST_F(PointerTest, LaterCanvasOrderIsOnTop) {
  AddButton("OnFirst", {0, 0}, {100, 100});
  GameObject& overlay = f.world->CreateObject("Overlay");
  auto& second = overlay.AddComponent<Canvas>();
  UIButton& top = AddButton("OnSecond", {0, 0}, {100, 100}, &overlay);
  EXPECT_EQ(f.ui->ButtonAt({160, 90}), &top);
  // Until here both canvases have their default order and the one made later wins; a lower order
  // sends it behind the first.
  second.sortingOrder = -1;
  EXPECT_EQ(f.ui->ButtonAt({160, 90})->GetGameObject().Name(), "OnFirst");
}

TEST_F(PointerTest, TwoFingersHoldTwoButtons) {
  // Offsets are y up but pointer positions are y down, so {-100, -50} is centred at (160 - 100, 90
  // + 50) = (60, 140).
  UIButton& left = AddButton("Left", {-100, -50}, {80, 60});
  UIButton& right = AddButton("Right", {100, -50}, {80, 60});
  ASSERT_TRUE(HeadlessInput::PointerDown(1, {60, 140}));
  ASSERT_TRUE(HeadlessInput::PointerDown(2, {260, 140}));
  Frame();
  EXPECT_TRUE(left.IsPressed());
  EXPECT_TRUE(right.IsPressed());
  EXPECT_EQ(log, (std::vector<std::string>{"down Left", "down Right"}));

  log.clear();
  ASSERT_TRUE(HeadlessInput::PointerUp(1));
  Frame();
  EXPECT_FALSE(left.IsPressed());
  EXPECT_TRUE(right.IsPressed()) << "the other finger still holds its button";
  EXPECT_EQ(log, (std::vector<std::string>{"up Left", "click Left"}));

  log.clear();
  // The move gets a frame of its own, so it is handled before the lift. The up still goes to
  // Right, where the press began.
  ASSERT_TRUE(HeadlessInput::PointerMove(2, {10, 10}));  // slides off before lifting
  Frame();
  ASSERT_TRUE(HeadlessInput::PointerUp(2));
  Frame();
  EXPECT_FALSE(right.IsPressed());
  EXPECT_EQ(log, (std::vector<std::string>{"up Right"})) << "released elsewhere: up, no click";
}

TEST_F(PointerTest, DisabledOrNonInteractableButtonsTakeNoPress) {
  UIButton& b = AddButton("B", {0, 0}, {100, 100});
  b.interactable = false;
  // A press refused at the down stays refused: its up is silent too, so log is still empty when
  // the second half starts.
  ASSERT_TRUE(HeadlessInput::PointerDown(0, {160, 90}));
  Frame();
  ASSERT_TRUE(HeadlessInput::PointerUp(0));
  Frame();
  EXPECT_TRUE(log.empty());

  b.interactable = true;
  ASSERT_TRUE(HeadlessInput::PointerDown(0, {160, 90}));
  Frame();
  b.GetGameObject().SetActive(false);  // hidden while held: the up still reaches it, no click
  ASSERT_TRUE(HeadlessInput::PointerUp(0));
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"down B", "up B"}));
  EXPECT_FALSE(b.IsPressed());
}

TEST_F(PointerTest, DesignerBindingsRunBeforeCodeListeners) {
  // A bindable method on a component of another object, as a data file would bind it.
  struct Counter final : public Component {
    void Hit() { ++hits; }
    int hits = 0;
  };
  // The binding below finds the method by these two names, so the strings in both places must
  // match.
  TypeRegistry::Get().Component<Counter>("PointerTestCounter").Method("Hit", &Counter::Hit);
  GameObject& target = f.world->CreateObject("Target");
  auto& counter = target.AddComponent<Counter>();
  UIButton& b = AddButton("B", {0, 0}, {100, 100});
  b.onClick.Bindings().push_back({Ref<GameObject>(target), "PointerTestCounter", "Hit", {}});
  // Starts at -1 to tell a listener that never ran (-1) from one that ran before the binding (0).
  int hitsSeenByListener = -1;
  b.onClick.AddListener([&] { hitsSeenByListener = counter.hits; });
  ASSERT_TRUE(HeadlessInput::PointerDown(0, {160, 90}));
  Frame();
  ASSERT_TRUE(HeadlessInput::PointerUp(0));
  Frame();
  EXPECT_EQ(counter.hits, 1);
  EXPECT_EQ(hitsSeenByListener, 1);
}

TEST(UiLayoutInWorld, AnchoredButtonKeepsItsCornerAtTwoScreenSizes) {
  for (const Vec2 screen : {Vec2{320, 180}, Vec2{240, 240}}) {
    SCOPED_TRACE(screen.x);
    UiWorld f(static_cast<int>(screen.x), static_cast<int>(screen.y), UiWorld::Reference(320, 180));
    GameObject& o = f.AddRect("Corner", {-10, 10}, {40, 40});
    auto& rt = *o.GetComponent<RectTransform>();
    // With anchors and pivot on the bottom-right corner the offset is the distance between the two
    // corners: 10 units in and 10 up.
    rt.anchorMin = rt.anchorMax = rt.pivot = {1, 0};
    o.AddComponent<UIImage>().color = {1, 0, 0, 1};
    f.Frame();
    // At 240 x 240 the width is 0.75 of the reference and the height 4/3 of it. With the default
    // match these cancel, sqrt(0.75 * 4/3) = 1, so the button stays 40 pixels wide and its corner
    // moves from (310, 170) to (230, 230).
    const float s = UISystem::ScaleFor(screen, f.ui->Settings());
    EXPECT_NEAR(rt.ScreenRect().max.x, screen.x - 10 * s, 1e-3f);
    EXPECT_NEAR(rt.ScreenRect().max.y, screen.y - 10 * s, 1e-3f);
    EXPECT_NEAR(rt.ScreenRect().Size().x, 40 * s, 1e-3f);
    const int px = static_cast<int>(screen.x - 10 * s - 2), py = static_cast<int>(screen.y - 10 * s - 2);
    EXPECT_TRUE(nozzle_test::PixelNear(f.At(px, py), 255, 0, 0));
    EXPECT_EQ(f.ui->RaycastAt({screen.x - 10 * s - 2, screen.y - 10 * s - 2}), &o);
  }
}

}  // namespace
