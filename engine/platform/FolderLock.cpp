#include "engine/platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/platform/Paths.h"

namespace engine {
namespace {

// A read-only folder cannot make the file, but an existing one can still be locked for reading.
int OpenLockFile(const std::string& path) {
  constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
  if (fd >= 0 || (errno != EACCES && errno != EROFS)) return fd;
  return ::open(path.c_str(), O_RDONLY | kFlags);
}

// What the holder wrote: its process id, or "" when the file holds none.
std::string HolderOf(int fd) {
  char buffer[32] = {};
  const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
  if (n <= 0) return "";
  std::string text(buffer, static_cast<size_t>(n));
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return "";
  return text;
}

}  // namespace

FolderLock::FolderLock(const std::string& folder, std::string_view fileName) {
  const std::string path = Paths::Join(folder, fileName);
  fd_ = OpenLockFile(path);
  if (fd_ < 0) {
    detail_ = path + ": " + (errno == ELOOP ? "a symbolic link, not a lock file" : std::strerror(errno));
    return;
  }
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    detail_ = path + ": not a regular file";
    ::close(fd_);
    fd_ = -1;
    return;
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    if (err == EWOULDBLOCK) {
      state_ = State::InUse;
      const std::string holder = HolderOf(fd_);
      detail_ = holder.empty() ? "another process" : "process " + holder;
    } else {
      detail_ = path + ": " + std::strerror(err);
    }
    ::close(fd_);
    fd_ = -1;
    return;
  }
  state_ = State::Held;
  // Only for the message of a program that finds the folder taken; a read-only lock file has none.
  const std::string id = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd_, 0) == 0) (void)!::pwrite(fd_, id.data(), id.size(), 0);
}

FolderLock::~FolderLock() {
  // Closing the last descriptor drops the lock.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
