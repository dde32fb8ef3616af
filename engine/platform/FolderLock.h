#pragma once
// One program at a time in a folder: an advisory lock (flock) on a lock file inside it, held for
// the life of the object. The system drops the lock when the process ends in any way (a quit, a
// kill, a crash), so a lock never outlives its holder and needs no clean-up.
#include <string>
#include <string_view>

namespace engine {

class FolderLock final {
 public:
  enum class State {
    Held,         // this object holds the folder
    InUse,        // another process (or another FolderLock) holds it
    Unavailable,  // the lock file cannot be opened or is not a regular file: nothing is known
  };

  // Tries once, without waiting. The lock file `fileName` is made in `folder` when missing, never
  // through a symbolic link; the holder writes its process id into it for the others' message.
  FolderLock(const std::string& folder, std::string_view fileName);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  [[nodiscard]] State GetState() const { return state_; }
  // InUse: "process N" when the holder's id can be read, else "another process"; Unavailable:
  // the reason, naming the lock file. "" when held.
  [[nodiscard]] const std::string& Detail() const { return detail_; }

 private:
  int fd_ = -1;
  State state_ = State::Unavailable;
  std::string detail_;
};

}  // namespace engine
