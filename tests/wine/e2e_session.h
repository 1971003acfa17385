// One run of the real ocxwrap.exe, worked from outside as a person works it:
// the wizard window, its message boxes and file dialogs, the member page and
// the parameter dialog, each screen kept as a picture. The helpers use
// GoogleTest assertions, so a step that goes wrong says where.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/driver.h"
#include "resources/resource_ids.h"

namespace ocx::e2e {

inline constexpr wchar_t kStep1[] = L"第一步：请选择欲包装的OCX组件";
inline constexpr wchar_t kStep2[] = L"第二步：请提供包装支持库的中文名称和解释信息";
inline constexpr wchar_t kStep3[] = L"第三步：请提供组件成员的中文名称和解释信息";
// Warning boxes carry the executable's name without its extension.
inline constexpr wchar_t kAppTitle[] = L"ocxwrap";
inline constexpr wchar_t kQuestion[] = L"询问";

inline constexpr wchar_t kNameChecks[] = L"名称检查";
inline constexpr wchar_t kSaveFileTitle[] = L"请输入欲存放到的组件包装支持库文件名：";

// Save on step three: the list of name checks comes first when it is not
// empty and is answered with "仍然保存"; returns once the save-file dialog
// is up (or the wait ran out).
inline void SaveThroughNameChecks(DWORD processId, HWND wizard,
                                  int timeoutMs = drive::kDefaultTimeoutMs) {
  drive::Click(wizard, IDC_NEXT);
  HWND checks = nullptr;
  drive::WaitFor(
      [&] {
        for (HWND w : drive::TopWindows(processId)) {
          if (w == wizard || drive::ClassName(w) != L"#32770") continue;
          const std::wstring caption = drive::Text(w);
          if (caption == kNameChecks) checks = w;
          if (caption == kNameChecks || caption == kSaveFileTitle) return true;
        }
        return false;
      },
      timeoutMs);
  if (checks == nullptr) return;
  drive::Click(checks, IDC_CHECKS_SAVE);
  ASSERT_TRUE(drive::WaitUntilGone(checks, timeoutMs));
}

// Kinds of the member-kind combo box, by entry.
enum class Kind { kProperty = 0, kEvent = 1, kMethod = 2 };

inline std::wstring FromGbk(const std::string& text) {
  if (text.empty()) return std::wstring();
  int n = MultiByteToWideChar(936, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(936, 0, text.data(), static_cast<int>(text.size()), &wide[0], n);
  return wide;
}

inline std::string ToGbk(const std::wstring& text) {
  if (text.empty()) return std::string();
  int n = WideCharToMultiByte(936, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(936, 0, text.data(), static_cast<int>(text.size()), &out[0], n, nullptr,
                      nullptr);
  return out;
}

inline std::string U8(const std::wstring& text) {
  return drive::Utf8(text);
}

// A folder of its own inside the build tree with a copy of the program,
// emptied first so each run starts without a memory file.
inline std::wstring FreshProgramFolder(const std::wstring& name) {
  std::wstring folder = drive::OwnDirectory() + name + L"\\";
  CreateDirectoryW(folder.c_str(), nullptr);
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((folder + L"*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        DeleteFileW((folder + data.cFileName).c_str());
    } while (FindNextFileW(find, &data));
    FindClose(find);
  }
  CopyFileW((drive::OwnDirectory() + L"ocxwrap.exe").c_str(), (folder + L"ocxwrap.exe").c_str(),
            FALSE);
  return folder;
}

// What the member page shows of one list item.
struct ListedMember {
  std::wstring text;
  bool checked;
  bool operator==(const ListedMember& other) const {
    return text == other.text && checked == other.checked;
  }
};

inline void PrintTo(const ListedMember& m, std::ostream* out) {
  *out << (m.checked ? "[x] " : "[ ] ") << U8(m.text);
}

class Session {
 public:
  // Pictures go to `shotFolder` as `shotPrefix` + number + name + ".bmp".
  Session(const std::wstring& shotFolder, const std::wstring& shotPrefix)
      : shots_(shotFolder + shotPrefix) {}
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  drive::AppProcess& App() { return app_; }
  HWND Wizard() const { return wizard_; }
  HWND Control(int id) const { return GetDlgItem(wizard_, id); }
  std::wstring TextOf(int id) const { return drive::Text(Control(id)); }

  // Starts the program and waits for step 1 with the catalogue filled.
  void Start(const std::wstring& exe) {
    ASSERT_TRUE(app_.Start(exe)) << U8(exe);
    wizard_ = drive::WaitForDialog(app_.Id(), kStep1);
    ASSERT_NE(wizard_, nullptr) << "the wizard did not open on step 1";
    ASSERT_TRUE(drive::WaitFor([&] {
      return !drive::IsShown(Control(IDC_WAITING)) && !Catalogue().empty();
    })) << "the catalogue was never filled";
  }

  std::vector<drive::TreeEntry> Catalogue() const {
    return drive::TreeItems(Control(IDC_CATALOGUE), app_.Id());
  }

  // Waits for the wizard caption of a step.
  void WaitForStep(const wchar_t* caption) {
    ASSERT_TRUE(drive::WaitFor([&] { return drive::Text(wizard_) == caption; }))
        << "still " << U8(drive::Text(wizard_)) << ", not " << U8(caption);
  }

  // Saves a picture of `window` (the wizard by default).
  void Shot(const std::wstring& name, HWND window = nullptr) {
    if (window == nullptr) window = wizard_;
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    wchar_t number[8];
    wsprintfW(number, L"%02d-", ++shotCount_);
    EXPECT_TRUE(drive::SaveWindowImage(window, shots_ + number + name + L".bmp")) << U8(name);
  }

  // Waits for a dialog of the program with this caption that is not the
  // wizard itself.
  HWND WaitForBox(const wchar_t* caption, int timeoutMs = drive::kDefaultTimeoutMs) {
    HWND found = nullptr;
    drive::WaitFor(
        [&] {
          for (HWND w : drive::TopWindows(app_.Id())) {
            if (w != wizard_ && drive::ClassName(w) == L"#32770" && drive::Text(w) == caption) {
              found = w;
              return true;
            }
          }
          return false;
        },
        timeoutMs);
    return found;
  }

  // A message box with this title and text: pictured, then answered.
  void AnswerBox(const wchar_t* title, const std::wstring& text, int button,
                 const std::wstring& shotName) {
    HWND box = WaitForBox(title);
    ASSERT_NE(box, nullptr) << "no box titled " << U8(title) << " for " << U8(text);
    EXPECT_EQ(U8(drive::MessageBoxText(box)), U8(text));
    if (!shotName.empty()) Shot(shotName, box);
    drive::Answer(box, button);
    ASSERT_TRUE(drive::WaitUntilGone(box));
  }

  // The Save button of step three, past the list of name checks.
  void ClickSave() { SaveThroughNameChecks(app_.Id(), wizard_); }

  // The open or save dialog with this title: checks the name it proposes,
  // pictures it, and confirms `path`.
  void AnswerFileDialog(const wchar_t* title, const std::wstring& proposed,
                        const std::wstring& path, const std::wstring& shotName) {
    HWND files = WaitForBox(title);
    ASSERT_NE(files, nullptr) << "no file dialog " << U8(title);
    // The dialog fills its name box once it has laid itself out.
    EXPECT_TRUE(drive::WaitFor([&] { return drive::FileDialogName(files) == proposed; }, 10000))
        << U8(drive::FileDialogName(files));
    Shot(shotName, files);
    drive::AnswerFileDialog(files, path);
    ASSERT_TRUE(drive::WaitUntilGone(files));
  }

  // --- step 1 ---

  HTREEITEM CatalogueItem(const std::wstring& prefix) const {
    for (const drive::TreeEntry& e : Catalogue())
      if (e.text.compare(0, prefix.size(), prefix) == 0) return e.item;
    return nullptr;
  }
  std::wstring SelectedCatalogueText() const {
    auto selected = reinterpret_cast<HTREEITEM>(
        SendMessageW(Control(IDC_CATALOGUE), TVM_GETNEXTITEM, TVGN_CARET, 0));
    for (const drive::TreeEntry& e : Catalogue())
      if (e.item == selected) return e.text;
    return std::wstring();
  }
  // Clicks the control whose catalogue text begins with `prefix`; its
  // server path appears under the tree.
  void ChooseControl(const std::wstring& prefix) {
    HTREEITEM item = CatalogueItem(prefix);
    ASSERT_NE(item, nullptr) << U8(prefix) << " is not in the catalogue";
    drive::SelectTreeItem(Control(IDC_CATALOGUE), item);
    ASSERT_EQ(SelectedCatalogueText().compare(0, prefix.size(), prefix), 0)
        << U8(SelectedCatalogueText());
    ASSERT_TRUE(drive::WaitFor([&] { return !TextOf(IDC_SERVER_PATH).empty(); }));
  }

  // --- the member page ---

  void ShowKind(Kind kind) {
    const wchar_t* caption =
        kind == Kind::kProperty ? L"常量中文信息...(&T)" : L"参数中文信息...(&T)";
    drive::SelectComboItem(wizard_, IDC_MEMBER_KIND, static_cast<int>(kind));
    EXPECT_EQ(U8(TextOf(IDC_ITEM_INFO)), U8(caption));
  }
  std::vector<std::wstring> MemberTexts() const {
    return drive::ListItems(wizard_, IDC_MEMBER_LIST);
  }
  std::vector<ListedMember> Members() const {
    std::vector<ListedMember> members;
    std::vector<std::wstring> texts = MemberTexts();
    for (std::size_t i = 0; i < texts.size(); ++i)
      members.push_back(
          {texts[i], drive::ShowsCheckMark(Control(IDC_MEMBER_LIST), static_cast<int>(i))});
    return members;
  }
  // The list index of the member whose item text begins with its short
  // name followed by the end of the text or two blanks.
  int MemberIndex(const std::wstring& shortName) const {
    std::vector<std::wstring> texts = MemberTexts();
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const std::wstring& t = texts[i];
      if (t == shortName || t.compare(0, shortName.size() + 2, shortName + L"  ") == 0)
        return static_cast<int>(i);
    }
    return -1;
  }
  // Selects a member as a click on its text does; the edits then show it.
  int SelectMember(const std::wstring& shortName, const std::wstring& shownName) {
    int index = MemberIndex(shortName);
    EXPECT_GE(index, 0) << U8(shortName) << " is not listed";
    if (index < 0) return index;
    drive::SelectListItem(wizard_, IDC_MEMBER_LIST, index);
    EXPECT_TRUE(drive::WaitFor([&] { return TextOf(IDC_MEMBER_NAME) == shownName; }, 10000))
        << U8(shortName) << " shows " << U8(TextOf(IDC_MEMBER_NAME));
    return index;
  }
  // Selects a member and types its Chinese name and description; `shown`
  // is what the name edit shows first (a stock name), the short name when
  // null.
  void DescribeMember(const std::wstring& shortName, const std::wstring& name,
                      const std::wstring& description, const wchar_t* shown = nullptr) {
    int index = SelectMember(shortName, shown != nullptr ? shown : shortName);
    if (index < 0) return;
    drive::TypeText(wizard_, IDC_MEMBER_NAME, name);
    drive::TypeText(wizard_, IDC_MEMBER_DESCRIPTION, description);
    std::vector<std::wstring> texts = MemberTexts();
    ASSERT_LT(static_cast<std::size_t>(index), texts.size());
    std::wstring suffix = L"  中文名: " + name;
    EXPECT_TRUE(texts[index].size() >= suffix.size() &&
                texts[index].compare(texts[index].size() - suffix.size(), suffix.size(), suffix) ==
                    0)
        << U8(texts[index]);
    EXPECT_EQ(drive::ListSelection(wizard_, IDC_MEMBER_LIST), index);
  }
  // Clicks a member's check box; true when it shows a check mark afterwards.
  bool ToggleMember(const std::wstring& shortName) {
    int index = MemberIndex(shortName);
    EXPECT_GE(index, 0) << U8(shortName) << " is not listed";
    if (index < 0) return false;
    drive::ClickCheckBox(Control(IDC_MEMBER_LIST), index);
    return drive::ShowsCheckMark(Control(IDC_MEMBER_LIST), index);
  }

  // --- the parameter and constant dialog ---

  // Opens the dialog for the member shown, which must have the caption.
  HWND OpenItemInfo(const wchar_t* caption) {
    EXPECT_TRUE(
        drive::WaitFor([&] { return IsWindowEnabled(Control(IDC_ITEM_INFO)) != 0; }, 10000));
    drive::Click(wizard_, IDC_ITEM_INFO);
    HWND info = WaitForBox(caption, 20000);
    EXPECT_NE(info, nullptr) << "no dialog " << U8(caption);
    return info;
  }
  // Names item `index` of the open dialog (and describes it when given).
  static void NameItem(HWND info, int index, const std::wstring& shortName,
                       const std::wstring& name, const std::wstring& description = L"") {
    drive::SelectListItem(info, IDC_INFO_LIST, index);
    EXPECT_TRUE(drive::WaitFor(
        [&] { return drive::Text(GetDlgItem(info, IDC_INFO_NAME)) == shortName; }, 10000))
        << U8(shortName);
    drive::TypeText(info, IDC_INFO_NAME, name);
    if (!description.empty()) drive::TypeText(info, IDC_INFO_DESCRIPTION, description);
    std::vector<std::wstring> items = drive::ListItems(info, IDC_INFO_LIST);
    ASSERT_LT(static_cast<std::size_t>(index), items.size());
    EXPECT_EQ(U8(items[index]), U8(shortName + L"  中文名: " + name));
  }
  void CloseItemInfo(HWND info, int button) {
    drive::Click(info, button);
    ASSERT_TRUE(drive::WaitUntilGone(info));
  }

 private:
  std::wstring shots_;
  int shotCount_ = 0;
  drive::AppProcess app_;
  HWND wizard_ = nullptr;
};

}  // namespace ocx::e2e
