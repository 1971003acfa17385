// The result of an operation that ends in a message to the user: done (with
// an optional message to show), failed with the message to show, or
// cancelled by the user at one of its questions (nothing more to show).
#pragma once

#include <string>
#include <utility>

namespace ocx {

struct Outcome {
  enum class Status { Done, Failed, Cancelled };
  Status status = Status::Done;
  std::string message;  // GBK; may be empty

  static Outcome Done(std::string text = std::string()) {
    return Outcome{Status::Done, std::move(text)};
  }
  static Outcome Failed(std::string text) { return Outcome{Status::Failed, std::move(text)}; }
  static Outcome Cancelled() { return Outcome{Status::Cancelled, std::string()}; }

  bool ok() const { return status == Status::Done; }
  bool failed() const { return status == Status::Failed; }
  bool cancelled() const { return status == Status::Cancelled; }
};

}  // namespace ocx
