// Owned listeners and allocation-free raising of engine::Event. This program replaces the global
// operator new to count allocations, which is why it is not part of test_engine_core.
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace {
size_t gAllocations = 0;
}  // namespace

// GCC sees the free() below inlined into code that called new and takes it for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;

namespace {

class Listener final : public Component {};

std::string Label(const char* who, int v) {
  std::string s(who);
  s.push_back(static_cast<char>('0' + v));
  return s;
}

TEST(OwnedListenerTest, DestroyedOwnersListenerIsNotCalledAndIsDropped) {
  World world;
  GameObject& a = world.CreateObject("A");
  GameObject& b = world.CreateObject("B");
  Listener& la = a.AddComponent<Listener>();
  Listener& lb = b.AddComponent<Listener>();
  Event<int> e;
  std::vector<std::string> calls;
  // The sentinel lives in A's listener: it is freed when that listener is dropped.
  auto sentinel = std::make_shared<int>(0);
  std::weak_ptr<int> watch = sentinel;
  e.Add(&la, [&calls, s = std::move(sentinel)](int v) { calls.push_back(Label("a", v)); });
  e.Add(&lb, [&calls](int v) { calls.push_back(Label("b", v)); });
  e.Add([&calls](int v) { calls.push_back(Label("free", v)); });
  e.Add(&a, [&calls](int v) { calls.push_back(Label("objA", v)); });
  e.Invoke(1);

  world.Destroy(a);
  world.RunFrame(0.016f);  // A and its component are gone at the end of the frame
  EXPECT_FALSE(watch.expired()) << "not dropped before the next raise";
  EXPECT_EQ(e.Count(), 2u);
  e.Invoke(2);
  EXPECT_TRUE(watch.expired()) << "the dead owner's listener must be dropped, not kept";
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "free1", "objA1", "b2", "free2"}));
}

TEST(OwnedListenerTest, OwnerDestroyedByAnEarlierListenerIsNotCalledInTheSameRaise) {
  World world;
  GameObject& a = world.CreateObject("A");
  Listener& la = a.AddComponent<Listener>();
  Event<> e;
  int late = 0;
  e.Add([&] { world.DestroyImmediate(a); });
  e.Add(&la, [&] { ++late; });
  e.Invoke();
  EXPECT_EQ(late, 0);
  EXPECT_EQ(e.Count(), 1u);
}

TEST(OwnedListenerTest, RemoveAllDropsOnlyThatOwnersListeners) {
  World world;
  GameObject& o = world.CreateObject("O");
  Listener& first = o.AddComponent<Listener>();
  Listener& second = o.AddComponent<Listener>();
  Event<> e;
  int a = 0, b = 0;
  e.Add(&first, [&] { ++a; });
  e.Add(&second, [&] { ++b; });
  e.Add(&first, [&] { ++a; });
  EXPECT_EQ(e.RemoveAll(&first), 2u);
  EXPECT_EQ(e.RemoveAll(&first), 0u);
  e.Invoke();
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(e.Count(), 1u);
}

TEST(OwnedListenerTest, RemoveAllDuringARaiseStopsLaterListenersOfThatOwner) {
  World world;
  GameObject& o = world.CreateObject("O");
  Listener& owner = o.AddComponent<Listener>();
  Event<> e;
  std::vector<std::string> calls;
  bool once = true;
  e.Add([&] {
    calls.push_back("first");
    if (!std::exchange(once, false)) return;
    e.RemoveAll(&owner);
    e.Add(&owner, [&] { calls.push_back("added"); });  // joins after this raise
  });
  e.Add(&owner, [&] { calls.push_back("removed"); });
  e.Invoke();
  e.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "added"}));
}

TEST(OwnedListenerTest, NestedRaiseCallsEachListenerOncePerRaise) {
  Event<int> e;
  std::vector<int> calls;
  e.Add([&](int depth) {
    calls.push_back(depth);
    if (depth == 0) e.Invoke(1);
  });
  e.Add([&](int depth) { calls.push_back(10 + depth); });
  e.Invoke(0);
  EXPECT_EQ(calls, (std::vector<int>{0, 1, 11, 10}));
}

TEST(OwnedListenerTest, RaisingAllocatesNothing) {
  World world;
  GameObject& o = world.CreateObject("O");
  Listener& owner = o.AddComponent<Listener>();
  Event<const std::string&, int> e;
  // Captures too big for std::function's small buffer: copying one would allocate.
  std::array<int, 16> payload{};
  int sum = 0;
  for (int i = 0; i < 8; ++i) {
    payload[0] = i;
    e.Add(i % 2 ? &owner : nullptr, [payload, &sum](const std::string& s, int v) {
      sum += payload[0] + v + static_cast<int>(s.size());
    });
  }
  ListenerToken self = 0;
  self = e.Add([&](const std::string&, int) { e.Remove(self); });  // removal inside a raise
  const std::string name = "a name longer than the small-string buffer";
  const size_t before = gAllocations;
  for (int i = 0; i < 100; ++i) e.Invoke(name, 1);
  EXPECT_EQ(gAllocations - before, 0u);
  EXPECT_GT(sum, 0);
  EXPECT_EQ(e.Count(), 8u);
}

}  // namespace
