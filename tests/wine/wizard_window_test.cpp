// The real program's window: its templates as built into ocxwrap.exe, and
// the running wizard as a user meets it in step 1.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/driver.h"
#include "resources/dialog_layouts.h"
#include "resources/resource_ids.h"

namespace ocx {
namespace {

std::wstring FromGbk(const char* text) {
  int n = MultiByteToWideChar(936, 0, text, -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n > 0 ? n - 1 : 0), L'\0');
  if (n > 1) MultiByteToWideChar(936, 0, text, -1, &wide[0], n);
  return wide;
}

std::wstring ProgramPath() { return drive::OwnDirectory() + L"ocxwrap.exe"; }

// --- the templates inside the executable ---

struct TemplateControl {
  int id;
  std::wstring windowClass;
  std::wstring caption;
  DWORD style;
  short x, y, cx, cy;
};

struct Template {
  DWORD style = 0;
  short cx = 0, cy = 0;
  std::wstring caption;
  WORD pointSize = 0;
  std::wstring font;
  std::vector<TemplateControl> controls;
};

// Reads a DLGTEMPLATEEX: header, menu, class, caption, font, then the items.
class TemplateReader {
 public:
  explicit TemplateReader(const BYTE* data) : p_(data) {}
  Template Read() {
    Template t;
    Word();  // dlgVer
    EXPECT_EQ(Word(), 0xFFFF) << "not an extended template";
    Dword();  // helpID
    Dword();  // exStyle
    t.style = Dword();
    WORD count = Word();
    Word();  // x
    Word();  // y
    t.cx = static_cast<short>(Word());
    t.cy = static_cast<short>(Word());
    SizeOrString();  // menu
    SizeOrString();  // window class
    t.caption = SizeOrString();
    if (t.style & (DS_SETFONT | DS_SHELLFONT)) {
      t.pointSize = Word();
      Word();  // weight
      Word();  // italic and charset
      t.font = SizeOrString();
    }
    for (WORD i = 0; i < count; ++i) {
      Align();
      TemplateControl c;
      Dword();  // helpID
      Dword();  // exStyle
      c.style = Dword();
      c.x = static_cast<short>(Word());
      c.y = static_cast<short>(Word());
      c.cx = static_cast<short>(Word());
      c.cy = static_cast<short>(Word());
      c.id = static_cast<int>(Dword());
      c.windowClass = SizeOrString();
      c.caption = SizeOrString();
      WORD extra = Word();
      p_ += extra;
      t.controls.push_back(c);
    }
    return t;
  }

 private:
  WORD Word() {
    Align2();
    WORD w = static_cast<WORD>(p_[0] | (p_[1] << 8));
    p_ += 2;
    return w;
  }
  DWORD Dword() {
    DWORD low = Word();
    return low | (static_cast<DWORD>(Word()) << 16);
  }
  // A string, or 0xFFFF and an ordinal (given back as "#n"; predefined
  // classes by their names).
  std::wstring SizeOrString() {
    WORD first = Word();
    if (first == 0) return std::wstring();
    if (first == 0xFFFF) {
      WORD ordinal = Word();
      switch (ordinal) {
        case 0x80: return L"Button";
        case 0x81: return L"Edit";
        case 0x82: return L"Static";
        case 0x83: return L"ListBox";
        case 0x85: return L"ComboBox";
        default: return L"#" + std::to_wstring(ordinal);
      }
    }
    std::wstring text(1, static_cast<wchar_t>(first));
    for (WORD c = Word(); c != 0; c = Word()) text += static_cast<wchar_t>(c);
    return text;
  }
  void Align2() { p_ += reinterpret_cast<std::uintptr_t>(p_) & 1; }
  void Align() {
    while (reinterpret_cast<std::uintptr_t>(p_) & 3) ++p_;
  }
  const BYTE* p_;
};

class ProgramResources : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryExW(ProgramPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module_, nullptr) << "ocxwrap.exe not found beside the tests";
  }
  void TearDown() override {
    if (module_ != nullptr) FreeLibrary(module_);
  }
  const BYTE* Resource(int id, LPCWSTR type, DWORD* size = nullptr) {
    HRSRC found = FindResourceW(module_, MAKEINTRESOURCEW(id), type);
    if (found == nullptr) return nullptr;
    if (size != nullptr) *size = SizeofResource(module_, found);
    return static_cast<const BYTE*>(LockResource(LoadResource(module_, found)));
  }
  Template Dialog(int id) {
    const BYTE* data = Resource(id, reinterpret_cast<LPCWSTR>(RT_DIALOG));
    EXPECT_NE(data, nullptr) << "no dialog template " << id;
    return data == nullptr ? Template() : TemplateReader(data).Read();
  }
  HMODULE module_ = nullptr;
};

