#pragma once
// Files of the player's own (the save, the preferences) that cannot be read are not simply
// replaced: their bytes are kept beside them as "<file>.damaged" (one copy, the newest), so a
// person or a newer version can still recover the progress in them. Also the checks such a file
// gets before parsing.
#include <string>
#include <string_view>

namespace engine {

class DamagedFile final {
 public:
  // "<path>.damaged".
  [[nodiscard]] static std::string CopyPath(const std::string& path);
  // Copies the file's bytes as they are now to CopyPath(path), replacing an older copy (atomically,
  // as Files::WriteRegularFile: a link or anything but a regular file there is refused). Call it
  // before the program first writes over the file. False, with an error line, when the copy fails.
  static bool Keep(const std::string& path);

  // The text without a leading UTF-8 byte-order mark (editors add one; it is not JSON).
  [[nodiscard]] static std::string_view WithoutUtf8Bom(std::string_view text);
  // "" for text that may be UTF-8; else why it is not ("UTF-16 text", "NUL bytes"), which a JSON
  // parser would only report as a bad character.
  [[nodiscard]] static std::string EncodingProblem(std::string_view text);
};

}  // namespace engine
