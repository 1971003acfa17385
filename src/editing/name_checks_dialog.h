// The list of name checks (template 7070): shown on demand from step three,
// and before a save when it is not empty. Each entry can take the user to
// its item; before a save the user may save as it is.
#pragma once

#include <vector>

#include "editing/name_checks.h"
#include "platform/dialog.h"

namespace ocx {

enum class ChecksMoment { OnDemand, BeforeSave };

// How the list was closed.
enum class ChecksChoice { Close, GoTo, Save };

class NameChecksDialog : public Dialog {
 public:
  NameChecksDialog(std::vector<NameCheck> checks, ChecksMoment moment);

  ChecksChoice Choice() const { return choice_; }
  // With GoTo: the entry chosen.
  int Chosen() const { return chosen_; }

 protected:
  bool OnInitDialog() override;
  // Enter goes to the selected entry.
  void OnOK() override { GoTo(); }

 private:
  void GoTo();

  std::vector<NameCheck> checks_;
  ChecksMoment moment_;
  ChecksChoice choice_ = ChecksChoice::Close;
  int chosen_ = -1;
};

}  // namespace ocx
