#pragma once
// A private scratch folder for harnesses that must hand their input to a reader as a file.
// In memory (/dev/shm) where there is one, since every input is written and read back; removed
// when the fuzzer exits.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

inline const std::string& FuzzScratchDir() {
  struct Dir {
    std::string path;
    ~Dir() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Dir dir = [] {
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / "nozzle-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return Dir{pattern};
  }();
  return dir.path;
}

// Replaces the file's content with the bytes as they are (no atomic write: a fuzz input is not
// worth an fsync).
inline void WriteFuzzFile(const std::string& path, std::string_view bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
  std::fclose(f);
}
