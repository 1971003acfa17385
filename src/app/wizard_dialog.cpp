#include "app/wizard_dialog.h"

#include "resources/resource_ids.h"
#include "text/gbk.h"

namespace ocx {

void MemberCheckList::OnLButtonDown() { owner_.SyncChecks(); }
void MemberCheckList::OnLButtonDblClk() { owner_.SyncChecks(); }
void MemberCheckList::OnKeyDown() { owner_.SyncChecks(); }

WizardDialog::WizardDialog(Platform& platformPorts)
    : Dialog(IDD_WIZARD), platform(platformPorts), memberList(*this) {
  On(IDC_MEMBER_KIND, UiEvent::SelChange, [this] { FillMemberList(); });
  On(IDC_MEMBER_LIST, UiEvent::SelChange, [this] { OnMemberSelChange(); });
  On(IDC_CATALOGUE, UiEvent::TreeSelChanged, [this] { ShowCataloguePath(); });
  On(IDC_MEMBER_NAME, UiEvent::TextChange, [this] { OnMemberNameChange(); });
  On(IDC_MEMBER_DESCRIPTION, UiEvent::TextChange, [this] { OnMemberDescriptionChange(); });
  On(IDC_BACK_OR_UNREGISTER, UiEvent::Clicked, [this] {
    if (currentStep == kChooseControl) UnregisterControl();
    else GoBack();
  });
  On(IDC_NEXT, UiEvent::Clicked, [this] { GoNext(); });
  On(IDC_HELP_OR_REGISTER, UiEvent::Clicked, [this] {
    if (currentStep == kChooseControl) RegisterControl();
    else ShowComponentHelp();
  });
  On(IDC_ITEM_INFO, UiEvent::Clicked, [this] { EditItemInfo(); });
  On(IDC_LOAD, UiEvent::Clicked, [this] { LoadPackage(); });
  On(IDC_INSTALL, UiEvent::Clicked, [this] { InstallPackage(); });
  On(IDC_COMPONENT_NAME, UiEvent::TextChange, [this] { OnComponentNameChange(); });
  On(IDC_COMPONENT_DESCRIPTION, UiEvent::TextChange, [this] { OnComponentDescriptionChange(); });
  On(IDC_SELECT_ALL, UiEvent::Clicked, [this] { SetAllStates(kOn); });
  On(IDC_SELECT_NONE, UiEvent::Clicked, [this] { SetAllStates(kOff); });
}

WizardDialog::~WizardDialog() {
  // Table rows point into the models: empty them first.
  table.Clear();
  component.eventModel.Clear();
  component.methodModel.Clear();
  component.propertyModel.Clear();
  if (catalogueImages != 0) platform.images.Destroy(catalogueImages);
}

void WizardDialog::DoDataExchange() { BindCheckList(IDC_MEMBER_LIST, memberList); }

bool WizardDialog::OnInitDialog() {
  Dialog::OnInitDialog();
  DialogWindow& window = Window();
  window.ComboAdd(IDC_MEMBER_KIND, "属性");
  window.ComboAdd(IDC_MEMBER_KIND, "事件");
  window.ComboAdd(IDC_MEMBER_KIND, "方法");

  std::string exePath = platform.system.ExecutablePath();
  std::size_t slash = gbk::FindLast(exePath, '\\');
  exeDirectory = slash == std::string::npos ? std::string() : exePath.substr(0, slash + 1);
  memoryPath = exeDirectory + "vextrin.log";
  LoadMemory();

  currentStep = kChooseControl;
  ShowStep();

  // The registry walk is slow: show the waiting text before it starts.
  window.ShowControl(IDC_CATALOGUE, false);
  window.Show(true);
  window.UpdateNow();
  RefreshCatalogue();
  return true;
}

void WizardDialog::OnOK() {
  // Enter must never close the wizard.
}

void WizardDialog::OnCancel() {
  if (AskToSave()) EndDialog(kIdCancel);
}

void WizardDialog::OnDestroy() {
  SaveMemory();
  CloseHelp();
}

bool WizardDialog::AskToSave() {
  if (component.clsid.empty() || dataModified == 0) return true;
  MessageRequest request;
  request.text = "当前数据已经被修改，请问是否保存？";
  request.title = "询问";
  request.buttons = MessageButtons::YesNoCancel;
  request.icon = MessageIcon::Question;
  request.defaultButton = 1;
  switch (platform.ui.ShowMessage(request)) {
    case Answer::Yes: return SavePackage();
    case Answer::No: return true;
    default: return false;
  }
}

std::string TitleOf(const std::string& exePath) {
  std::string name = FileNameOf(exePath);
  std::size_t dot = gbk::FindLast(name, '.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string WizardDialog::AppTitle() const { return TitleOf(platform.system.ExecutablePath()); }

void WizardDialog::ShowWarning(const std::string& text) {
  MessageRequest request;
  request.text = text;
  request.title = AppTitle();
  request.buttons = MessageButtons::Ok;
  request.icon = MessageIcon::Exclamation;
  platform.ui.ShowMessage(request);
}

bool WizardDialog::ChooseExistingFile(const std::string& title, const std::string& filter,
                                      const std::string& defaultExtension, std::string* path) {
  FileDialogRequest request;
  request.save = false;
  request.title = title;
  request.filter = filter;
  request.defaultExtension = defaultExtension;
  request.flags = kFileMustExist;
  return platform.ui.ChooseFile(request, path);
}

Answer WizardDialog::AskQuestion(const std::string& text, int defaultButton) {
  MessageRequest request;
  request.text = text;
  request.title = "询问";
  request.buttons = MessageButtons::YesNo;
  request.icon = MessageIcon::Question;
  request.defaultButton = defaultButton;
  return platform.ui.ShowMessage(request);
}

}  // namespace ocx
