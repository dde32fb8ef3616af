#pragma once
// The UI font, opened once and set to the pixel size each text asks for: one face in memory (its
// tables and shaping data) however many sizes the texts use. A font file that cannot be opened is
// reported once; its sizes then read as null and texts draw nothing.
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontCache final {
 public:
  explicit FontCache(std::string fontPath);
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // The font at `pixelSize` (clamped to 1..1024); owned by the cache. Every size is the same font
  // object, so it is at this size only until the next call.
  [[nodiscard]] TTF_Font* Get(int pixelSize);
  [[nodiscard]] const std::string& Path() const { return path_; }

 private:
  std::string path_;
  TTF_Font* font_ = nullptr;
  int size_ = 0;  // the size font_ is set to
  bool failed_ = false;
  bool initialized_ = false;
};

}  // namespace engine
