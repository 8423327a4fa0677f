#ifndef KESTO_KESTO_SHELL_MAINMENU_H_
#define KESTO_KESTO_SHELL_MAINMENU_H_

#include <memory>
#include <string>

#include "kesto/cluster/cluster_feed.h"
#include "kesto/session/session.h"
#include "platform/forms/button.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"

namespace kesto::shell {

// The caption of the main menu for a station call: the version text, 30
// spaces and the call without blanks.
std::string MainmenuCaption(const std::string& user_call);

// The main menu, the hub of normal use: each button shows another form
// modally and the menu comes back when it closes. Closing it (Exit or Esc)
// ends KESTO.
class Mainmenu : public platform::Form {
 public:
  explicit Mainmenu(session::Session& session);
  ~Mainmenu() override;

  // The cluster link and the worked-before tables of this run (made at the
  // first load).
  cluster::ClusterFeed* cluster_feed() { return cluster_feed_.get(); }

 protected:
  void Create() override;
  void Load() override;
  void Closed() override;

 private:
  platform::Button& AddButton_(const char* name, platform::Bounds bounds, const char* caption);
  void AddLoop();
  void ScreenColours();
  void RunBriska();
  void StartClusterFeed();

  session::Session& session_;
  platform::Button* AddButton = nullptr;
  platform::Button* PrintButton = nullptr;
  platform::Button* RecoverButton = nullptr;
  platform::Button* LabelsButton = nullptr;
  platform::Button* MaintenaceButton = nullptr;
  platform::Button* ScreenButton = nullptr;
  platform::Button* HeadingsButton = nullptr;
  platform::Button* ExitButton = nullptr;
  platform::Button* BrowseButton = nullptr;
  platform::Button* BriskaButton = nullptr;
  platform::Button* QSLButton = nullptr;
  // News of the run (contacts logged from WSJT-X) on the bottom line.
  platform::Label* StatusRow = nullptr;
  platform::Button* ClusterButton = nullptr;
  std::unique_ptr<cluster::ClusterFeed> cluster_feed_;
};

}  // namespace kesto::shell

#endif  // KESTO_KESTO_SHELL_MAINMENU_H_
