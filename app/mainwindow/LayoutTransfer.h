// LayoutTransfer.h: the main window's export of the library to a file and import of one.
#pragma once

class QWidget;

namespace orvane {

class LayoutStore;

// The dialogs are window-modal and open without blocking; each deletes itself once closed.
// REQUIRES: the store outlives `window`.
namespace LayoutTransfer {

// Asks where to save (a .json file), then writes the library there in the layout file's format;
// a failure is told in a message box on `window`.
void exportLibrary(LayoutStore& store, QWidget& window);

// Asks for a layout file, then whether its layouts are added after these or replace them and
// their settings (LayoutStore::importLibrary), and takes it in; a failure is told as above.
void importLibrary(LayoutStore& store, QWidget& window);

}  // namespace LayoutTransfer

}  // namespace orvane
