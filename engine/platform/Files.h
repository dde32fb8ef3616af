#pragma once
// Whole-file reads and writes. Writes are atomic: a temporary file in the same folder is written,
// flushed to disk and renamed over the target, so a failure never damages the old file.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct WriteResult {
  bool ok = false;
  std::string error;  // the system's reason when !ok
  explicit operator bool() const { return ok; }
};

class Files final {
 public:
  // The whole file, or nullopt when it cannot be read or is larger than `maxBytes`.
  [[nodiscard]] static std::optional<std::string> ReadAll(const std::string& path,
                                                          size_t maxBytes = 64u * 1024u * 1024u);
  // Same, with the reason in `error` ("<path>: <system reason>") when nullopt is returned.
  [[nodiscard]] static std::optional<std::string> ReadAll(const std::string& path, std::string& error,
                                                          size_t maxBytes = 64u * 1024u * 1024u);
  // Replaces the file's whole content atomically and durably: the content goes to a temporary
  // file beside it and is synced to disk, the temporary is renamed over the file, and the folder
  // is synced, so a power cut at any moment leaves the old file or the new one whole. A folder
  // that cannot be synced is a warning: the new content is in place by then. On failure the old
  // file is untouched and no temporary file is left behind. The folder is not created. A path
  // that is a symbolic link replaces the file the link points to (made when missing); the link
  // itself stays.
  [[nodiscard]] static WriteResult WriteAll(const std::string& path, std::string_view content);
  // As WriteAll, for the files the program makes for itself (outputs, copies, checks): the path
  // must name a regular file or nothing. A symbolic link (wherever it points), a folder, a device,
  // a FIFO or a socket there is refused and left as it is.
  [[nodiscard]] static WriteResult WriteRegularFile(const std::string& path, std::string_view content);
  // WriteRegularFile of the bytes of the regular file `from` (read through links), streamed.
  [[nodiscard]] static WriteResult CopyToRegularFile(const std::string& from, const std::string& to);
  // Whether WriteRegularFile(path, ...) can succeed, found out without creating or changing the
  // file: the path is a regular file or nothing, and its folder takes a new file.
  [[nodiscard]] static WriteResult CheckWritable(const std::string& path);
  // Removes the temporary files that WriteAll leaves when the process dies mid-write (a crash,
  // a kill): regular files in `folder` named ".<name>.tmp-XXXXXX". Nothing else is touched.
  // Returns how many were removed. Call at start, before anything writes in the folder.
  static size_t RemoveLeftoverTemporaries(const std::string& folder);
  [[nodiscard]] static bool Exists(const std::string& path);  // a regular file
  // Creates the folder and its parents; true when it exists afterwards. Logs the reason otherwise.
  [[nodiscard]] static bool CreateDirectories(const std::string& dir);
};

}  // namespace engine
