#pragma once
// Text in its rect with the UI font: UTF-8, several lines (at "\n" and, with `wrap`, at the rect's
// width), aligned in the rect. The font is rendered at the output's own pixel size (the screen
// size times UIDrawContext::pixelScale), so text stays sharp in a big window or on a high-DPI
// screen. The text is shown translated (MessageCatalog), so `text` stays the English key; when
// wrapping it would need more lines than the rect is high, or would cut a word wider than the
// rect in two, the font shrinks (to 60 % at most) until it fits. The rendered text is kept in a
// texture until the text, its pixel size, its wrap width or its alignment change; colour and
// alpha changes cost nothing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Reflect.h"
#include "engine/ui/UIGraphic.h"

struct SDL_Texture;

namespace engine {

enum class TextAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

inline std::span<const EnumName> EnumNames(TextAlignment) {
  static constexpr EnumName kNames[] = {
      {TextAlignment::UpperLeft, "UpperLeft"},       {TextAlignment::UpperCenter, "UpperCenter"},
      {TextAlignment::UpperRight, "UpperRight"},     {TextAlignment::MiddleLeft, "MiddleLeft"},
      {TextAlignment::MiddleCenter, "MiddleCenter"}, {TextAlignment::MiddleRight, "MiddleRight"},
      {TextAlignment::LowerLeft, "LowerLeft"},       {TextAlignment::LowerCenter, "LowerCenter"},
      {TextAlignment::LowerRight, "LowerRight"}};
  return kNames;
}

class UIText final : public UIGraphic {
 public:
  // The most of `text` that is drawn, in bytes: the font library's wrapping takes time that grows
  // with the square of the length (4 KB takes about 13 ms once) and its stack with the length.
  // A longer text is drawn cut there, with an error line naming the object.
  static constexpr size_t kMaxTextBytes = 4096;

  UIText();
  ~UIText() override;

  std::string text;
  // In reference units (scaled with the canvas like every UI size).
  int fontSize = 32;
  TextAlignment alignment = TextAlignment::UpperLeft;
  bool wrap = true;
  // Off for text that is no English key (key names, numbers set by code that must not match one).
  bool translate = true;

  void SetText(std::string t) { text = std::move(t); }
  [[nodiscard]] const std::string& Text() const { return text; }

  // How many times the text was rendered into a texture (it should only change with the text).
  [[nodiscard]] uint64_t RenderCount() const { return renders_; }
  // The size in screen pixels of the text as last rendered ((0, 0) for none), and the text
  // rendered (the translation of `text`).
  [[nodiscard]] Vec2 RenderedSize() const;
  [[nodiscard]] const std::string& RenderedText() const { return renderedText_; }

  void DrawUI(UIDrawContext& ctx, const UIRect& rect, float alpha) override;
  void Reflect(FieldVisitor& v) override;

 protected:
  // A text read from a file beyond kMaxTextBytes is an error line naming the object, and is cut.
  void OnFieldsLoaded() override;

 private:
  // The error line for a text beyond kMaxTextBytes.
  void ReportTooLong() const;
  void ReleaseTexture();
  void Render(UIDrawContext& ctx, const std::string& shown, int pixelSize, int wrapWidth, int height);
  SDL_Texture* texture_ = nullptr;
  uint64_t textureGeneration_ = 0;  // the renderer the texture belongs to
  std::string renderedText_;
  int renderedPixelSize_ = 0;
  float renderedDensity_ = 1;
  int renderedWrapWidth_ = -1;
  TextAlignment renderedAlignment_ = TextAlignment::UpperLeft;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  uint64_t renders_ = 0;
};

}  // namespace engine
