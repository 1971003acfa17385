// The controls of the dialog templates as data: ids, kinds and template
// captions, in template (tab) order, read from the same layout files as the
// .rc file's templates; the in-memory window is built from this table, and
// the Wine tests check the real window against it.
#pragma once

#include <string>
#include <vector>

namespace ocx {

enum class ControlKind { Static, Button, Edit, MultiLineEdit, ComboBox, ListBox, CheckList, Tree };

struct ControlLayout {
  int id;
  ControlKind kind;
  const char* caption;  // GBK
};

// Controls of a template in template order; empty for an unknown id.
const std::vector<ControlLayout>& DialogLayout(int templateId);

}  // namespace ocx
