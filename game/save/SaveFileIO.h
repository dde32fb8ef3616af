#pragma once
// The untemplated work behind the save-file assets: root folders, whole-file replacement and the
// JSON and binary layouts of a reflected record. Kept here so the templates stay light.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/JsonIO.h"
#include "engine/platform/BackgroundWriter.h"
#include "game/save/SaveFilePathType.h"

class SaveFileIO final {
 public:
  // The folder a path type stands for; "" for Absolute and for any value outside the enumeration.
  [[nodiscard]] static std::string RootPath(SaveFilePathType type);
  // A regular file exists at `path`.
  [[nodiscard]] static bool Exists(const std::string& path);

  // Replaces the file whole: a temporary file beside it is written, flushed and renamed over it,
  // so a failed write leaves the old file as it was. On failure an error line names the path and
  // the system's reason, and false is returned. The folder is not created. The write is made on
  // the process's background writer, in order with every other save, and waited for; within a
  // BackgroundWrites scope it is only queued (true), and the scope holds its Pending.
  [[nodiscard]] static bool Write(const std::string& path, std::string_view content);
  // While one lives (on the main thread), Write queues and returns at once.
  class BackgroundWrites final {
   public:
    BackgroundWrites();
    ~BackgroundWrites();
    BackgroundWrites(const BackgroundWrites&) = delete;
    BackgroundWrites& operator=(const BackgroundWrites&) = delete;
    // The last write queued in this scope, or null.
    [[nodiscard]] std::shared_ptr<const engine::BackgroundWriter::Pending> Pending() const {
      return pending_;
    }

   private:
    friend class SaveFileIO;
    std::shared_ptr<const engine::BackgroundWriter::Pending> pending_;
    BackgroundWrites* outer_;
  };

  // Sets every float and double that is not finite to 0, so the written file holds plain numbers
  // and reads back. Returns how many were replaced.
  static size_t ReplaceNonFinite(const engine::ReflectFn& reflect);

  // The record as one JSON object; vectors and rotations as {"x", "y", ...} objects.
  [[nodiscard]] static std::string ToJson(const engine::ReflectFn& reflect, bool pretty);
  // What reading a JSON save file found.
  struct JsonRead {
    bool ok = false;     // the file held a record (some of its values may have been ignored)
    std::string damage;  // why the file holds no record (empty, truncated, not JSON, ...) when !ok
    std::vector<std::string> ignored;   // "<key>: <reason>" of values that keep their default
    std::vector<std::string> repeated;  // keys the file gives more than once (the last is read)
  };
  // Reads the whole file and parses it into the fields: present keys set them, unknown keys are
  // ignored, a value of the wrong type leaves its field alone. A UTF-8 byte-order mark is
  // accepted. Logs nothing.
  [[nodiscard]] static JsonRead ReadJsonFile(const std::string& path, const engine::ReflectFn& reflect);
  // The warning lines for what a read found wrong in the file at `path` (nothing for a whole
  // record), and the damaged bytes kept as "<path>.damaged" before the game writes over them.
  static void ReportDamage(const std::string& path, const JsonRead& read);
  // True, with a warning line, when `path` is a folder rather than a save file.
  [[nodiscard]] static bool IsFolder(const std::string& path);

  // The record in the binary layout, tagged with `typeTag` so a file of another type is refused.
  [[nodiscard]] static std::string ToBinary(const engine::ReflectFn& reflect, std::string_view typeTag);
  // Reads one value of the binary layout from the start of the file (what follows is ignored).
  // False, with nothing logged, when the file is missing or does not hold a value tagged `typeTag`.
  [[nodiscard]] static bool ReadBinaryFile(const std::string& path, const engine::ReflectFn& reflect,
                                           std::string_view typeTag);
};
