#pragma once
// One running program per disc: the first start of a program for a disc folder
// (for this user, on this display) claims it; a later start of the same tells the
// first one, which comes to the front, and ends. Linux: a socket in $XDG_RUNTIME_DIR
// (where only the user can reach it), answered only for the user's own processes;
// Windows: a mutex and an event named in the user's session.
#include <functional>
#include <memory>
#include <string>

namespace platform {

class InstanceClaim {
public:
  virtual ~InstanceClaim() = default;
  // Called on the GUI thread (from the event loop) each time a later start of the
  // same program for the same disc asks for this one.
  std::function<void()> OnAnotherStart;
};

// Claims `program` (its name, "cdmenu") for the disc folder `windowsFolder`. Null
// when another running program holds the claim: it has been told. Where no claim
// can be kept safely (no runtime folder that only the user can reach), a claim that
// hears nothing: every start runs. The claim ends with the object.
std::unique_ptr<InstanceClaim> ClaimInstance(const std::string& program, const std::string& windowsFolder);

} // namespace platform
