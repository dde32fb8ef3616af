// Opening web addresses: only http(s), never anything a launcher could misread.
#include "engine/platform/Application.h"

#include <gtest/gtest.h>

#include "engine/platform/Log.h"

using engine::Application;
using engine::LogCapture;
using engine::LogLevel;

// Checks each URL twice: by what OpenURL returns and by the log line it leaves.
TEST(PlatformApplication, OpenURLAcceptsOnlyWebAddresses) {
  Application::SetHeadless(true);  // headless only logs, so no browser starts
  struct Case {
    const char* url;
    bool opened;
  };
  // Capitals in the scheme are accepted, a missing host is refused even with a path after it, and
  // a space or newline refuses an otherwise good address.
  const Case cases[] = {
      {"https://example.com/privacy", true},
      {"HTTP://example.com", true},
      {"http://example.com/a?b=c&d=e#f", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com", false},
      {"mailto:someone@example.com", false},
      {"/usr/bin/xterm", false},
      {"--help", false},
      {"https://", false},
      {"https:///no-host", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--evil", false},
      {"", false},
  };
  for (const auto& c : cases) {
    // Made anew per case, so a message from an earlier URL cannot satisfy this one's check.
    LogCapture log;
    EXPECT_EQ(Application::OpenURL(c.url), c.opened) << c.url;
    if (c.opened) {
      EXPECT_TRUE(log.Contains(LogLevel::Info, c.url)) << c.url;
    } else {
      // A refusal must also warn, even for the empty string.
      EXPECT_TRUE(log.Contains(LogLevel::Warning, "only http and https")) << c.url;
    }
  }
}
