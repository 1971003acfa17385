// Where the wizard's file dialogs start, and how the folders are kept.
#include <gtest/gtest.h>

#include "app/wizard_dialog.h"
#include "fakes/headless_platform.h"

namespace ocx {
namespace {

const char kFolders[] = "C:\\Users\\user\\AppData\\Roaming\\ocxwrap\\ocxwrap.folders";

TEST(StartFolders, LastUsedForTheKindElseDocumentsNeverAnUnwritableFolder) {
  HeadlessPlatform p;
  p.files.MakeFolder("C:\\Users\\user\\Documents");
  StartFolders folders(p.files, p.system);
  folders.Open(kFolders);
  EXPECT_EQ(folders.StartFolder(FileKind::Package), "C:\\Users\\user\\Documents\\");

  folders.Remember(FileKind::Package, "D:\\工程 包\\gauge.opk");
  EXPECT_EQ(folders.StartFolder(FileKind::Package), "D:\\工程 包\\");
  EXPECT_EQ(folders.StartFolder(FileKind::Control), "C:\\Users\\user\\Documents\\");
  EXPECT_EQ(p.files.Get(kFolders), "opk=D:\\工程 包\\\r\n");

  // Kept for the next run; a folder that became unwritable is passed over.
  folders.Remember(FileKind::Control, "C:\\Program Files\\组件\\gauge.ocx");
  StartFolders next(p.files, p.system);
  next.Open(kFolders);
  EXPECT_EQ(next.StartFolder(FileKind::Control), "C:\\Program Files\\组件\\");
  p.files.MakeUnwritable("C:\\Program Files\\组件");
  EXPECT_EQ(next.StartFolder(FileKind::Control), "C:\\Users\\user\\Documents\\");
  p.files.MakeUnwritable("C:\\Users\\user\\Documents");
  EXPECT_EQ(next.StartFolder(FileKind::Control), "");
  EXPECT_EQ(next.StartFolder(FileKind::Package), "D:\\工程 包\\");
}

// Installed under Program Files: the dialogs start in Documents, then where
// the user last went; a proposed path in the program's folder keeps its name only.
TEST(StartFolders, TheWizardsDialogsStartInAWritableFolder) {
  HeadlessPlatform p;
  p.files.MakeUnwritable("C:\\Program Files\\ocxwrap");
  p.files.Put("C:\\Program Files\\ocxwrap\\sample.opk", "x");
  WizardDialog dlg(p.platform);
  std::unique_ptr<HeadlessWindow> window = p.ui.Open(dlg);
  p.ui.ClearLog();
  dlg.InstallPackage();  // cancelled
  ASSERT_EQ(p.ui.fileDialogs.size(), 1u);
  EXPECT_EQ(p.ui.fileDialogs[0].initialFolder, "C:\\Users\\user\\Documents\\");

  p.files.Put("D:\\pkgs\\a.opk", "@@ TolvanOCX组件包装支持库\r\n");
  p.ui.QueueFile("D:\\pkgs\\a.opk");
  dlg.InstallPackage();
  dlg.LoadPackage();  // cancelled
  EXPECT_EQ(p.ui.fileDialogs.back().initialFolder, "D:\\pkgs\\");
  EXPECT_TRUE(p.files.Has("C:\\Users\\user\\AppData\\Roaming\\ocxwrap\\ocxwrap.folders"));
}

}  // namespace
}  // namespace ocx
