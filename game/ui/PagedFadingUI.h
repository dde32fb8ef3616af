#pragma once
// An overlay that shows a sequence of pages: the backdrop fades in, each page (a text, or a picture
// with a caption) fades in, stays and fades out, then the backdrop fades out and the overlay hides,
// unless the sequence ends on its last page. A click (the primary pointer released), Space or Return
// can cut phases short; the sequence can wait for a click after each page instead of going on by itself.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"

namespace engine {
class CanvasGroup;
class UIImage;
class UIText;
}  // namespace engine

namespace VantleUtils {

class PagedFadingUI final : public engine::Component {
 public:
  // One page: its text, and a picture (a sprite path under assets/; "" for none).
  struct PageContent {
    std::string text;
    std::string image;

    void Reflect(engine::FieldVisitor& v) {
      v("text", text);
      v("image", image);
    }
  };

  // Activates the overlay, stops the sequence started before (without onShowingDone) and starts
  // this one; its first step runs inside this call.
  void ShowPageSequence(const std::vector<PageContent>& contents, bool startImmediately,
                        bool endNotDisappear);

  // True from a sequence's first step until it finishes (or the overlay is switched off).
  [[nodiscard]] bool IsShowing() const { return isShowing_; }

  // Raised when a sequence finishes.
  engine::Event<PagedFadingUI> onShowingDone;

  float backgroundInTime = 1;
  float backgroundOutTime = 1;
  float inTime = 2;
  float outTime = 1.5f;
  float stayTime = 3;
  bool autoContinue = true;
  bool allowClickingForward = true;

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void OnDisable() override;

  // A continue click: the primary pointer released, or Space or Return down, in this frame while
  // clicking forward is allowed.
  [[nodiscard]] bool GetContinueInput() const;
  void SetContent(const PageContent& content);

 private:
  engine::Routine PageRoutine(std::vector<PageContent> contents, bool startImmediately, bool endNotDisappear);
  void SetBackgroundAlpha(float alpha);
  void SetContentAlpha(float alpha);

  engine::Ref<engine::UIImage> imageRef;
  engine::Ref<engine::UIText> mainTextRef;
  engine::Ref<engine::UIText> textForImageRef;
  engine::Ref<engine::CanvasGroup> backgroundGroupRef;
  engine::Ref<engine::CanvasGroup> contentGroupRef;
  engine::RoutineId currentRoutine = 0;
  bool isShowing_ = false;
};

}  // namespace VantleUtils