// The window class each kind of the in-memory layout is made of.
std::wstring ClassOfKind(ControlKind kind) {
  switch (kind) {
    case ControlKind::Static: return L"Static";
    case ControlKind::Button: return L"Button";
    case ControlKind::Edit:
    case ControlKind::MultiLineEdit: return L"Edit";
    case ControlKind::ComboBox: return L"ComboBox";
    case ControlKind::ListBox:
    case ControlKind::CheckList: return L"ListBox";
    case ControlKind::Tree: return L"SysTreeView32";
  }
  return L"";
}

// Each template agrees with the in-memory layout the native tests use:
// the same ids, kinds and captions in the same (tab) order.
void ExpectMatchesLayout(const Template& t, int templateId) {
  const std::vector<ControlLayout>& layout = DialogLayout(templateId);
  ASSERT_EQ(t.controls.size(), layout.size());
  for (std::size_t i = 0; i < layout.size(); ++i) {
    SCOPED_TRACE("control " + std::to_string(layout[i].id));
    EXPECT_EQ(t.controls[i].id, layout[i].id);
    EXPECT_EQ(t.controls[i].windowClass, ClassOfKind(layout[i].kind));
    EXPECT_EQ(t.controls[i].caption, FromGbk(layout[i].caption));
    EXPECT_TRUE(t.controls[i].style & WS_VISIBLE);
    bool multiLine = (t.controls[i].style & ES_MULTILINE) != 0;
    if (layout[i].kind == ControlKind::MultiLineEdit) {
      EXPECT_TRUE(multiLine);
    }
    if (layout[i].kind == ControlKind::Edit) {
      EXPECT_FALSE(multiLine);
    }
    bool ownerDrawn = (t.controls[i].style & LBS_OWNERDRAWFIXED) != 0;
    if (layout[i].kind == ControlKind::CheckList) {
      EXPECT_TRUE(ownerDrawn);
    }
    if (layout[i].kind == ControlKind::ListBox) {
      EXPECT_FALSE(ownerDrawn);
    }
  }
}

struct Expected {
  int id;
  short x, y, cx, cy;
  DWORD styles;  // bits that must be set besides WS_CHILD | WS_VISIBLE
};

void ExpectGeometry(const Template& t, const std::vector<Expected>& expected, bool staticsGroup) {
  ASSERT_EQ(t.controls.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const TemplateControl& c = t.controls[i];
    SCOPED_TRACE("control " + std::to_string(expected[i].id));
    EXPECT_EQ(c.id, expected[i].id);
    EXPECT_EQ(c.x, expected[i].x);
    EXPECT_EQ(c.y, expected[i].y);
    EXPECT_EQ(c.cx, expected[i].cx);
    EXPECT_EQ(c.cy, expected[i].cy);
    EXPECT_EQ(c.style & expected[i].styles, expected[i].styles);
    bool isStatic = c.windowClass == L"Static";
    EXPECT_EQ((c.style & WS_TABSTOP) != 0, !isStatic);
    if (staticsGroup) {
      EXPECT_EQ((c.style & WS_GROUP) != 0, isStatic);
    }
    if (c.windowClass == L"Button") {
      EXPECT_EQ(c.style & 0xF, static_cast<DWORD>(BS_PUSHBUTTON));
    }
    if (c.windowClass == L"ListBox") {
      EXPECT_EQ(c.style & LBS_SORT, 0u);
    }
    if (c.windowClass == L"ComboBox") {
      EXPECT_EQ(c.style & CBS_SORT, 0u);
    }
  }
}

