#include "engine/platform/Application.h"

#include <SDL.h>

#include <cctype>

#include "engine/platform/Log.h"

namespace engine {
namespace {

struct AppState {
  bool editor = false;
  bool headless = false;
  bool quit = false;
};

AppState& State() {
  static AppState s;
  return s;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// An address the browser may open: http:// or https:// followed by a host, with no spaces or
// control characters (which no real address contains and a launcher might misread).
bool IsWebAddress(std::string_view url) {
  size_t rest = 0;
  if (StartsWithNoCase(url, "https://"))
    rest = 8;
  else if (StartsWithNoCase(url, "http://"))
    rest = 7;
  else
    return false;
  if (url.size() <= rest || url[rest] == '/') return false;
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F) return false;
  }
  return true;
}

// The refused text as it may appear in a log line: one line, printable.
std::string Printable(std::string_view text) {
  std::string out(text.substr(0, 200));
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) c = '?';
  }
  return out;
}

}  // namespace

bool Application::IsEditor() { return State().editor; }
void Application::SetEditor(bool editor) { State().editor = editor; }
bool Application::IsHeadless() { return State().headless; }
void Application::SetHeadless(bool headless) { State().headless = headless; }
void Application::Quit() { State().quit = true; }
bool Application::QuitRequested() { return State().quit; }
void Application::ClearQuit() { State().quit = false; }

bool Application::OpenURL(std::string_view url) {
  if (!IsWebAddress(url)) {
    Log::Warning("Refusing to open \"" + Printable(url) + "\": only http and https addresses are opened");
    return false;
  }
  const std::string text(url);
  if (State().headless) {
    Log::Info("Headless: not opening " + text);
    return true;
  }
  // SDL starts the desktop's opener directly (no shell), so the address is one argument.
  if (SDL_OpenURL(text.c_str()) != 0) {
    Log::Warning("Cannot open " + text + ": " + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace engine
