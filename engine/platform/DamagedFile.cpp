#include "engine/platform/DamagedFile.h"

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace engine {

std::string DamagedFile::CopyPath(const std::string& path) { return path + ".damaged"; }

bool DamagedFile::Keep(const std::string& path) {
  // The file itself may be a link (a save kept elsewhere); its copy is always a file of its own.
  const WriteResult copied = Files::CopyToRegularFile(path, CopyPath(path));
  if (copied) return true;
  Log::Error("Cannot keep a copy of the damaged file " + path + " as " + CopyPath(path) + ": " +
             copied.error);
  return false;
}

std::string_view DamagedFile::WithoutUtf8Bom(std::string_view text) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (text.starts_with(kBom)) text.remove_prefix(kBom.size());
  return text;
}

std::string DamagedFile::EncodingProblem(std::string_view text) {
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) return "UTF-16 text, not UTF-8";
  if (text.find('\0') != std::string_view::npos) return "NUL bytes (UTF-16 or binary), not UTF-8 text";
  return "";
}

}  // namespace engine
