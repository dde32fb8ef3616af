#include "engine/platform/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
LogCapture* gCapture = nullptr;
LogLevel gPrintLevel = LogLevel::Info;
bool gPrinting = true;
// Lines may come from another thread (a background write's warning).
std::mutex gWriteMutex;

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "log";
}
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
void Log::SetPrintLevel(LogLevel level) { gPrintLevel = level; }
void Log::SetPrinting(bool on) { gPrinting = on; }

void Log::Write(LogLevel level, std::string_view text) {
  const std::lock_guard lock(gWriteMutex);
  if (gCapture) gCapture->entries_.push_back({level, std::string(text)});
  if (gPrinting && static_cast<int>(level) >= static_cast<int>(gPrintLevel)) {
    std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
  }
}

LogCapture::LogCapture() : outer_(gCapture) { gCapture = this; }
LogCapture::~LogCapture() { gCapture = outer_; }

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
