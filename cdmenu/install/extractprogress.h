#pragma once
// What the extraction shows while it runs: the one narrow interface between the
// run and the progress dialog, so that something else (a test) can stand in.
#include <string>

class ExtractProgress {
public:
  virtual ~ExtractProgress() = default;
  // The bare file name of the volume being read.
  virtual void ShowVolume(const std::string& name) = 0;
  // The member being unpacked, with its folders.
  virtual void ShowMember(const std::string& name) = 0;
  // How much of the current member is unpacked, 0 to 100.
  virtual void SetPercent(int percent) = 0;
  // True once the user asked the run to stop.
  virtual bool CancelRequested() const = 0;
};
