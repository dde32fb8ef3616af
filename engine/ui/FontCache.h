#pragma once
// The UI font opened once per pixel size. A font file that cannot be opened is reported once; its
// sizes then read as null and texts draw nothing.
#include <map>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontCache final {
 public:
  explicit FontCache(std::string fontPath);
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // The font at `pixelSize` (clamped to 1..1024); owned by the cache.
  [[nodiscard]] TTF_Font* Get(int pixelSize);
  [[nodiscard]] const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::map<int, TTF_Font*> fonts_;
  bool failed_ = false;
  bool initialized_ = false;
};

}  // namespace engine
