// engine::Event: listener order and changes during a raise, owned listeners, scoped connections,
// raising only by the owner, and allocation-free raising. This program replaces the global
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
// Checks the order in which an Event calls its listeners and what happens when listeners are
// added, removed or lose their owner during a raise. Raiser owns the event under test and passes
// Raise on to Invoke; most listeners note their calls in a local list or counter. This counter
// goes up on each call to the replaced operator new below, so the allocation test compares its
// value before and after a run of raises. The tests with owners also need a World, whose objects
// they destroy.
size_t gAllocations = 0;
}  // namespace

// GCC sees the free() below inlined into code that called new and takes it for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

// A request for 0 bytes asks malloc for 1, since malloc(0) may return null while operator new must
// not. The default array form calls this one, so array allocations are counted too.
void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Memory from the operator above comes from malloc, so both delete forms must hand it to free. The
// compiler may pick the sized one when it knows the size.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;

namespace {

// Has no hooks; it is there to own listeners and be destroyed.
class Listener final : public Component {};

// The events under test belong to this type, the only one that may raise them.
template <class... Args>
class Raiser final {
 public:
  Event<Raiser, Args...> event;
  // The arguments go on as named values, so a listener cannot empty one for those after it. With a
  // const std::string& argument the string is not copied on the way.
  void Raise(Args... args) { event.Invoke(args...); }
};

// Access is part of what a requires expression checks, so a private Invoke makes this false
// instead of an error. The event tested takes no arguments, so a wrong argument list cannot be the
// cause.
template <class E>
concept RaisableFromOutside = requires(E& e) { e.Invoke(); };
static_assert(!RaisableFromOutside<Event<Raiser<>>>, "only the owner raises its event");

// Works for values 0 to 9, since it adds one character: Label("a", 1) gives "a1".
std::string Label(const char* who, int v) {
  std::string s(who);
  s.push_back(static_cast<char>('0' + v));
  return s;
}

TEST(EventTest, ListenersInAddOrderAndRemovalDuringInvoke) {
  Raiser<int> raiser;
  auto& e = raiser.event;
  std::vector<std::string> calls;
  // Declared before the listener that uses it. The lambda captures it by reference and reads it
  // only when called, after Add has stored the token.
  ListenerToken second = 0;
  e.Add([&](int v) { calls.push_back(Label("a", v)); });
  second = e.Add([&](int v) {
    calls.push_back(Label("b", v));
    e.Remove(second);  // removes itself mid-invoke
  });
  e.Add([&](int v) { calls.push_back(Label("c", v)); });
  raiser.Raise(1);
  raiser.Raise(2);
  // "b" removes itself in the first raise, and "c" behind it must still be called. In the second
  // raise only "a" and "c" are left.
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2"}));
  EXPECT_FALSE(e.Remove(second));
  EXPECT_EQ(e.Count(), 2u);
}

TEST(EventTest, ListenerAddedDuringInvokeWaitsForTheNextOne) {
  Raiser<> raiser;
  auto& e = raiser.event;
  int late = 0;
  // Each raise adds one more listener. The one from the first raise is called in the second, and
  // the one added in the second is not called yet, so late ends at 1.
  e.Add([&] { e.Add([&] { ++late; }); });
  raiser.Raise();
  EXPECT_EQ(late, 0);
  raiser.Raise();
  EXPECT_EQ(late, 1);
}

TEST(OwnedListenerTest, DestroyedOwnersListenerIsNotCalledAndIsDropped) {
  World world;
  GameObject& a = world.CreateObject("A");
  GameObject& b = world.CreateObject("B");
  Listener& la = a.AddComponent<Listener>();
  Listener& lb = b.AddComponent<Listener>();
  Raiser<int> raiser;
  auto& e = raiser.event;
  std::vector<std::string> calls;
  // The sentinel lives in A's listener: it is freed when that listener is dropped.
  auto sentinel = std::make_shared<int>(0);
  // Watches the captured value without keeping it alive, so it expires exactly when the listener
  // holding the sentinel is dropped.
  std::weak_ptr<int> watch = sentinel;
  e.Add(&la, [&calls, s = std::move(sentinel)](int v) { calls.push_back(Label("a", v)); });
  e.Add(&lb, [&calls](int v) { calls.push_back(Label("b", v)); });
  e.Add([&calls](int v) { calls.push_back(Label("free", v)); });
  e.Add(&a, [&calls](int v) { calls.push_back(Label("objA", v)); });
  raiser.Raise(1);

  world.Destroy(a);
  world.RunFrame(0.016f);  // A and its component are gone at the end of the frame
  EXPECT_FALSE(watch.expired()) << "not dropped before the next raise";
  // Count already leaves out the two listeners whose owners are gone, the one of the component and
  // the one of the object, though they are still stored.
  EXPECT_EQ(e.Count(), 2u);
  raiser.Raise(2);
  EXPECT_TRUE(watch.expired()) << "the dead owner's listener must be dropped, not kept";
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "free1", "objA1", "b2", "free2"}));
}

TEST(OwnedListenerTest, OwnerDestroyedByAnEarlierListenerIsNotCalledInTheSameRaise) {
  World world;
  GameObject& a = world.CreateObject("A");
  Listener& la = a.AddComponent<Listener>();
  Raiser<> raiser;
  auto& e = raiser.event;
  int late = 0;
  // No World hook is running, so the object goes at once and the owner is dead before the raise
  // reaches the second listener.
  e.Add([&] { world.DestroyImmediate(a); });
  e.Add(&la, [&] { ++late; });
  raiser.Raise();
  EXPECT_EQ(late, 0);
  EXPECT_EQ(e.Count(), 1u);
}

