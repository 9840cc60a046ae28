#pragma once
// Cursor files and the application's cursor table.
//
// LoadCursorFromFile reads static .cur files (hotspot from the file) and animated
// .ani files (RIFF "ACON": frames, rates, sequence), animated as Windows animates
// them; it gives no handle for a missing or broken file. The cursor table maps
// numbers to handles; the application-wide cursor is a number: one without a handle
// (or 0) shows the normal arrow. While a modal dialog is open the normal cursor is
// shown, and the application cursor comes back when the dialog closes.
#include <memory>
#include <string_view>

namespace platform {

class Cursor;  // a loaded static or animated cursor
using CursorHandle = std::shared_ptr<Cursor>;

CursorHandle LoadCursorFromFile(std::string_view windowsPath);

// Registers a handle under a number; a null handle removes the number.
void SetCursorTableEntry(int number, CursorHandle handle);
// Makes the cursor of that number the application-wide cursor (0: normal arrow).
void SetApplicationCursor(int number);
// The number currently set, and whether a cursor of our own is showing.
int ApplicationCursor();
bool ApplicationCursorShowing();

} // namespace platform
