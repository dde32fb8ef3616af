#include "game/ui/PrivacyPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/data/Preferences.h"
#include "engine/platform/Application.h"

void PrivacyPanel::Reflect(engine::FieldVisitor& v) {
  v("privacyUrl", privacyUrl);
  v("quitGameIfRejected", quitGameIfRejected);
  v("privacyPanelRoot", privacyPanelRoot);
}

void PrivacyPanel::ShowPanel(bool show) {
  if (engine::GameObject* root = privacyPanelRoot.Get()) root->SetActive(show);
}

void PrivacyPanel::Start() {
  ShowPanel(engine::Preferences::GetInt(ConfirmedPrivacyPolicyPlayerPref, 0) != 1);
}

void PrivacyPanel::OpenPrivacyPanel() { ShowPanel(true); }

// Application::OpenURL refuses anything but http and https with a log line, so an edited address
// can never start another program.
void PrivacyPanel::OpenPrivacyUrl() { (void)engine::Application::OpenURL(privacyUrl); }

// The preference store writes each change to disk at once (atomically, flushed), so the answer
// survives a phone killing the app right after.
void PrivacyPanel::AcceptPrivacy() {
  engine::Preferences::SetInt(ConfirmedPrivacyPolicyPlayerPref, 1);
  ShowPanel(false);
}

void PrivacyPanel::RejectPrivacy() {
  engine::Preferences::SetInt(ConfirmedPrivacyPolicyPlayerPref, -1);
  ShowPanel(false);
  if (quitGameIfRejected) engine::Application::Quit();
}
