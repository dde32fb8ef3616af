#include "game/ui/PagedFadingUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace VantleUtils {

void PagedFadingUI::Reflect(engine::FieldVisitor& v) {
  v("imageRef", imageRef);
  v("mainTextRef", mainTextRef);
  v("textForImageRef", textForImageRef);
  v("backgroundGroupRef", backgroundGroupRef);
  v("contentGroupRef", contentGroupRef);
  v("backgroundInTime", backgroundInTime);
  v("backgroundOutTime", backgroundOutTime);
  v("inTime", inTime);
  v("outTime", outTime);
  v("stayTime", stayTime);
  // When this is off, allowClickingForward must be on, because a click is then the only way past a
  // page.
  v("autoContinue", autoContinue);
  v("allowClickingForward", allowClickingForward);
}

void PagedFadingUI::ShowPageSequence(const std::vector<PageContent>& contents, bool startImmediately,
                                     bool endNotDisappear) {
  // A sequence that faded out has left the object inactive, so it is switched on before the new
  // routine starts.
  GetGameObject().SetActive(true);
  if (currentRoutine != 0) {
    StopRoutine(currentRoutine);
    currentRoutine = 0;
  }
  // PageRoutine takes the list by value: the coroutine keeps its own copy across frames, and the
  // caller may change or drop its list after this call.
  currentRoutine = StartRoutine(PageRoutine(contents, startImmediately, endNotDisappear));
}

void PagedFadingUI::OnDisable() {
  // Switching the overlay off ends its routine; without this the flag would stay up for ever and
  // a story trigger that checks it could never show its pages again.
  isShowing_ = false;
  currentRoutine = 0;
}

namespace {

// A click or a tap, or the keys a person presses to get on: Space and Return.
bool ForwardPressed() {
  return engine::Input::GetPointerUp() || engine::Input::GetKeyDown(engine::Key::Space) ||
         engine::Input::GetKeyDown(engine::Key::Return);
}

}  // namespace

bool PagedFadingUI::GetContinueInput() const { return allowClickingForward && ForwardPressed(); }

// Fills one of two layouts: picture with caption, or main text alone. The label of the other
// layout is blanked so that the previous page's text doesn't remain beside the new page.
void PagedFadingUI::SetContent(const PageContent& content) {
  engine::UIImage* image = imageRef.Get();
  engine::UIText* mainText = mainTextRef.Get();
  engine::UIText* caption = textForImageRef.Get();
  if (!content.image.empty()) {
    if (image) {
      image->SetSprite(content.image);
      image->SetEnabled(true);
    }
    if (caption) caption->SetText(content.text);
    if (mainText) mainText->SetText("");
  } else {
    if (image) {
      image->SetEnabled(false);
      image->SetSprite("");
    }
    if (caption) caption->SetText("");
    if (mainText) mainText->SetText(content.text);
  }
}

void PagedFadingUI::SetBackgroundAlpha(float alpha) {
  if (engine::CanvasGroup* group = backgroundGroupRef.Get()) group->SetAlpha(alpha);
}

void PagedFadingUI::SetContentAlpha(float alpha) {
  if (engine::CanvasGroup* group = contentGroupRef.Get()) group->SetAlpha(alpha);
}

engine::Routine PagedFadingUI::PageRoutine(std::vector<PageContent> contents, bool startImmediately,
                                           bool endNotDisappear) {
  isShowing_ = true;
  SetBackgroundAlpha(0);
  SetContentAlpha(0);
  float t = 0;
  // The backdrop's fade-in yields to any release, even where clicking forward is off.
  while (!(t >= backgroundInTime || ForwardPressed() || startImmediately)) {
    SetBackgroundAlpha(t / backgroundInTime);
    t += engine::Time::DeltaTime();
    co_await engine::NextFrame{};
  }
  SetBackgroundAlpha(1);

  for (size_t page = 0; page < contents.size(); ++page) {
    SetContent(contents[page]);
    co_await engine::NextFrame{};

    SetContentAlpha(0);
    t = 0;
    while (!(t >= inTime || GetContinueInput())) {
      SetContentAlpha(t / inTime);
      t += engine::Time::DeltaTime();
      co_await engine::NextFrame{};
    }
    SetContentAlpha(1);
    co_await engine::NextFrame{};

    t = 0;
    while (!(t >= stayTime || GetContinueInput())) {
      t += engine::Time::DeltaTime();
      co_await engine::NextFrame{};
    }

    while (!(autoContinue || GetContinueInput())) co_await engine::NextFrame{};
    co_await engine::NextFrame{};

    t = 0;
    const bool last = page + 1 == contents.size();
    if (last && endNotDisappear) break;
    while (!(t >= outTime || GetContinueInput())) {
      SetContentAlpha(1 - t / outTime);
      t += engine::Time::DeltaTime();
      co_await engine::NextFrame{};
    }
    SetContentAlpha(0);
  }

  if (!endNotDisappear) {
    t = 0;
    while (!(t >= backgroundOutTime || GetContinueInput())) {
      SetBackgroundAlpha(1 - t / backgroundOutTime);
      t += engine::Time::DeltaTime();
      co_await engine::NextFrame{};
    }
    SetBackgroundAlpha(0);
    // Deactivating stops this routine, but the step runs on to its end: the overlay is gone before
    // listeners hear of it, so one that starts the next sequence from here keeps it.
    GetGameObject().SetActive(false);
    isShowing_ = false;
    currentRoutine = 0;
    onShowingDone.Invoke();
    co_return;
  }
  isShowing_ = false;
  currentRoutine = 0;
  onShowingDone.Invoke();
}

}  // namespace VantleUtils
