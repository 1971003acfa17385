// The wizard: one modal dialog (template 7000) that owns all shared state and
// sends each user action to the operation that handles it. The operations
// are defined beside the subsystem they belong to (catalogue/, typemodel/,
// editing/, package/); this header is their one meeting point.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "package/translation_memory.h"
#include "platform/dialog.h"
#include "platform/platform.h"
#include "typemodel/model_records.h"
#include "typemodel/translation_table.h"

namespace ocx {

class WizardDialog;

// Wizard steps (currentStep).
enum WizardStep : std::int32_t { kChooseControl = 0, kDescribeComponent = 1, kDescribeMembers = 2 };

// The member list 7000: after each press, double click and key it lets the
// wizard bring the table in line with the check boxes.
class MemberCheckList : public CheckListBox {
 public:
  explicit MemberCheckList(WizardDialog& owner) : owner_(owner) {}
  void OnLButtonDown() override;
  void OnLButtonDblClk() override;
  void OnKeyDown() override;

 private:
  WizardDialog& owner_;
};

class WizardDialog : public Dialog {
 public:
  explicit WizardDialog(Platform& platform);
  ~WizardDialog() override;

  Platform& platform;

  // --- State, in the order of the wizard's own record ---
  MemberCheckList memberList;           // list 7000, bound by DoDataExchange
  std::int32_t dataModified = 0;        // user changed something since load or save
  std::int32_t currentStep = kChooseControl;
  std::vector<std::string> catalogueClsids;
  std::vector<std::string> cataloguePaths;
  ImageListHandle catalogueImages = 0;
  std::int32_t updateGuard = 0;         // set while we write into our own controls
  std::string openHelpFile;
  std::string packagePath;
  std::int32_t loadingPackage = 0;      // set while a package file is being read
  ComponentInfo component;              // clsid, name, description, helpFile, models
  TranslationTable table;
  std::string exeDirectory;             // with its trailing backslash
  std::string memoryPath;
  TranslationMemory memory;

  // --- Application shell ---
  bool AskToSave();
  // A warning box: OK, exclamation icon, the application's title.
  void ShowWarning(const std::string& text);
  // A question titled "询问": Yes/No, question icon, the given default button.
  Answer AskQuestion(const std::string& text, int defaultButton);
  // The executable's file name without its extension.
  std::string AppTitle() const;
  // An open-file dialog for a file that must exist; false when cancelled.
  bool ChooseExistingFile(const std::string& title, const std::string& filter,
                          const std::string& defaultExtension, std::string* path);

  // --- Wizard steps ---
  void ShowStep();
  void GoNext();
  void GoBack();

  // --- Catalogue, registration, help ---
  void RefreshCatalogue();
  void ShowCataloguePath();
  bool HasServerKey(RegistryKey key);
  void RegisterControl();
  void UnregisterControl();
  void ShowComponentHelp();
  void CloseHelp();

  // --- Type model ---
  void ResetComponent();
  bool LoadControl(const std::string& clsidText);
  bool LoadEventInterface(TypeInfo& typeInfo);
  bool LoadDefaultInterface(TypeInfo& typeInfo);
  bool BuildTranslationTable(TypeInfo& typeInfo, MemberKind kind);
  void LookupMemory(const std::string& shortKey, std::string* name, std::string* description);

  // --- Member page ---
  void FillMemberPage();
  void FillMemberList();
  // Returns -1 when row r is no list item, else the number of parameter rows after it.
  int MemberItemText(MemberKind kind, int row, std::string* text);
  void ShowMember(int listIndex);
  void OnMemberSelChange();
  void OnMemberNameChange();
  void OnMemberDescriptionChange();
  void OnComponentNameChange();
  void OnComponentDescriptionChange();
  void SyncChecks();
  void SetAllStates(std::int32_t state);
  void EditItemInfo();

  // --- Package files, installing, memory ---
  bool SavePackage();
  void LoadPackage();
  void InstallPackage();
  void InstallPackageFile(const std::string& path, const std::string& clsidText);
  void LoadMemory();
  void SaveMemory();
  void RememberTranslation(const std::string& key, const std::string& name,
                           const std::string& description);

 protected:
  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnDestroy() override;
};

// Part of a path after its last backslash; the whole text without one.
std::string FileNameOf(const std::string& path);
// The name with its extension replaced by (or, without one, appended with)
// "." + extension.
std::string ReplaceExtension(const std::string& name, const std::string& extension);
// The application's title: the executable's file name without its extension.
std::string TitleOf(const std::string& exePath);

}  // namespace ocx
