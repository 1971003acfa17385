// ocxwrap_guide_pictures.exe: takes the user guide's pictures of the real
// program, as a person would see them, driving it through window messages:
//   ocxwrap_guide_pictures.exe PROGRAM.exe PICTURES_FOLDER PACKAGE.opk
// PROGRAM.exe is the wizard as a user installed it; the pictures are saved
// there as step1.bmp, register.bmp, step2.bmp, step3.bmp, item-info.bmp,
// install-question.bmp and memory.bmp; PACKAGE.opk is where the wizard saves. It wraps the
// web browser control. scripts/release screenshots sets up the prefix.
// Exit code 0 when every picture was taken.
#include <windows.h>

#include <cstdio>
#include <string>

#include "driver.h"
#include "resources/resource_ids.h"

namespace {

using namespace ocx;

constexpr int kTimeoutMs = 60000;
// Time for a window to paint after a change before its picture is taken.
constexpr int kPaintMs = 600;

std::wstring folder;
int failures = 0;

void Fail(const char* what) {
  std::fprintf(stderr, "guide pictures: %s\n", what);
  ++failures;
}

void Picture(HWND window, const wchar_t* name) {
  Sleep(kPaintMs);
  if (window == nullptr || !drive::SaveWindowImage(window, folder + name + L".bmp"))
    Fail("a picture could not be taken");
}

bool WaitForCaption(HWND wizard, const wchar_t* caption) {
  return drive::WaitFor([&] { return drive::Text(wizard) == caption; }, kTimeoutMs);
}

// The list index of the member whose text begins with `name` and then two
// blanks or the end; -1 when it is not listed.
int MemberIndex(HWND wizard, const std::wstring& name) {
  std::vector<std::wstring> texts = drive::ListItems(wizard, IDC_MEMBER_LIST);
  for (std::size_t i = 0; i < texts.size(); ++i)
    if (texts[i] == name || texts[i].compare(0, name.size() + 2, name + L"  ") == 0)
      return static_cast<int>(i);
  return -1;
}

void SelectMember(HWND wizard, const std::wstring& name) {
  int index = MemberIndex(wizard, name);
  if (index < 0) return Fail("a member is not listed");
  drive::SelectListItem(wizard, IDC_MEMBER_LIST, index);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 4) return 2;
  const std::wstring program = argv[1];
  folder = argv[2];
  if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
  const std::wstring package = argv[3];

  drive::AppProcess app;
  if (!app.Start(program)) return 1;
  HWND wizard = drive::WaitForDialog(app.Id(), L"第一步：请选择欲包装的OCX组件", kTimeoutMs);
  if (wizard == nullptr) return 1;
  HWND tree = GetDlgItem(wizard, IDC_CATALOGUE);
  drive::WaitFor([&] { return drive::IsShown(tree); }, kTimeoutMs);

  // The file dialog of registering, cancelled: the wizard is active again
  // afterwards, its caption bar in colour as under the user's pointer.
  drive::Click(wizard, IDC_HELP_OR_REGISTER);
  HWND files =
      drive::WaitForDialog(app.Id(), L"请输入欲注册到Windows系统的OCX组件名称：", kTimeoutMs);
  Picture(files, L"register");
  if (files) {
    drive::Click(files, IDCANCEL);
    drive::WaitUntilGone(files);
  }

  // Step 1 with the web browser control chosen.
  HTREEITEM browser = nullptr;
  for (const drive::TreeEntry& entry : drive::TreeItems(tree, app.Id()))
    if (entry.text.compare(0, 21, L"Microsoft Web Browser") == 0) browser = entry.item;
  if (browser == nullptr) {
    Fail("the web browser control is not in the catalogue");
    app.Terminate();
    return 1;
  }
  drive::SelectTreeItem(tree, browser);
  Picture(wizard, L"step1");

  // Step 2, named and described as a user would.
  drive::Click(wizard, IDC_NEXT);
  if (!WaitForCaption(wizard, L"第二步：请提供包装支持库的中文名称和解释信息")) {
    Fail("step 2 did not come");
    app.Terminate();
    return 1;
  }
  drive::TypeText(wizard, IDC_COMPONENT_NAME, L"网页浏览框");
  drive::TypeText(wizard, IDC_COMPONENT_DESCRIPTION,
                  L"在窗口中显示网页，可以导航到指定网址、前进、后退和刷新。");
  Picture(wizard, L"step2");

