/*
 * Connects the wizard's controls to the objects that do the work, and handles start-up, closing
 * and the message boxes. Handlers that may alter the document pass their result to Edited, which
 * raises modified_ and redraws the naming figures; AskToSave consults that flag before the
 * document is given up. At start-up the memory, the folders and the glossaries are opened before
 * the catalogue is read, and OnDestroy writes the memory back.
 */
#include "app/wizard_dialog.h"

#include "resources/resource_ids.h"
#include "path/path_parts.h"

namespace ocx {

// Neither this nor the other two overrides says which row was touched: the owner compares the
// check boxes with the rows through SyncChecks, whatever the input was.
void MemberCheckList::OnLButtonDown() {
  owner_.OnMemberChecks();
}
void MemberCheckList::OnLButtonDblClk() {
  owner_.OnMemberChecks();
}
void MemberCheckList::OnKeyDown() {
  owner_.OnMemberChecks();
}

// memberList_ only stores the reference to this half-built object. Members are built in the order
// the class declares them, so document_ exists before page_ receives it.
WizardDialog::WizardDialog(Platform& platform)
    : Dialog(IDD_WIZARD),
      platform_(platform),
      memberList_(*this),
      help_(platform.shell),
      page_(document_),
      memory_(platform.files, platform.system),
      glossary_(platform.files, platform.system),
      folders_(platform.files, platform.system) {
  On(IDC_MEMBER_KIND, UiEvent::SelChange, [this] { page_.FillList(Window()); });
  On(IDC_MEMBER_LIST, UiEvent::SelChange, [this] { page_.OnSelectionChange(Window()); });
  On(IDC_CATALOGUE, UiEvent::TreeSelChanged, [this] { ShowCataloguePath(); });
  On(IDC_MEMBER_NAME, UiEvent::TextChange, [this] { Edited(page_.OnMemberNameChange(Window())); });
  On(IDC_MEMBER_DESCRIPTION, UiEvent::TextChange,
     [this] { Edited(page_.OnMemberDescriptionChange(Window())); });
  // One button serves two purposes. step_ is read at the click, not when the handler is bound, and
  // ShowStep keeps the caption in line with it.
  On(IDC_BACK_OR_UNREGISTER, UiEvent::Clicked, [this] {
    if (step_ == WizardStep::ChooseControl)
      UnregisterControl();
    else
      GoBack();
  });
  On(IDC_NEXT, UiEvent::Clicked, [this] { GoNext(); });
  On(IDC_HELP_OR_REGISTER, UiEvent::Clicked, [this] {
    if (step_ == WizardStep::ChooseControl)
      RegisterControl();
    else
      ShowComponentHelp();
  });
  On(IDC_ITEM_INFO, UiEvent::Clicked,
     [this] { Edited(page_.EditItemInfo(Window(), platform_.ui)); });
  On(IDC_NAME_CHECKS, UiEvent::Clicked, [this] { ReviewNames(ChecksMoment::OnDemand); });
  On(IDC_LOAD, UiEvent::Clicked, [this] { LoadPackage(); });
  On(IDC_INSTALL, UiEvent::Clicked, [this] { InstallPackage(); });
  On(IDC_MEMORY, UiEvent::Clicked, [this] { EditMemory(); });
  On(IDC_COMPONENT_NAME, UiEvent::TextChange,
     [this] { Edited(page_.OnComponentNameChange(Window())); });
  On(IDC_COMPONENT_DESCRIPTION, UiEvent::TextChange,
     [this] { Edited(page_.OnComponentDescriptionChange(Window())); });
  // The page shows its own figures here: "nothing left" must stay on them.
  auto nextUnnamed = [this] {
    if (page_.GoToNextUnnamed(Window(), platform_.ui)) modified_ = true;
  };
  On(IDC_NEXT_UNNAMED, UiEvent::Clicked, nextUnnamed);
  On(IDC_MEMBER_NAME, UiEvent::CtrlEnter, nextUnnamed);
  On(IDC_MEMBER_DESCRIPTION, UiEvent::CtrlEnter, nextUnnamed);
  On(IDC_MEMBER_LIST, UiEvent::CharTyped, [this] {
    const UiInput input = EventInput();  // the handler's own writes raise events too
    page_.OnListTyped(Window(), input);
  });
  On(IDC_ACCEPT_SUGGESTIONS, UiEvent::Clicked,
     [this] { Edited(page_.AcceptShownSuggestions(Window())); });
  On(IDC_SELECT_ALL, UiEvent::Clicked, [this] { Edited(page_.SetAllStates(Window(), kOn)); });
  On(IDC_SELECT_NONE, UiEvent::Clicked, [this] { Edited(page_.SetAllStates(Window(), kOff)); });
}

WizardDialog::~WizardDialog() = default;

void WizardDialog::OnMemberChecks() {
  Edited(page_.SyncChecks(Window()));
}

void WizardDialog::DoDataExchange() {
  BindCheckList(IDC_MEMBER_LIST, memberList_);
}

bool WizardDialog::OnInitDialog() {
  Dialog::OnInitDialog();
  DialogWindow& window = Window();
  for (MemberKind kind : {MemberKind::Property, MemberKind::Event, MemberKind::Method})
    window.ComboAdd(IDC_MEMBER_KIND, MemberKindName(kind));

  const MemoryLocation memory = LocateMemory(platform_.files, platform_.system);
  memory_.Open(memory);
  // Notices are gathered while the files are opened and shown only after the catalogue is up, so
  // no box has to be answered before the window is there.
  std::vector<std::string> notices;
  if (memory.moved) notices.push_back(MemoryMovedNotice(memory));
  for (std::string& notice : memory_.TakeNotices()) notices.push_back(std::move(notice));
  // The name is appended directly, so the folder must end in its backslash. Using memory.path
  // keeps this file beside the memory even when the memory has moved.
  folders_.Open(FolderOf(memory.path) + kStartFoldersFileName);
  for (std::string& notice : OpenGlossaries(glossary_, platform_.system))
    notices.push_back(std::move(notice));

  step_ = WizardStep::ChooseControl;
  ShowStep();

  // The registry walk is slow: show the waiting text before it starts.
  window.ShowControl(IDC_CATALOGUE, false);
  window.Show(true);
  // Paints now; otherwise painting would wait for the message loop, which does not run during the
  // walk.
  window.UpdateNow();
  RefreshCatalogue();
  for (const std::string& notice : notices) ShowNotice(notice);
  return true;
}

void WizardDialog::OnOK() {
  // Enter must never close the wizard.
}

void WizardDialog::OnCancel() {
  // A cancelled question, a cancelled save dialog and a failed save all keep the wizard open.
  if (AskToSave()) EndDialog(kIdCancel);
}

// Save is tried in any case, but a failure is reported only if this run taught the memory
// something. Notices are taken afterwards, so any that saving produced are included.
void WizardDialog::OnDestroy() {
  // What this run taught would be lost without a word otherwise.
  if (!memory_.Save() && memory_.Taught())
    ShowWarning("写出翻译记忆文件失败!（" + memory_.Path() + "）");
  for (const std::string& notice : memory_.TakeNotices()) ShowNotice(notice);
  help_.Close();
}

// The controls keep showing the old texts and rows until the caller runs page_.Fill. packagePath_
// is left for the caller to replace.
void WizardDialog::ForgetDocument() {
  document_.Clear();
  modified_ = false;
  help_.Close();
}

bool WizardDialog::AskToSave() {
  // True means the caller may go on; with nothing loaded or nothing changed, no question is asked.
  if (!document_.Loaded() || !modified_) return true;
  MessageRequest request;
  request.text = "当前数据已经被修改，请问是否保存？";
  request.title = "询问";
  request.buttons = MessageButtons::YesNoCancel;
  request.icon = MessageIcon::Question;
  request.defaultButton = 1;
  switch (platform_.ui.ShowMessage(request)) {
    case Answer::Yes:
      // The result of the save decides: if the file was not written, the action that asked must
      // stop too.
      return SavePackage();
    case Answer::No:
      return true;
    // Cancel, like any answer other than Yes or No, counts as a refusal to go on.
    default:
      return false;
  }
}

void WizardDialog::ShowWarning(const std::string& text) {
  ShowOkBox(text, MessageIcon::Exclamation);
}

void WizardDialog::ShowNotice(const std::string& text) {
  ShowOkBox(text, MessageIcon::Information);
}

void WizardDialog::ShowOkBox(const std::string& text, MessageIcon icon) {
  MessageRequest request;
  request.text = text;
  request.title = TitleOf(platform_.system.ExecutablePath());
  request.buttons = MessageButtons::Ok;
  request.icon = icon;
  platform_.ui.ShowMessage(request);
}

void WizardDialog::ShowRegistrationOutcome(const Outcome& outcome) {
  MessageRequest request;
  request.text = outcome.message;
  request.title = outcome.ok() ? "信息" : "错误";
  request.buttons = MessageButtons::Ok;
  request.icon = outcome.ok() ? MessageIcon::Information : MessageIcon::Error;
  platform_.ui.ShowMessage(request);
}

bool WizardDialog::ChooseExistingFile(FileKind kind, const std::string& title,
                                      const std::string& filter,
                                      const std::string& defaultExtension, std::string* path) {
  FileDialogRequest request;
  request.save = false;
  request.title = title;
  request.filter = filter;
  request.defaultExtension = defaultExtension;
  request.initialFolder = folders_.StartFolder(kind);
  request.flags = kFileMustExist;
  if (!platform_.ui.ChooseFile(request, path)) return false;
  // The folder is remembered as soon as a file is chosen, even if loading, installing or
  // registering it fails later.
  folders_.Remember(kind, *path);
  return true;
}

// Buttons count from 1: 1 preselects Yes, 2 preselects No. Callers go ahead only on Yes, so a box
// closed in some other way changes nothing.
Answer WizardDialog::AskQuestion(const std::string& text, int defaultButton) {
  return platform_.ui.ShowMessage(YesNoQuestion(text, defaultButton));
}

}  // namespace ocx
