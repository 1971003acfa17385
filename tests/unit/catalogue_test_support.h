// Registry entries of controls for the catalogue tests.
#pragma once

#include <string>
#include <vector>

#include "app/wizard_dialog.h"
#include "fakes/headless_platform.h"
#include "resources/resource_ids.h"

namespace ocx::testing {

inline const RegistryRoot kCr = RegistryRoot::ClassesRoot;

// A registered control: display name, Control key and in-process server.
inline void AddControl(HeadlessRegistry& registry, const std::string& clsid,
                       const std::string& name, const std::string& server) {
  // The class key's default value is the name that the list command prints.
  registry.SetDefault(kCr, "CLSID\\" + clsid, name);
  // This subkey marks the class as a control; a class with only a default value is left out of the
  // list.
  registry.CreateKey(kCr, "CLSID\\" + clsid + "\\Control");
  registry.SetDefault(kCr, "CLSID\\" + clsid + "\\InprocServer32", server);
}

// Texts keep the order of TreeItems, and repeated texts stay separate entries.
inline std::vector<std::string> TreeTexts(const HeadlessWindow& window) {
  std::vector<std::string> texts;
  for (TreeItem item : window.TreeItems(IDC_CATALOGUE))
    texts.push_back(window.TreeItemText(IDC_CATALOGUE, item));
  return texts;
}

// Returns the first item whose whole text matches, or 0 if none does, so test for 0 before using
// the result.
inline TreeItem FindItem(const HeadlessWindow& window, const std::string& text) {
  for (TreeItem item : window.TreeItems(IDC_CATALOGUE))
    if (window.TreeItemText(IDC_CATALOGUE, item) == text) return item;
  return 0;
}

}  // namespace ocx::testing
