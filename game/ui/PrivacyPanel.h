#pragma once
// The consent panel: shown until the player accepts the privacy policy; the answer is kept in the
// preferences ("_ConfirmedPrivacyPolicy_": 1 accepted, -1 rejected, absent unanswered).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

class PrivacyPanel : public engine::Component {
 public:
  static constexpr const char* ConfirmedPrivacyPolicyPlayerPref = "_ConfirmedPrivacyPolicy_";

  void OpenPrivacyPanel();
  // Opens privacyUrl in the system browser; only http and https addresses are handed over.
  void OpenPrivacyUrl();
  virtual void AcceptPrivacy();
  virtual void RejectPrivacy();

  void Reflect(engine::FieldVisitor& v) override;

  // Where the game's privacy policy is published; a designer setting.
  std::string privacyUrl = "https://nozzle.example/privacy";
  bool quitGameIfRejected = true;
  engine::Ref<engine::GameObject> privacyPanelRoot;

 protected:
  void Start() override;

 private:
  void ShowPanel(bool show);
};