TEST_F(ProgramResources, WizardTemplate) {
  Template t = Dialog(IDD_WIZARD);
  EXPECT_EQ(t.cx, 309);
  EXPECT_EQ(t.cy, 234);
  DWORD frame = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | DS_CENTER;
  EXPECT_EQ(t.style & frame, frame);
  EXPECT_EQ(t.style & WS_MAXIMIZEBOX, 0u);
  EXPECT_EQ(t.caption, L"");
  EXPECT_EQ(t.font, L"宋体");
  EXPECT_EQ(t.pointSize, 9);
  ExpectMatchesLayout(t, IDD_WIZARD);
  const DWORD kMultiLine = ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER;
  ExpectGeometry(t,
                 {
                     {7005, 7, 9, 68, 8, 0},
                     {7006, 7, 29, 68, 8, 0},
                     {7007, 7, 10, 48, 8, 0},
                     {7008, 7, 25, 295, 8, 0},
                     {7011, 7, 144, 57, 8, 0},
                     {7015, 7, 157, 176, 8, 0},
                     {7003, 59, 8, 58, 88, CBS_DROPDOWNLIST | WS_VSCROLL},
                     {7029, 195, 5, 51, 16, 0},
                     {7030, 251, 5, 51, 16, 0},
                     {7000, 7, 37, 295, 101,
                      LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
                          WS_BORDER | WS_VSCROLL},
                     {7012, 70, 142, 144, 12, ES_AUTOHSCROLL | WS_BORDER},
                     {7018, 218, 140, 84, 15, 0},
                     {7016, 7, 167, 295, 37, kMultiLine},
                     {7017, 7, 7, 295, 180, TVS_SHOWSELALWAYS | TVS_FULLROWSELECT | WS_BORDER},
                     {7001, 81, 7, 221, 12, ES_AUTOHSCROLL | WS_BORDER},
                     {7002, 82, 29, 220, 127, kMultiLine},
                     {4, 7, 210, 51, 17, 0},
                     {7024, 63, 210, 41, 17, 0},
                     {7026, 106, 210, 41, 17, 0},
                     {3, 152, 210, 51, 17, 0},
                     {7023, 205, 210, 51, 17, 0},
                     {2, 261, 210, 41, 17, 0},
                     {7025, 7, 88, 295, 16, SS_CENTER | SS_CENTERIMAGE},
                     {7019, 82, 167, 197, 8, 0},
                     {7031, 7, 195, 295, 8, 0},
                 },
                 true);
  // The tree has neither lines nor buttons.
  EXPECT_EQ(t.controls[13].style & (TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT), 0u);
}

TEST_F(ProgramResources, ItemInfoTemplate) {
  Template t = Dialog(IDD_ITEM_INFO);
  EXPECT_EQ(t.cx, 237);
  EXPECT_EQ(t.cy, 195);
  DWORD frame = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
  EXPECT_EQ(t.style & frame, frame);
  EXPECT_EQ(t.caption, L"");
  EXPECT_EQ(t.font, L"宋体");
  EXPECT_EQ(t.pointSize, 9);
  ExpectMatchesLayout(t, IDD_ITEM_INFO);
  ExpectGeometry(t,
                 {
                     {7009, 7, 7, 223, 8, 0},
                     {7015, 7, 108, 223, 8, 0},
                     {7011, 7, 94, 69, 8, 0},
                     {7010, 7, 18, 223, 71, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_BORDER | WS_VSCROLL},
                     {7021, 83, 92, 147, 12, ES_AUTOHSCROLL | WS_BORDER},
                     {7022, 7, 120, 223, 46,
                      ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_BORDER | WS_VSCROLL},
                     {7024, 99, 171, 58, 17, 0},
                     {2, 172, 171, 58, 17, 0},
                 },
                 false);
}

// The built-in catalogue image: 16x16 in 16 colours, green where the image
// list must see through it, a black outline, "OCX" in navy.
TEST_F(ProgramResources, CatalogueBitmap) {
  DWORD size = 0;
  const BYTE* data = Resource(IDB_OCX, reinterpret_cast<LPCWSTR>(RT_BITMAP), &size);
  ASSERT_NE(data, nullptr);
  const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(data);
  ASSERT_EQ(header->biWidth, 16);
  ASSERT_EQ(header->biHeight, 16);
  ASSERT_EQ(header->biBitCount, 4);
  const auto* palette = reinterpret_cast<const RGBQUAD*>(data + header->biSize);
  DWORD colours = header->biClrUsed != 0 ? header->biClrUsed : 16;
  const BYTE* bits = reinterpret_cast<const BYTE*>(palette + colours);
  ASSERT_LE(static_cast<DWORD>(bits - data) + 16 * 8, size);
  auto pixel = [&](int x, int y) {  // y from the top
    BYTE pair = bits[(15 - y) * 8 + x / 2];
    const RGBQUAD& c = palette[x % 2 == 0 ? pair >> 4 : pair & 0xF];
    return RGB(c.rgbRed, c.rgbGreen, c.rgbBlue);
  };
  const COLORREF green = RGB(0, 255, 0), navy = RGB(0, 0, 128);
  for (int x = 0; x < 16; ++x) {
    EXPECT_EQ(pixel(x, 0), green) << x;
    EXPECT_EQ(pixel(x, 15), green) << x;
  }
  EXPECT_EQ(pixel(0, 1), green);
  EXPECT_EQ(pixel(15, 1), green);
  EXPECT_EQ(pixel(0, 14), green);
  EXPECT_EQ(pixel(15, 14), green);
  EXPECT_EQ(pixel(1, 1), RGB(0, 0, 0));
  EXPECT_EQ(pixel(2, 2), RGB(255, 255, 255));
  EXPECT_EQ(pixel(13, 13), RGB(128, 128, 128));
  int ink = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) ink += pixel(x, y) == navy;
  }
  EXPECT_GT(ink, 20);
}

