#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <system_error>

#include "engine/platform/Log.h"

namespace engine {
namespace {

std::string Reason(const std::string& what, int err) { return what + ": " + std::strerror(err); }

// The folder part of a path ("." for a bare file name, "/" for a file at the root).
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool WriteFully(int fd, std::string_view content, int& err) {
  size_t done = 0;
  while (done < content.size()) {
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// A replaced file keeps its permissions; a new one gets the usual 0666 minus the umask. `existing`
// is what lstat said of the path once links were followed, or null when nothing is there yet.
mode_t ModeFor(const struct stat* existing) {
  if (existing && S_ISREG(existing->st_mode)) return existing->st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

// The file a path names once symbolic links are followed (the path itself when it is no link),
// so a write replaces the file a link points to and keeps the link. The target need not exist:
// `exists` tells, and `st` then holds what lstat found there (never a link).
bool FollowLinks(const std::string& path, std::string& target, struct stat& st, bool& exists,
                 std::string& error) {
  constexpr int kMaxLinks = 40;  // as the system's own limit for a path
  target = path;
  for (int hops = 0; hops < kMaxLinks; ++hops) {
    exists = ::lstat(target.c_str(), &st) == 0;
    if (!exists || !S_ISLNK(st.st_mode)) return true;
    char buffer[4096];
    const ssize_t n = ::readlink(target.c_str(), buffer, sizeof buffer);
    if (n < 0 || static_cast<size_t>(n) >= sizeof buffer) {
      error = n < 0 ? Reason("cannot read the link " + target, errno) : target + ": link too long";
      return false;
    }
    const std::string to(buffer, static_cast<size_t>(n));
    target = to.front() == '/' ? to : FolderOf(target) + "/" + to;
  }
  error = Reason(path, ELOOP);
  return false;
}

}  // namespace

std::optional<std::string> Files::ReadAll(const std::string& path, size_t maxBytes) {
  std::string error;
  return ReadAll(path, error, maxBytes);
}

std::optional<std::string> Files::ReadAll(const std::string& path, std::string& error, size_t maxBytes) {
  error.clear();
  // Checked before opening so a FIFO or device never blocks the read.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    error = Reason(path, errno);
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    error = path + ": not a regular file";
    return std::nullopt;
  }
  if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    error = path + ": larger than " + std::to_string(maxBytes) + " bytes";
    return std::nullopt;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = Reason(path, errno);
    return std::nullopt;
  }
  std::string content;
  content.reserve(static_cast<size_t>(st.st_size));
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      error = Reason(path, errno);
      ::close(fd);
      return std::nullopt;
    }
    // The file may grow between stat and read.
    if (content.size() + static_cast<size_t>(n) > maxBytes) {
      error = path + ": larger than " + std::to_string(maxBytes) + " bytes";
      ::close(fd);
      return std::nullopt;
    }
    content.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return content;
}

namespace {

// Why a file the program makes for itself may not be written at `path` ("" when nothing or a
// regular file is there). `exists` and `st` tell what lstat found.
std::string RefusedTarget(const std::string& path, struct stat& st, bool& exists) {
  exists = ::lstat(path.c_str(), &st) == 0;
  if (!exists || S_ISREG(st.st_mode)) return "";
  if (S_ISLNK(st.st_mode)) return path + ": a symbolic link; nothing is written through it";
  return path + ": not a regular file (a folder, device, FIFO or socket); it is not replaced";
}

// The mkstemp pattern of a write's temporary file: beside the target, so the rename stays on its
// file system.
std::string TemporaryPattern(const std::string& path) {
  return FolderOf(path) + "/." + NameOf(path) + ".tmp-XXXXXX";
}

// Puts the content into an open temporary file: false with `err` set on failure, and `what` when
// the failure is not the write's ("cannot read ...").
using Filler = std::function<bool(int fd, std::string& what, int& err)>;

// The steps every write shares: a temporary file beside the target, filled, synced and renamed
// over it, then the folder synced. `followLinks` false refuses a target that is anything but a
// regular file or nothing; the rename then replaces the very entry that was looked at, never
// what a link points to.
WriteResult Replace(const std::string& givenPath, bool followLinks, const Filler& fill) {
  if (givenPath.empty() || givenPath.back() == '/') return {false, "'" + givenPath + "' is not a file path"};
  std::string path = givenPath, linkError;
  struct stat existing {};
  bool exists = false;
  if (followLinks) {
    if (!FollowLinks(givenPath, path, existing, exists, linkError)) return {false, linkError};
  } else if (std::string refused = RefusedTarget(path, existing, exists); !refused.empty()) {
    return {false, refused};
  }
  const std::string folder = FolderOf(path);
  std::string temp = TemporaryPattern(path);
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return {false, Reason("cannot create a temporary file in " + folder, errno)};

  auto fail = [&temp](const std::string& what, int err) {
    ::unlink(temp.c_str());
    return WriteResult{false, Reason(what, err)};
  };

  int err = 0;
  if (::fchmod(fd, ModeFor(exists ? &existing : nullptr)) != 0) {
    err = errno;
    ::close(fd);
    return fail("cannot set the permissions of " + temp, err);
  }
  std::string what;
  if (!fill(fd, what, err)) {
    ::close(fd);
    return fail(what.empty() ? "cannot write " + temp : what, err);
  }
  if (::fsync(fd) != 0) {
    err = errno;
    ::close(fd);
    return fail("cannot flush " + temp, err);
  }
  if (::close(fd) != 0) return fail("cannot close " + temp, errno);
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot replace " + path, errno);

  // Makes the rename itself durable. The new content is already in place, so a failure here is
  // only worth a warning.
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0 || ::fsync(dirFd) != 0) {
    Log::Warning(Reason("could not flush folder " + folder + " after writing " + path, errno));
  }
  if (dirFd >= 0) ::close(dirFd);
  return {true, ""};
}

Filler ContentFiller(std::string_view content) {
  return [content](int fd, std::string&, int& err) { return WriteFully(fd, content, err); };
}

}  // namespace