TEST(OwnedListenerTest, RemoveAllDropsOnlyThatOwnersListeners) {
  World world;
  GameObject& o = world.CreateObject("O");
  Listener& first = o.AddComponent<Listener>();
  Listener& second = o.AddComponent<Listener>();
  Raiser<> raiser;
  auto& e = raiser.event;
  int a = 0, b = 0;
  e.Add(&first, [&] { ++a; });
  e.Add(&second, [&] { ++b; });
  e.Add(&first, [&] { ++a; });
  // Both listeners of "first" go, though one of the other owner was added between them. A second
  // call finds nothing and returns 0.
  EXPECT_EQ(e.RemoveAll(&first), 2u);
  EXPECT_EQ(e.RemoveAll(&first), 0u);
  raiser.Raise();
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(e.Count(), 1u);
}

TEST(OwnedListenerTest, RemoveAllDuringARaiseStopsLaterListenersOfThatOwner) {
  World world;
  GameObject& o = world.CreateObject("O");
  Listener& owner = o.AddComponent<Listener>();
  Raiser<> raiser;
  auto& e = raiser.event;
  std::vector<std::string> calls;
  bool once = true;
  e.Add([&] {
    calls.push_back("first");
    // std::exchange gives true once and false afterwards, so the removal and the new listener
    // happen in the first raise only.
    if (!std::exchange(once, false)) return;
    e.RemoveAll(&owner);
    e.Add(&owner, [&] { calls.push_back("added"); });  // joins after this raise
  });
  e.Add(&owner, [&] { calls.push_back("removed"); });
  raiser.Raise();
  raiser.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "added"}));
}

TEST(OwnedListenerTest, NestedRaiseCallsEachListenerOncePerRaise) {
  Raiser<int> raiser;
  auto& e = raiser.event;
  std::vector<int> calls;
  // Traced: the outer raise pushes 0, the nested one pushes 1 and 11, and then the outer one goes
  // on with 10.
  e.Add([&](int depth) {
    calls.push_back(depth);
    if (depth == 0) raiser.Raise(1);
  });
  e.Add([&](int depth) { calls.push_back(10 + depth); });
  raiser.Raise(0);
  EXPECT_EQ(calls, (std::vector<int>{0, 1, 11, 10}));
}

TEST(OwnedListenerTest, RaisingAllocatesNothing) {
  World world;
  GameObject& o = world.CreateObject("O");
  Listener& owner = o.AddComponent<Listener>();
  Raiser<const std::string&, int> raiser;
  auto& e = raiser.event;
  // Captures too big for std::function's small buffer: copying one would allocate.
  std::array<int, 16> payload{};
  int sum = 0;
  for (int i = 0; i < 8; ++i) {
    payload[0] = i;
    // Odd rounds have an owner and even ones pass null, so the raises go through both kinds. Each
    // lambda keeps its own copy of payload, with its round number in front.
    e.Add(i % 2 ? &owner : nullptr, [payload, &sum](const std::string& s, int v) {
      sum += payload[0] + v + static_cast<int>(s.size());
    });
  }
  ListenerToken self = 0;
  self = e.Add([&](const std::string&, int) { e.Remove(self); });  // removal inside a raise
  const std::string name = "a name longer than the small-string buffer";
  // Read after the listeners and the name are made, so only the raises count. The first of them
  // also covers a removal inside a raise.
  const size_t before = gAllocations;
  for (int i = 0; i < 100; ++i) raiser.Raise(name, 1);
  EXPECT_EQ(gAllocations - before, 0u);
  EXPECT_GT(sum, 0);
  EXPECT_EQ(e.Count(), 8u);
}

TEST(EventConnectionTest, TheListenerStaysWhileItsConnectionLivesWhereverItMoves) {
  Raiser<int> raiser;
  std::vector<int> heard;
  EventConnection kept;
  {
    EventConnection first = raiser.event.Connect([&heard](int v) { heard.push_back(v); });
    EXPECT_TRUE(first.Connected());
    raiser.Raise(1);
    // The connection now lives in kept, so the listener must outlast the inner scope.
    kept = std::move(first);  // the moved-from one going removes nothing
  }
  raiser.Raise(2);
  EXPECT_TRUE(kept.Connected());
  {
    EventConnection gone = raiser.event.Connect([&heard](int v) { heard.push_back(10 + v); });
    raiser.Raise(3);
  }
  raiser.Raise(4);
  kept.Disconnect();
  EXPECT_FALSE(kept.Connected());
  raiser.Raise(5);
  // 13 is the second listener hearing 3. It is gone with its scope before 4, and 5 reaches nobody.
  EXPECT_EQ(heard, (std::vector<int>{1, 2, 3, 13, 4}));
  EXPECT_EQ(raiser.event.Count(), 0u);
}

TEST(EventConnectionTest, AConnectionEndedInARaiseIsNotCalledAgainAndOneOutlivingItsEventIsHarmless) {
  auto raiser = std::make_unique<Raiser<>>();
  int calls = 0;
  EventConnection self;
  self = raiser->event.Connect([&] {
    // The first raise calls both listeners and the second only the later one: 2 + 1 = 3.
    ++calls;
    self.Disconnect();
  });
  EventConnection later = raiser->event.Connect([&] { ++calls; });
  raiser->Raise();
  raiser->Raise();
  EXPECT_EQ(calls, 3);
  raiser.reset();
  EXPECT_FALSE(later.Connected());
  later.Disconnect();  // the event is gone: nothing to remove
}

}  // namespace
