#pragma once
// The engine log: debug, information, warning and error lines. By default lines go to stderr; a
// test installs a LogCapture to read what was written.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string text;
};

class Log final {
 public:
  // A line longer than this (a value read from a hostile file, say) keeps its start and its end,
  // with the number of bytes cut between them, so one line never floods the terminal or a capture.
  static constexpr size_t kMaxLineBytes = 2048;

  static void Debug(std::string_view text);
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);
  // Lines below this level are not printed to stderr (captures still see every line). Errors are
  // always printed. Info by default.
  static void SetPrintLevel(LogLevel level);
  // "debug", "info", "warning" or "error" (as NOZZLE_LOG names them); nullopt for anything else.
  [[nodiscard]] static std::optional<LogLevel> LevelNamed(std::string_view name);
  // Off: nothing is printed at all (fuzz harnesses, where thousands of lines a second would cost
  // more than the inputs). Captures still see every line.
  static void SetPrinting(bool on);
};

// While alive, every log line is also recorded here. Captures nest; the innermost records.
class LogCapture final {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  [[nodiscard]] const std::vector<LogEntry>& Entries() const { return entries_; }
  // True when some line of the level contains the text.
  [[nodiscard]] bool Contains(std::string_view text) const;
  [[nodiscard]] bool Contains(LogLevel level, std::string_view text) const;
  [[nodiscard]] size_t Count(LogLevel level) const;
  void Clear() { entries_.clear(); }

 private:
  friend class Log;
  std::vector<LogEntry> entries_;
  LogCapture* outer_ = nullptr;
};

}  // namespace engine
