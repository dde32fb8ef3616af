/*
 * Asks for consent when the screen starts and keeps the answer as an integer preference. Start
 * reads that preference to decide whether the consent panel shows, and accepting or rejecting
 * writes it and hides the panel. The policy text appears on a second panel, which opens and closes
 * without touching the stored answer.
 */
#include "game/ui/PrivacyPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/data/MessageCatalog.h"
#include "engine/data/Preferences.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/ui/UIText.h"

void PrivacyPanel::Reflect(engine::FieldVisitor& v) {
  v("privacyUrl", privacyUrl);
  v("quitGameIfRejected", quitGameIfRejected);
  v("privacyPanelRoot", privacyPanelRoot);
  v("policyFile", policyFile);
  v("policyPanelRoot", policyPanelRoot);
  v("policyText", policyText);
}

void PrivacyPanel::ShowPanel(bool show) {
  if (engine::GameObject* root = privacyPanelRoot.Get()) root->SetActive(show);
}

void PrivacyPanel::Start() {
  // Only a stored 1 hides the panel. With no answer the default 0 shows it, and the -1 of an
  // earlier rejection makes it ask again at the next start.
  ShowPanel(engine::Preferences::GetInt(ConfirmedPrivacyPolicyPlayerPref, 0) != 1);
}

void PrivacyPanel::OpenPrivacyPanel() { ShowPanel(true); }

// Application::OpenURL refuses anything but http and https with a log line, so an edited address
// can never start another program.
void PrivacyPanel::OpenPrivacyUrl() {
  if (privacyUrl.empty()) {
    engine::Log::Info("PrivacyPanel: no web address for the policy; it is shown in the game");
    return;
  }
  (void)engine::Application::OpenURL(privacyUrl);
}

void PrivacyPanel::ShowPolicy() {
  const std::string path = engine::Paths::Join(engine::Paths::DataPath(), policyFile);
  std::string error;
  // An empty result means the read failed: the reason goes to the log, while the player sees the
  // path that was tried.
  const std::optional<std::string> text = engine::Files::ReadAll(path, error);
  if (!text) engine::Log::Error("PrivacyPanel: the policy could not be read (" + error + ")");
  if (engine::UIText* shown = policyText.Get())
    shown->SetText(
        text ? *text
             : engine::Tr("The privacy policy could not be read.\nIt ships with the game as {1}", {path}));
  if (engine::GameObject* root = policyPanelRoot.Get()) root->SetActive(true);
}

void PrivacyPanel::ClosePolicy() {
  if (engine::GameObject* root = policyPanelRoot.Get()) root->SetActive(false);
}

// The preference store writes each change to disk at once (atomically, flushed), so the answer
// survives a phone killing the app right after.
void PrivacyPanel::AcceptPrivacy() {
  engine::Preferences::SetInt(ConfirmedPrivacyPolicyPlayerPref, 1);
  ShowPanel(false);
}

void PrivacyPanel::RejectPrivacy() {
  engine::Preferences::SetInt(ConfirmedPrivacyPolicyPlayerPref, -1);
  ShowPanel(false);
  // Comes last, when the answer is already stored and the panel hidden. With the flag off, the
  // game simply goes on.
  if (quitGameIfRejected) engine::Application::Quit();
}
