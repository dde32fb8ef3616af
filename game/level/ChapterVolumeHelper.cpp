/*
 * Hands the configured chapter index to the level's controller; without one the call silently does
 * nothing.
 */
#include "game/level/ChapterVolumeHelper.h"

#include "game/core/GameController.h"

void ChapterVolumeHelper::Reflect(engine::FieldVisitor& v) { v("chapter", chapter); }

void ChapterVolumeHelper::TrySetChapter() {
  if (GameController* controller = GameController::Instance()) controller->SetCurrentChapterIndex(chapter);
}
