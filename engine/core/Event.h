#pragma once
// Event<Args...>: listeners called synchronously in the order they were added. Listeners may be
// added or removed while the event is being raised; one added then is first called next time.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using ListenerToken = uint64_t;

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  ListenerToken Add(Listener listener) {
    listeners_.push_back({++lastToken_, std::move(listener)});
    return lastToken_;
  }
  // False when the token names no listener (already removed).
  bool Remove(ListenerToken token) {
    for (auto& l : listeners_) {
      if (l.token == token && l.fn) {
        l.fn = nullptr;
        if (depth_ == 0) Compact();
        return true;
      }
    }
    return false;
  }
  void Clear() {
    for (auto& l : listeners_) l.fn = nullptr;
    if (depth_ == 0) listeners_.clear();
  }
  [[nodiscard]] size_t Count() const {
    size_t n = 0;
    for (const auto& l : listeners_) n += l.fn ? 1 : 0;
    return n;
  }

  void Invoke(Args... args) {
    ++depth_;
    const size_t n = listeners_.size();
    for (size_t i = 0; i < n; ++i) {
      // Copy: the listener may remove itself, which must not destroy the callable under us.
      if (listeners_[i].fn) {
        Listener fn = listeners_[i].fn;
        fn(args...);
      }
    }
    if (--depth_ == 0) Compact();
  }

 private:
  struct Entry {
    ListenerToken token;
    Listener fn;
  };
  void Compact() {
    std::erase_if(listeners_, [](const Entry& e) { return !e.fn; });
  }
  std::vector<Entry> listeners_;
  ListenerToken lastToken_ = 0;
  int depth_ = 0;
};

}  // namespace engine
