// The guard of a dialog's own writes into its controls: the change events
// those writes raise are not the user's edits.
#pragma once

namespace ocx {

// Sets a flag for as long as it lives and puts the old value back after.
class UpdateGuard {
 public:
  explicit UpdateGuard(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
  ~UpdateGuard() { flag_ = old_; }
  UpdateGuard(const UpdateGuard&) = delete;
  UpdateGuard& operator=(const UpdateGuard&) = delete;

 private:
  bool& flag_;
  bool old_;
};

}  // namespace ocx