  // Step 3: the properties, one of them chosen.
  drive::Click(wizard, IDC_NEXT);
  if (!WaitForCaption(wizard, L"第三步：请提供组件成员的中文名称和解释信息")) {
    Fail("step 3 did not come");
    app.Terminate();
    return 1;
  }
  SelectMember(wizard, L"LocationURL");
  drive::TypeText(wizard, IDC_MEMBER_DESCRIPTION, L"当前显示的网页的网址。");
  Picture(wizard, L"step3");

  // The parameters of a method.
  drive::SelectComboItem(wizard, IDC_MEMBER_KIND, 2);
  SelectMember(wizard, L"Navigate");
  drive::Click(wizard, IDC_ITEM_INFO);
  HWND info = drive::WaitForDialog(app.Id(), L"请提供参数中文信息", kTimeoutMs);
  if (info) drive::SelectListItem(info, IDC_INFO_LIST, 0);
  Picture(info, L"item-info");
  if (info) {
    drive::Click(info, IDC_CLOSE);
    drive::WaitUntilGone(info);
  }
  // The methods' proposed names taken as they are: the save teaches the
  // memory those, and the memory's picture finds them.
  drive::Click(wizard, IDC_ACCEPT_SUGGESTIONS);

  // A name with a character GBK lacks (U+20BB7), said while typing.
  drive::SelectComboItem(wizard, IDC_MEMBER_KIND, 0);
  SelectMember(wizard, L"Height");
  drive::TypeText(wizard, IDC_MEMBER_NAME, L"\xD842\xDFB7高");
  Picture(wizard, L"step3-typing");

  // Saving: the list of name checks first, then the question about
  // installing that follows the save.
  drive::Click(wizard, IDC_NEXT);
  HWND checks = drive::WaitForDialog(app.Id(), L"名称检查", kTimeoutMs);
  Picture(checks, L"name-checks");
  if (checks) {
    drive::Click(checks, IDC_CHECKS_SAVE);
    drive::WaitUntilGone(checks);
  }
  HWND save = drive::WaitForDialog(app.Id(), L"请输入欲存放到的组件包装支持库文件名：", kTimeoutMs);
  if (save) drive::AnswerFileDialog(save, package);
  HWND question = drive::WaitForDialog(app.Id(), L"询问", kTimeoutMs);
  Picture(question, L"install-question");
  if (question) drive::Answer(question, IDNO);

  // Whatever else the save shows is answered before going on.
  Sleep(500);
  for (int i = 0; i < 3; ++i) {
    HWND box = drive::FindDialog(app.Id());
    if (box == nullptr || box == wizard) break;
    drive::Answer(box, IDOK);
    drive::WaitUntilGone(box, 5000);
  }

  // Back at step 1, the translation memory that the save fed, searched.
  drive::Click(wizard, IDC_BACK_OR_UNREGISTER);
  drive::Click(wizard, IDC_BACK_OR_UNREGISTER);
  if (!WaitForCaption(wizard, L"第一步：请选择欲包装的OCX组件")) Fail("step 1 did not come back");
  drive::Click(wizard, IDC_MEMORY);
  HWND memory = drive::WaitForDialog(app.Id(), L"翻译记忆", kTimeoutMs);
  if (memory) {
    drive::TypeText(memory, IDC_MEMORY_SEARCH, L"go");
    if (!drive::ListItems(memory, IDC_MEMORY_LIST).empty())
      drive::SelectListItem(memory, IDC_MEMORY_LIST, 0);
  }
  Picture(memory, L"memory");
  if (memory) {
    drive::Click(memory, IDC_CLOSE);
    drive::WaitUntilGone(memory);
  }
  drive::Close(wizard);
  if (HWND box = drive::WaitForDialog(app.Id(), L"询问", 3000)) drive::Answer(box, IDNO);
  if (!app.WaitForExit(30000)) app.Terminate();
  return failures == 0 ? 0 : 1;
}
