#pragma once
// Event<Owner, Args...>: listeners called synchronously in the order they were added. Anyone may
// listen; only the owner type raises (Invoke is private to it), so what an event announces is
// what its owner did.
//
// A listener may name its owner (a game object or a component). From the moment the owner is
// destroyed the listener is never called again; it is dropped at the next raise (or when the list
// next has to grow), so a component that forgets to unsubscribe cannot be called after it is gone:
//   GameController::Instance()->tokenCountChanged.Add(this, [this](int d) { Show(d); });
// A holder that is not an object listens through a connection that removes the listener when it
// goes (see EventConnection).
//
// Listeners may be added or removed while the event is being raised, also from inside a listener
// and by a nested raise: one removed then is not called again (not even later in the same raise);
// one added then is first called by the next raise. Raising allocates nothing: the callables are
// called where they are stored, and nothing is added to or removed from that list while a raise
// runs (changes made then are applied when the outermost raise ends).
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/EventConnection.h"
#include "engine/core/Object.h"

namespace engine {

template <class Owner, class... Args>
class Event {
  friend Owner;

 public:
  using Listener = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // A listener that lives as long as the event (or until removed by its token).
  ListenerToken Add(Listener listener) { return Add(nullptr, std::move(listener)); }
  // A listener that ends with `owner` (null: no owner). The owner is held by its handle.
  ListenerToken Add(const Object* owner, Listener listener) {
    std::vector<Entry>& into = depth_ > 0 ? added_ : listeners_;
    // Dead owners' entries go before the list grows, so a list that is never raised stays small.
    if (depth_ == 0 && into.size() == into.capacity()) DropDead();
    into.push_back({++lastToken_, owner ? owner->GetHandle() : Handle{}, std::move(listener), false});
    return lastToken_;
  }

  // A listener that lives as long as the connection returned (or the event, if that goes first).
  [[nodiscard]] EventConnection Connect(Listener listener) {
    if (!remover_)
      remover_ = std::make_shared<const EventConnection::Remover>([this](ListenerToken t) { Remove(t); });
    return EventConnection(remover_, Add(std::move(listener)));
  }

  // False when the token names no listener (already removed, or dropped with its owner).
  bool Remove(ListenerToken token) {
    for (auto* list : {&listeners_, &added_}) {
      for (Entry& e : *list) {
        if (e.token != token || !Callable(e)) continue;
        e.removed = true;
        if (depth_ == 0) Compact();
        return true;
      }
    }
    return false;
  }
  // Removes every listener of `owner`; returns how many.
  size_t RemoveAll(const Object* owner) {
    if (!owner) return 0;
    const Handle h = owner->GetHandle();
    size_t n = 0;
    for (auto* list : {&listeners_, &added_}) {
      for (Entry& e : *list) {
        if (e.owner != h || e.removed) continue;
        e.removed = true;
        ++n;
      }
    }
    if (depth_ == 0) Compact();
    return n;
  }
  void Clear() {
    for (Entry& e : listeners_) e.removed = true;
    added_.clear();
    if (depth_ == 0) listeners_.clear();
  }
  // Listeners that a raise would call now (a dead owner's are not counted).
  [[nodiscard]] size_t Count() const {
    size_t n = 0;
    for (const auto* list : {&listeners_, &added_})
      for (const Entry& e : *list) n += Callable(e) ? 1 : 0;
    return n;
  }

 private:
  // Calls every listener present when the raise began, in order.
  void Invoke(Args... args) {
    ++depth_;
    // The list cannot grow or shrink until the outermost raise ends, so indices and the callables
    // stay where they are even when a listener adds, removes or raises again.
    const size_t n = listeners_.size();
    for (size_t i = 0; i < n; ++i) {
      Entry& e = listeners_[i];
      if (e.removed) continue;
      if (!Callable(e)) {
        e.removed = true;
        continue;
      }
      e.fn(args...);
    }
    if (--depth_ == 0) Compact();
  }

  struct Entry {
    ListenerToken token;
    Handle owner;  // generation 0: no owner
    Listener fn;
    bool removed;
  };
  static bool Callable(const Entry& e) {
    return !e.removed && (e.owner.generation == 0 || Object::Resolve(e.owner) != nullptr);
  }
  void DropDead() {
    std::erase_if(listeners_, [](const Entry& e) { return !Callable(e); });
  }
  void Compact() {
    std::erase_if(listeners_, [](const Entry& e) { return e.removed; });
    if (added_.empty()) return;
    for (Entry& e : added_)
      if (!e.removed) listeners_.push_back(std::move(e));
    added_.clear();
  }

  std::vector<Entry> listeners_;
  std::vector<Entry> added_;  // added during a raise; joined when the outermost raise ends
  ListenerToken lastToken_ = 0;
  int depth_ = 0;
  std::shared_ptr<const EventConnection::Remover> remover_;  // made by the first Connect
};

}  // namespace engine
