// The step machine and the first step's catalogue tree.
#include <cstdio>

#include "app/wizard_dialog.h"
#include "resources/resource_ids.h"
#include "text/gbk.h"
#include "path/path_parts.h"
#include "typemodel/load_control.h"

namespace ocx {

namespace {

// The three tables share no id, so ShowStep can show one and hide the others in any order. The
// waiting text is in none of them, because RefreshCatalogue switches it itself.
const int kChooseControlIds[] = {IDC_CATALOGUE, IDC_SERVER_PATH, IDC_MEMORY};
const int kDescribeComponentIds[] = {
    IDC_COMPONENT_NAME,          IDC_LABEL_COMPONENT_NAME, IDC_LABEL_COMPONENT_DESCRIPTION,
    IDC_COMPONENT_DESCRIPTION,   IDC_UNSUPPORTED_NOTICE,   IDC_COMPONENT_PROGRESS,
    IDC_COMPONENT_TYPING_WARNING};
const int kDescribeMembersIds[] = {IDC_MEMBER_KIND,         IDC_LABEL_MEMBER_KIND,
                                   IDC_MEMBER_LIST_HEADING, IDC_MEMBER_LIST,
                                   IDC_ITEM_INFO,           IDC_LABEL_MEMBER_NAME,
                                   IDC_MEMBER_NAME,         IDC_LABEL_MEMBER_DESCRIPTION,
                                   IDC_MEMBER_DESCRIPTION,  IDC_SELECT_ALL,
                                   IDC_SELECT_NONE,         IDC_MEMBER_PROGRESS,
                                   IDC_NEXT_UNNAMED,        IDC_NAME_CHECKS,
                                   IDC_TYPING_WARNING,      IDC_ACCEPT_SUGGESTIONS};

// The array's length is deduced, so a table can grow without a count to keep in step.
template <std::size_t N>
void ShowAll(DialogWindow& window, const int (&ids)[N], bool show) {
  for (int id : ids) window.ShowControl(id, show);
}

}  // namespace

// Only displays step_; callers set it first. The back, next and help buttons are in no table, so
// they stay visible and get new captions here.
void WizardDialog::ShowStep() {
  DialogWindow& window = Window();
  ShowAll(window, kChooseControlIds, step_ == WizardStep::ChooseControl);
  ShowAll(window, kDescribeComponentIds, step_ == WizardStep::DescribeComponent);
  ShowAll(window, kDescribeMembersIds, step_ == WizardStep::DescribeMembers);

  std::string caption;
  int focus = 0;
  switch (step_) {
    case WizardStep::ChooseControl:
      // The later steps may have disabled this button for a control without a help file;
      // registering must be possible again.
      window.EnableControl(IDC_HELP_OR_REGISTER, true);
      window.SetText(IDC_HELP_OR_REGISTER, "注册组件(&R)");
      window.SetText(IDC_BACK_OR_UNREGISTER, "取消注册(&U)");
      window.SetText(IDC_NEXT, "下一步(&N)");
      caption = "第一步：请选择欲包装的OCX组件";
      focus = IDC_CATALOGUE;
      break;
    // Also prepares the third step, which is entered only from here: its list heading and the
    // captions of the back and help buttons are set now and not again in the third step's case.
    case WizardStep::DescribeComponent: {
      window.SetText(IDC_BACK_OR_UNREGISTER, "上一步(&P)");
      window.SetText(IDC_NEXT, "下一步(&N)");
      int unsupported = document_.table.CountState(kUnsupported);
      if (unsupported == 0) {
        // ShowAll has just made the notice visible with the rest of its table, so it is hidden
        // again when there is nothing to report.
        window.ShowControl(IDC_UNSUPPORTED_NOTICE, false);
        window.SetText(IDC_MEMBER_LIST_HEADING, "- 所选择类型成员列表（不选中即可将其屏蔽）：");
      } else {
        char notice[128];
        std::snprintf(notice, sizeof notice, "★注意：此组件有 %d 个成员目前尚不能被支持。",
                      unsupported);
        window.SetText(IDC_UNSUPPORTED_NOTICE, notice);
        window.SetText(IDC_MEMBER_LIST_HEADING,
                       "- 所选择类型成员列表（不选中即可将其屏蔽，★表示暂时不支持）：");
      }
      window.SetText(IDC_HELP_OR_REGISTER, "组件帮助(&H)");
      page_.ShowProgress(window);
      caption = "第二步：请提供包装支持库的中文名称和解释信息";
      focus = IDC_COMPONENT_NAME;
      break;
    }
    case WizardStep::DescribeMembers:
      window.SetText(IDC_NEXT, "保存(&S)");
      caption = "第三步：请提供组件成员的中文名称和解释信息";
      focus = IDC_MEMBER_KIND;
      break;
  }
  window.SetFocus(focus);
  window.SetCaption(caption);
  // Runs after the switch for both later steps: help can be opened only if the control names a
  // help file.
  if (step_ != WizardStep::ChooseControl)
    window.EnableControl(IDC_HELP_OR_REGISTER, !document_.component.helpFile.empty());
}

bool WizardDialog::ReviewNames(ChecksMoment moment) {
  const MemberPage::Review review = page_.ReviewNames(Window(), platform_.ui, moment);
  // Recorded before the caller saves, so a successful save clears modified_ afterwards; the other
  // way round, saved changes would count as unsaved.
  Edited(review.changed);
  if (review.componentEdit != 0) {
    step_ = WizardStep::DescribeComponent;
    ShowStep();
    // Must come after ShowStep, which puts the focus on the component's name whichever edit is
    // meant.
    Window().SetFocus(review.componentEdit);
    Window().SelectAllText(review.componentEdit);
  }
  return review.save;
}

void WizardDialog::GoNext() {
  // The last step has no successor: the return keeps step_ from running past DescribeMembers,
  // whether or not the file was saved.
  if (step_ == WizardStep::DescribeMembers) {
    // What the names would trip on is shown first; the user may save anyway.
    if (ReviewNames(ChecksMoment::BeforeSave)) SavePackage();
    return;
  }
  if (step_ == WizardStep::ChooseControl) {
    if (Window().TreeSelection(IDC_CATALOGUE) == 0) {
      ShowWarning("请选择欲包装的OCX组件！");
      return;
    }
    const CatalogueEntry* entry = SelectedEntry();
    if (!entry) return;
    // Going back to the first step and on again with the same control keeps the document and its
    // edits; only a different class id causes a load.
    if (!gbk::EqualsNoCase(entry->clsid, document_.component.clsid)) {
      // Asked before anything is forgotten, so cancelling leaves the loaded control untouched.
      if (!AskToSave()) return;
      // Copied so that the rest does not depend on a pointer into catalogue_.entries, which a
      // refresh replaces.
      const std::string clsid = entry->clsid;
      const std::string serverPath = entry->serverPath;
      ForgetDocument();
      LoadedControl loaded;
      {
        // The inner block ends the wait cursor before a warning box can appear.
        WaitCursor wait(platform_.ui);
        loaded = LoadControl(ControlPorts{platform_.controls, platform_.files}, clsid, &memory_,
                             &glossary_);
      }
      if (!loaded.outcome.ok()) {
        // The old component is gone: its texts and rows must not stay on the pages.
        page_.Fill(Window());
        ShowWarning(loaded.outcome.message);
        return;
      }
      document_ = std::move(loaded.document);
      // Only a file name is proposed, without the server's folder: a server C:\Controls\grid.ocx
      // gives grid.opk, and the save dialog starts in the remembered folder.
      packagePath_ = ReplaceExtension(FileNameOf(serverPath), "opk");
      page_.Fill(Window());
    }
  }
  // Relies on the steps being numbered 0, 1, 2 without gaps. The last step returned above, so the
  // result is at most 2.
  step_ = static_cast<WizardStep>(static_cast<int>(step_) + 1);
  ShowStep();
}

void WizardDialog::GoBack() {
  if (step_ == WizardStep::ChooseControl) return;
  step_ = static_cast<WizardStep>(static_cast<int>(step_) - 1);
  ShowStep();
}

// The pointer leads into catalogue_.entries and is good only until the catalogue is replaced.
const CatalogueEntry* WizardDialog::SelectedEntry() const {
  const DialogWindow& window = Window();
  TreeItem item = window.TreeSelection(IDC_CATALOGUE);
  if (item == 0) return nullptr;
  // This is the index that ReplaceCatalogue stored with the item; the range check keeps any other
  // value from reaching the vector.
  std::intptr_t index = window.TreeItemData(IDC_CATALOGUE, item);
  if (index < 0 || static_cast<std::size_t>(index) >= catalogue_.entries.size()) return nullptr;
  return &catalogue_.entries[static_cast<std::size_t>(index)];
}

void WizardDialog::RefreshCatalogue(CatalogueRefresh why) {
  UiServices& ui = platform_.ui;
  DialogWindow& window = Window();
  ui.SetWaitCursor(true);
  window.ShowControl(IDC_CATALOGUE, false);
  window.ShowControl(IDC_SERVER_PATH, false);
  window.ShowControl(IDC_WAITING, true);
  window.UpdateNow();

  // An unreadable class list at start-up still gives the tree back, empty:
  // the waiting text must not stay for good, and the user is told why the
  // tree is bare. Later, the list the user had is better than none.
  Catalogue fresh =
      ReadCatalogue(CataloguePorts{platform_.registry, platform_.modules, platform_.images});
  // When the old list is kept, catalogue_ and the tree both stay as they are, so the stored
  // indices still match.
  const bool keep = !fresh.readable && why == CatalogueRefresh::AfterRegistration;
  if (!keep) ReplaceCatalogue(std::move(fresh));
  window.ShowControl(IDC_WAITING, false);
  window.ShowControl(IDC_CATALOGUE, true);
  window.ShowControl(IDC_SERVER_PATH, true);
  // Refilling the tree drops its selection, so the path shown beside it must be brought up to
  // date.
  ShowCataloguePath();
  window.SetFocus(IDC_CATALOGUE);
  ui.SetWaitCursor(false);
  // Tests the catalogue now in use, not the one just read: a failed read after a registration
  // stays silent if the list kept was readable.
  if (!catalogue_.readable) ShowWarning("无法读取系统中已注册的组件列表!");
}

void WizardDialog::ReplaceCatalogue(Catalogue fresh) {
  DialogWindow& window = Window();
  window.TreeClear(IDC_CATALOGUE);
  // The tree gets the new images before the assignment below releases the old ones it was using.
  window.TreeSetImageList(IDC_CATALOGUE, fresh.images.get());
  window.TreeSetItemHeight(IDC_CATALOGUE, kCatalogueItemHeight);
  catalogue_ = std::move(fresh);
  for (std::size_t index = 0; index < catalogue_.entries.size(); ++index) {
    const CatalogueEntry& entry = catalogue_.entries[index];
    // The tree sorts by text, so an item's position says nothing about its entry. With entries "B"
    // and "A", item "A" comes first but carries index 1.
    window.TreeInsertSorted(IDC_CATALOGUE, entry.text, entry.image,
                            static_cast<std::intptr_t>(index));
  }
}

void WizardDialog::ShowCataloguePath() {
  const CatalogueEntry* entry = SelectedEntry();
  Window().SetText(IDC_SERVER_PATH, entry ? entry->serverPath : std::string());
}

void WizardDialog::RegisterControl() {
  std::string path;
  if (!ChooseExistingFile(FileKind::Control, "请输入欲注册到Windows系统的OCX组件名称：",
                          "OCX组件(*.ocx;*.dll)|*.ocx;*.dll|所有文件 (*.*)|*.*||", "ocx", &path))
    return;
  // A standard user cannot write the machine's classes: offer the user's own.
  const RegistrationPorts ports{platform_.modules, platform_.registry};
  ServerCallDetail detail;
  // The machine-wide attempt comes first. The user's own scope is tried only if that fails, the
  // detail suggests it may help and the user agrees; the second outcome then replaces the first,
  // so one box reports the final result.
  Outcome outcome = RegisterServer(ports, path, RegistrationScope::Machine, &detail);
  if (!outcome.ok() && RegisterForUserMayHelp(detail, platform_.system.IsElevated()) &&
      AskQuestion(RegisterForUserQuestion(), 1) == Answer::Yes)
    outcome = RegisterServer(ports, path, RegistrationScope::User);
  ShowRegistrationOutcome(outcome);
  // A failed registration leaves the tree and its selection alone.
  if (!outcome.ok()) return;
  RefreshCatalogue(CatalogueRefresh::AfterRegistration);

  // Select the control just registered.
  DialogWindow& window = Window();
  for (std::size_t index = 0; index < catalogue_.entries.size(); ++index) {
    // Matched by file, ignoring case, since the registration hands back no class id. If one file
    // serves several entries, the first in catalogue order is selected.
    if (!gbk::EqualsNoCase(catalogue_.entries[index].serverPath, path)) continue;
    // The tree has no lookup by entry, so its items are walked until one carries this index.
    for (TreeItem item = window.TreeFirstRoot(IDC_CATALOGUE); item != 0;
         item = window.TreeNext(IDC_CATALOGUE, item)) {
      if (window.TreeItemData(IDC_CATALOGUE, item) == static_cast<std::intptr_t>(index)) {
        window.TreeSelect(IDC_CATALOGUE, item);
        break;
      }
    }
    ShowCataloguePath();
    break;
  }
}

void WizardDialog::UnregisterControl() {
  if (Window().TreeSelection(IDC_CATALOGUE) == 0) {
    ShowWarning("请选择欲取消注册的OCX组件！");
    return;
  }
  const CatalogueEntry* entry = SelectedEntry();
  const std::string path = entry ? entry->serverPath : std::string();
  // The default is button 2, "No", so a stray Enter does not unregister anything.
  if (AskQuestion(UnregisterQuestion(path), 2) != Answer::Yes) return;
  // Removed where it was made: a user's own registration with the same redirection.
  Outcome outcome = UnregisterServer(RegistrationPorts{platform_.modules, platform_.registry}, path,
                                     entry ? entry->scope : RegistrationScope::Machine);
  ShowRegistrationOutcome(outcome);
  // The refresh may replace the vector that entry points into, so entry must not be used after
  // this.
  if (outcome.ok()) RefreshCatalogue(CatalogueRefresh::AfterRegistration);
}

void WizardDialog::ShowComponentHelp() {
  // Reached only from the later steps, where ShowStep enables the button just for a control with a
  // help file; in the first step the same button registers.
  help_.Show(document_.component.helpFile);
}

}  // namespace ocx
