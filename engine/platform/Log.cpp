/*
 * Shortens each log line, records it in the innermost capture and prints it to stderr when its
 * level passes. The four level methods go through Write, which reads the capture pointer, print
 * level and print switch kept at file scope. Captures form a chain: each remembers the one it
 * displaced and puts it back when destroyed.
 */
#include "engine/platform/Log.h"

#include <cstdio>
#include <initializer_list>
#include <mutex>
#include <string>

#include "engine/platform/Utf8.h"

namespace engine {
namespace {
LogCapture* gCapture = nullptr;
LogLevel gPrintLevel = LogLevel::Info;
bool gPrinting = true;
// Lines may come from another thread (a background write's warning).
std::mutex gWriteMutex;

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "log";
}
// The line as it is kept: whole up to kMaxLineBytes, else its start and end around a note of the
// bytes cut, each piece ending between characters.
std::string Shortened(std::string_view text) {
  if (text.size() <= Log::kMaxLineBytes) return std::string(text);
  // The end gets a quarter of the limit, 512 of 2048 bytes, and 64 are set aside for the note,
  // leaving at most 1472 for the start. Of 5000 ASCII bytes, 0 to 1471 and 4488 to 4999 stay, and
  // the note says 3016.
  constexpr size_t kTail = Log::kMaxLineBytes / 4;
  const size_t head = Utf8PrefixLength(text, Log::kMaxLineBytes - kTail - 64);
  size_t tail = text.size() - kTail;
  while (tail < text.size() && (static_cast<unsigned char>(text[tail]) & 0xC0) == 0x80) ++tail;
  return std::string(text.substr(0, head)) + " [... " + std::to_string(tail - head) + " bytes cut ...] " +
         std::string(text.substr(tail));
}

}  // namespace

void Log::Debug(std::string_view text) { Write(LogLevel::Debug, text); }
void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
void Log::SetPrintLevel(LogLevel level) { gPrintLevel = level; }

// Compares with Prefix, so the accepted names are exactly the printed ones, case included:
// "Warning" gives nullopt.
std::optional<LogLevel> Log::LevelNamed(std::string_view name) {
  for (const LogLevel level : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error})
    if (name == Prefix(level)) return level;
  return std::nullopt;
}

void Log::SetPrinting(bool on) { gPrinting = on; }

void Log::Write(LogLevel level, std::string_view text) {
  const std::string line = Shortened(text);
  const std::lock_guard lock(gWriteMutex);
  if (gCapture) gCapture->entries_.push_back({level, line});
  if (gPrinting && static_cast<int>(level) >= static_cast<int>(gPrintLevel)) {
    std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
  }
}

// Captures must end in reverse order of construction, as scoped locals do, or gCapture could be
// left pointing at a destroyed one.
LogCapture::LogCapture() : outer_(gCapture) { gCapture = this; }
LogCapture::~LogCapture() { gCapture = outer_; }

// Searches the shortened text, so words from the cut middle of a long line are not found.
bool LogCapture::Contains(std::string_view text) const {
  for (const auto& e : entries_)
    if (e.text.find(text) != std::string::npos) return true;
  return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  for (const auto& e : entries_)
    if (e.level == level && e.text.find(text) != std::string::npos) return true;
  return false;
}

size_t LogCapture::Count(LogLevel level) const {
  size_t n = 0;
  for (const auto& e : entries_)
    if (e.level == level) ++n;
  return n;
}

}  // namespace engine