// --- the running wizard ---

const wchar_t kStep1Caption[] = L"第一步：请选择欲包装的OCX组件";

class RunningWizard : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(app_.Start(ProgramPath()));
    dialog_ = drive::WaitForDialog(app_.Id(), kStep1Caption);
    ASSERT_NE(dialog_, nullptr) << "the wizard did not open with the step 1 caption";
  }
  void TearDown() override {
    if (app_.IsRunning()) app_.Terminate();
  }
  drive::AppProcess app_;
  HWND dialog_ = nullptr;
};

TEST_F(RunningWizard, StepOneControls) {
  std::vector<HWND> children = drive::Children(dialog_);
  const std::vector<ControlLayout>& layout = DialogLayout(IDD_WIZARD);
  ASSERT_EQ(children.size(), layout.size());
  // Shown in step 1: the tree and its path line, and the buttons of every step.
  const std::vector<int> shown = {7017, 7031, 4, 7024, 7026, 3, 7023, 2};
  for (std::size_t i = 0; i < layout.size(); ++i) {
    const ControlLayout& expected = layout[i];
    HWND control = children[i];
    SCOPED_TRACE("control " + std::to_string(expected.id));
    EXPECT_EQ(GetDlgCtrlID(control), expected.id);
    EXPECT_EQ(drive::ClassName(control), ClassOfKind(expected.kind));
    bool visible = false;
    for (int id : shown) visible = visible || id == expected.id;
    EXPECT_EQ(drive::IsShown(control), visible);
    // Step 1 keeps the template's captions; the tree and the (empty) path
    // line have none to compare.
    if (expected.id != IDC_CATALOGUE && expected.id != IDC_SERVER_PATH) {
      EXPECT_EQ(drive::Utf8(drive::Text(control)), drive::Utf8(FromGbk(expected.caption)));
    }
    EXPECT_TRUE(IsWindowEnabled(control));
  }

  GUITHREADINFO thread = {};
  thread.cbSize = sizeof(thread);
  ASSERT_TRUE(GetGUIThreadInfo(GetWindowThreadProcessId(dialog_, nullptr), &thread));
  EXPECT_EQ(thread.hwndFocus, GetDlgItem(dialog_, IDC_CATALOGUE));

  CreateDirectoryW((drive::OwnDirectory() + L"screenshots").c_str(), nullptr);
  EXPECT_TRUE(drive::SaveWindowImage(dialog_, drive::OwnDirectory() + L"screenshots\\step1.bmp"));
}

TEST_F(RunningWizard, EnterKeepsItOpenAndTheCloseBoxEndsIt) {
  GUITHREADINFO thread = {};
  thread.cbSize = sizeof(thread);
  GetGUIThreadInfo(GetWindowThreadProcessId(dialog_, nullptr), &thread);
  HWND focus = thread.hwndFocus != nullptr ? thread.hwndFocus : dialog_;
  drive::PressKey(focus, VK_RETURN);
  PostMessageW(dialog_, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  // Next with nothing chosen answers with a warning, owned by the wizard; it
  // comes after the Enter and the OK command in the queue, so once it is up
  // those have been handled.
  drive::Click(dialog_, IDC_NEXT);
  HWND box = drive::WaitForDialog(app_.Id(), L"ocxwrap");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(drive::Utf8(drive::MessageBoxText(box)), drive::Utf8(L"请选择欲包装的OCX组件！"));
  EXPECT_EQ(GetWindow(box, GW_OWNER), dialog_);
  drive::Answer(box, IDOK);
  ASSERT_TRUE(drive::WaitUntilGone(box));
  EXPECT_TRUE(IsWindow(dialog_));
  EXPECT_TRUE(app_.IsRunning());

  drive::Close(dialog_);
  EXPECT_TRUE(app_.WaitForExit());
  EXPECT_EQ(app_.ExitCode(), 0u);
}

TEST_F(RunningWizard, CloseButtonEndsIt) {
  drive::Click(dialog_, IDC_CLOSE);
  EXPECT_TRUE(app_.WaitForExit());
  EXPECT_EQ(app_.ExitCode(), 0u);
}

}  // namespace
}  // namespace ocx
