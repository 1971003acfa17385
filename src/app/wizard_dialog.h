// The wizard: one modal dialog (template 7000) with three steps. It holds
// the subsystem objects, the step machine and the message map; every
// decision about the catalogue, loading, editing, files and installing lives
// in those objects, and the dialog only shows their results.
#pragma once

#include <string>

#include "app/start_folders.h"
#include "catalogue/catalogue.h"
#include "editing/member_page.h"
#include "naming/glossary.h"
#include "naming/translation_memory.h"
#include "platform/dialog.h"
#include "platform/platform.h"
#include "typemodel/translation_table.h"

namespace ocx {

class WizardDialog;

enum class WizardStep { ChooseControl = 0, DescribeComponent = 1, DescribeMembers = 2 };

// The member list 7000: after each press, double click and key it lets the
// wizard bring the rows in line with the check boxes.
class MemberCheckList : public CheckListBox {
 public:
  explicit MemberCheckList(WizardDialog& owner) : owner_(owner) {}
  void OnLButtonDown() override;
  void OnLButtonDblClk() override;
  void OnKeyDown() override;

 private:
  WizardDialog& owner_;
};

// Why the catalogue is read again: at start-up an unreadable class list
// leaves the tree empty and says so; after a registration it keeps the
// list the user had.
enum class CatalogueRefresh { AtStartUp, AfterRegistration };

class WizardDialog : public Dialog {
 public:
  explicit WizardDialog(Platform& platform);
  ~WizardDialog() override;

  // --- What the buttons and lists start ---
  void GoNext();
  void GoBack();
  void RefreshCatalogue(CatalogueRefresh why = CatalogueRefresh::AtStartUp);
  void RegisterControl();
  void UnregisterControl();
  void ShowComponentHelp();
  // Saves through the save dialog; false when cancelled or not written.
  bool SavePackage();
  void LoadPackage();
  void InstallPackage();
  // The translation memory dialog; its changes are written when confirmed.
  void EditMemory();
  // Offers to save unsaved changes; false when the user cancels.
  bool AskToSave();
  void OnMemberChecks();

  // --- What the wizard shows, read-only ---
  WizardStep Step() const { return step_; }
  bool Modified() const { return modified_; }
  const Document& CurrentDocument() const { return document_; }
  const Catalogue& CatalogueEntries() const { return catalogue_; }
  const TranslationMemory& Memory() const { return memory_; }
  const Glossary& StarterGlossary() const { return glossary_; }
  const std::string& PackagePath() const { return packagePath_; }
  const ComponentHelp& Help() const { return help_; }
  const MemberPage& Page() const { return page_; }

 protected:
  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnDestroy() override;

 private:
  void ShowStep();
  // The list of name checks; an entry of the component goes to step two.
  // True when the user chose to save (or, before a save, nothing was found).
  bool ReviewNames(ChecksMoment moment);
  void ShowCataloguePath();
  void ReplaceCatalogue(Catalogue fresh);  // the tree filled anew
  // The catalogue entry of the tree's selection, or null.
  const CatalogueEntry* SelectedEntry() const;
  // Forgets the loaded control and what belongs to it.
  void ForgetDocument();
  // Every handler that can change the document ends here; the naming
  // figures follow at once.
  void Edited(bool changed) {
    modified_ = modified_ || changed;
    page_.ShowProgress(Window());
  }

  void ShowWarning(const std::string& text);
  void ShowNotice(const std::string& text);  // an information box
  // A box with an OK button under the program's title.
  void ShowOkBox(const std::string& text, MessageIcon icon);
  // A question titled "询问": Yes/No, question icon, the given default button.
  Answer AskQuestion(const std::string& text, int defaultButton);
  // The box of a registering outcome: information or error.
  void ShowRegistrationOutcome(const Outcome& outcome);
  // An open-file dialog for a file that must exist, started where files of
  // that kind were last chosen; false when cancelled.
  bool ChooseExistingFile(FileKind kind, const std::string& title, const std::string& filter,
                          const std::string& defaultExtension, std::string* path);
  void InstallWithQuestions(const std::string& path, const std::string* clsid);

  Platform& platform_;
  MemberCheckList memberList_;
  WizardStep step_ = WizardStep::ChooseControl;
  bool modified_ = false;  // the user changed something since load or save
  Catalogue catalogue_;
  ComponentHelp help_;
  Document document_;
  MemberPage page_;
  TranslationMemory memory_;
  Glossary glossary_;        // names a control's rows last, when nothing else did
  StartFolders folders_;     // where the file dialogs start
  std::string packagePath_;  // proposed or last used package file
};

}  // namespace ocx
