/*
 * Hooks message boxes for the object's lifetime, notes each call and answers No to a yes/no box
 * and OK to others.
 */
#include "disccheck/boxes.h"

namespace disccheck {

RecordedBoxes::RecordedBoxes() {
  previous_ = platform::SetMessageBoxHook([this](const platform::MessageBoxCall& call) {
    calls_.push_back(call);
    return (call.flags & 0x0F) == platform::MB_YESNO ? platform::IDNO : platform::IDOK;
  });
}

// Nested objects must end in reverse order, since each puts back the hook it found.
RecordedBoxes::~RecordedBoxes() { platform::SetMessageBoxHook(previous_); }

std::string RecordedBoxes::Take() {
  std::string text = calls_.empty() ? std::string() : calls_.back().text;
  calls_.clear();
  return text;
}

} // namespace disccheck
