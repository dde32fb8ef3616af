#pragma once
// Shared pieces of the save tests: a designer-configured GameSave on a file in a fresh folder.
#include <gtest/gtest.h>

#include <string>

#include "engine/data/JsonIO.h"
#include "engine/platform/Files.h"
#include "game/save/GameSave.h"
#include "tests/support/PlatformTempDir.h"

// The designer default differs from a new record in every field, so a test can tell them apart.
inline constexpr const char* kDesignerAsset = R"({
  "pathType": 3, "filePath": "", "prettyJson": true,
  "defaultValue": {
    "savedPosition": {"x": 1, "y": 2, "z": 3}, "savedRotation": {"x": 0, "y": 0, "z": 0.5, "w": 0.8660254},
    "savedPlayerCharacterId": "Single01", "tokenNumber": 5, "chapter": 1,
    "allowContinuousShoot": true, "occuredEvents": ["intro"] } })";

inline GameSaveData DesignerDefault() {
  GameSaveData d;
  d.savedPosition = {1, 2, 3};
  d.savedRotation = {0, 0, 0.5f, 0.8660254f};
  d.savedPlayerCharacterId = "Single01";
  d.tokenNumber = 5;
  d.chapter = 1;
  d.allowContinuousShoot = true;
  d.occuredEvents = {"intro"};
  return d;
}

// A record unlike both the default and a new one.
inline GameSaveData Progress() {
  GameSaveData d;
  d.savedPosition = {120.25f, -3.5f, 0.75f};
  d.savedRotation = {0, 0, -0.2588190f, 0.9659258f};
  d.savedPlayerCharacterId = "Double01";
  d.tokenNumber = 17;
  d.chapter = 3;
  d.occuredEvents = {"5f0c2a3e-0000-4000-8000-000000000001", "5f0c2a3e-0000-4000-8000-000000000002"};
  return d;
}

// Configures `save` as a designer would, on an absolute file path.
inline void ConfigureDesignerAsset(GameSave& save, const std::string& file) {
  std::string error;
  ASSERT_TRUE(engine::ReadJson(kDesignerAsset, save, {}, error)) << error;
  save.filePath = file;
}

inline std::string ReadBytes(const std::string& path) {
  return engine::Files::ReadAll(path).value_or("<missing>");
}

inline void WriteBytes(const std::string& path, std::string_view bytes) {
  ASSERT_TRUE(engine::Files::WriteAll(path, bytes).ok) << path;
}