WriteResult Files::WriteAll(const std::string& path, std::string_view content) {
  return Replace(path, true, ContentFiller(content));
}

WriteResult Files::WriteRegularFile(const std::string& path, std::string_view content) {
  return Replace(path, false, ContentFiller(content));
}

WriteResult Files::CopyToRegularFile(const std::string& from, const std::string& to) {
  // O_NONBLOCK: a FIFO found at `from` must not hang the open; it is refused below.
  const int in = ::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) return {false, Reason(from, errno)};
  struct stat st {};
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    return {false, from + ": not a regular file"};
  }
  const WriteResult result = Replace(to, false, [&](int fd, std::string& what, int& err) {
    char buffer[65536];
    for (;;) {
      const ssize_t n = ::read(in, buffer, sizeof buffer);
      if (n == 0) return true;
      if (n < 0) {
        if (errno == EINTR) continue;
        what = "cannot read " + from;
        err = errno;
        return false;
      }
      if (!WriteFully(fd, std::string_view(buffer, static_cast<size_t>(n)), err)) return false;
    }
  });
  ::close(in);
  return result;
}

WriteResult Files::CheckWritable(const std::string& path) {
  if (path.empty() || path.back() == '/') return {false, "'" + path + "' is not a file path"};
  struct stat st {};
  bool exists = false;
  if (std::string refused = RefusedTarget(path, st, exists); !refused.empty()) return {false, refused};
  // What the write will do first: a temporary file beside the target.
  std::string temp = TemporaryPattern(path);
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return {false, Reason("cannot create a file in " + FolderOf(path), errno)};
  ::close(fd);
  ::unlink(temp.c_str());
  return {true, ""};
}

namespace {

// The names WriteAll's mkstemp makes: "." + the target's name + ".tmp-" + six letters or digits.
bool IsOurTemporaryName(std::string_view name) {
  constexpr std::string_view kMark = ".tmp-";
  constexpr size_t kRandom = 6;
  if (name.size() < 1 + 1 + kMark.size() + kRandom || name.front() != '.') return false;
  const size_t mark = name.size() - kRandom - kMark.size();
  if (name.substr(mark, kMark.size()) != kMark) return false;
  for (char c : name.substr(name.size() - kRandom))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

size_t Files::RemoveLeftoverTemporaries(const std::string& folder) {
  size_t removed = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // The entry itself, not what a symbolic link points to.
    std::error_code typeEc;
    if (!IsOurTemporaryName(it->path().filename().string()) || !it->is_regular_file(typeEc) ||
        it->is_symlink(typeEc))
      continue;
    std::error_code removeEc;
    if (std::filesystem::remove(it->path(), removeEc))
      ++removed;
    else if (removeEc)
      Log::Warning("Cannot remove the leftover temporary file " + it->path().string() + ": " +
                   removeEc.message());
  }
  if (removed > 0)
    Log::Info("Removed " + std::to_string(removed) + " temporary file(s) left in " + folder +
              " by an interrupted write");
  return removed;
}

bool Files::Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool Files::CreateDirectories(const std::string& dir) {
  if (dir.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::error_code statEc;
  if (std::filesystem::is_directory(dir, statEc)) return true;
  Log::Error("Cannot create folder " + dir + ": " + (ec ? ec.message() : std::string("not a folder")));
  return false;
}

}  // namespace engine
