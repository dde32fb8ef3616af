#pragma once
// Process-wide facts and requests: the editor flag, quitting, opening a web address.
#include <string>
#include <string_view>

namespace engine {

class Application final {
 public:
  [[nodiscard]] static bool IsEditor();
  static void SetEditor(bool editor);
  [[nodiscard]] static bool IsHeadless();
  static void SetHeadless(bool headless);
  // Ends the frame loop after the current frame. Saves already written stay as they are.
  static void Quit();
  [[nodiscard]] static bool QuitRequested();
  static void ClearQuit();
  // Opens an http(s) address in the system browser without a shell. Other schemes are refused.
  // Headless, the address is only logged.
  static bool OpenURL(std::string_view url);
};

}  // namespace engine
