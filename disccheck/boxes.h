#pragma once
// While it lives, the message boxes the programs' own code asks for are noted
// instead of shown (answered as if the player pressed the default button), so the
// checker can quote what a player would read.
#include <string>
#include <vector>

#include "platform/msgbox.h"

namespace disccheck {

class RecordedBoxes {
public:
  RecordedBoxes();
  ~RecordedBoxes();
  RecordedBoxes(const RecordedBoxes&) = delete;
  RecordedBoxes& operator=(const RecordedBoxes&) = delete;

  const std::vector<platform::MessageBoxCall>& Calls() const { return calls_; }
  // The text of the last box since the last call to Take, or empty; forgets them.
  std::string Take();

private:
  std::vector<platform::MessageBoxCall> calls_;
  platform::MessageBoxHook previous_;
};

} // namespace disccheck
