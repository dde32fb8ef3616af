#pragma once
// A listener held by something that is not a game object or component (a subsystem, a setup
// step, a test): it stays on its event while the connection lives and is removed when the
// connection goes or is disconnected. An event that goes first leaves it connected to nothing.
//   focusConnection_ = Window::FocusChanged().Connect([](bool focused) { ... });
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

using ListenerToken = uint64_t;

class EventConnection final {
 public:
  EventConnection() = default;
  ~EventConnection() { Disconnect(); }
  EventConnection(const EventConnection&) = delete;
  EventConnection& operator=(const EventConnection&) = delete;
  EventConnection(EventConnection&& other) noexcept
      : remove_(std::move(other.remove_)), token_(std::exchange(other.token_, 0)) {}
  EventConnection& operator=(EventConnection&& other) noexcept {
    if (this != &other) {
      Disconnect();
      remove_ = std::move(other.remove_);
      token_ = std::exchange(other.token_, 0);
    }
    return *this;
  }

  // Removes the listener now; later calls do nothing.
  void Disconnect() {
    if (auto remove = remove_.lock()) (*remove)(token_);
    remove_.reset();
  }
  // True until it is disconnected or its event goes.
  [[nodiscard]] bool Connected() const { return !remove_.expired(); }

  // Made by Event::Connect: `remove` takes the listener off its event and lives as long as it.
  using Remover = std::function<void(ListenerToken)>;
  EventConnection(std::weak_ptr<const Remover> remove, ListenerToken token)
      : remove_(std::move(remove)), token_(token) {}

 private:
  std::weak_ptr<const Remover> remove_;
  ListenerToken token_ = 0;
};

}  // namespace engine
