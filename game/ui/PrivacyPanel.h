#pragma once
// The consent panel: shown until the player accepts the privacy policy; the answer is kept in the
// preferences ("_ConfirmedPrivacyPolicy_": 1 accepted, -1 rejected, absent unanswered).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class UIText;
}

class PrivacyPanel : public engine::Component {
 public:
  static constexpr const char* ConfirmedPrivacyPolicyPlayerPref = "_ConfirmedPrivacyPolicy_";

  void OpenPrivacyPanel();
  // Opens privacyUrl in the system browser; only http and https addresses are handed over, and an
  // empty address opens nothing.
  void OpenPrivacyUrl();
  // Shows the policy the game ships (policyFile) on the policy panel, over the consent panel; a file
  // that cannot be read shows where it was looked for instead.
  void ShowPolicy();
  void ClosePolicy();
  virtual void AcceptPrivacy();
  virtual void RejectPrivacy();

  void Reflect(engine::FieldVisitor& v) override;

  // Where the game's privacy policy is published on the web; none by default: the policy ships with
  // the game (policyFile) and is read in it.
  std::string privacyUrl;
  bool quitGameIfRejected = true;
  engine::Ref<engine::GameObject> privacyPanelRoot;
  // The policy's text, under the assets folder.
  std::string policyFile = "resources/privacy-policy.txt";
  engine::Ref<engine::GameObject> policyPanelRoot;
  engine::Ref<engine::UIText> policyText;

 protected:
  void Start() override;

 private:
  void ShowPanel(bool show);
};
