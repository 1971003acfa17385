// The real program's window: its templates as built into ocxwrap.exe, and
// the running wizard as a user meets it in step 1.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "platform/win32/ui_win.h"
#include "resources/dialog_layouts.h"
#include "resources/resource_ids.h"

namespace ocx {
namespace {

// Converts zero-terminated GBK text (code page 936) for comparison with wide window text. The
// length of -1 makes both calls count the terminator, so the string gets n - 1 characters: two GBK
// characters give n = 3 and a string of 2. Empty text (n = 1) and a failed conversion (n = 0) both
// give an empty string.
std::wstring FromGbk(const char* text) {
  int n = MultiByteToWideChar(936, 0, text, -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n > 0 ? n - 1 : 0), L'\0');
  // Passing n lets the call write its terminator too; it lands on the string's own terminating
  // slot, one past the last character.
  if (n > 1) MultiByteToWideChar(936, 0, text, -1, &wide[0], n);
  return wide;
}

// The name is appended without a backslash, so the directory must come with its trailing
// separator.
std::wstring ProgramPath() {
  return drive::OwnDirectory() + L"ocxwrap.exe";
}

// --- the templates inside the executable ---

struct TemplateControl {
  // One item of a template, in dialog units as stored. The class name has been through
  // CanonicalClass, so it can be compared with ==.
  int id;
  std::wstring windowClass;
  std::wstring caption;
  DWORD style;
  short x, y, cx, cy;
};

// The parsed form of a dialog template. The point size stays 0 and the font empty when the style
// announces no font; controls keep the template's order, which is also the tab order.
struct Template {
  DWORD style = 0;
  short cx = 0, cy = 0;
  std::wstring caption;
  WORD pointSize = 0;
  std::wstring font;
  std::vector<TemplateControl> controls;
};

// Class names are not case-sensitive; resource compilers may store them in
// capitals.
std::wstring CanonicalClass(const std::wstring& name) {
  // A stored "BUTTON" comes back as "Button", so later comparisons can be exact. A name outside
  // this list is returned as it was read.
  for (const wchar_t* known :
       {L"Button", L"Edit", L"Static", L"ListBox", L"ComboBox", L"SysTreeView32"}) {
    if (lstrcmpiW(name.c_str(), known) == 0) return known;
  }
  return name;
}

// Reads a DLGTEMPLATEEX: header, menu, class, caption, font, then the items.
class TemplateReader {
 public:
  // Keeps a bare pointer into the resource and moves it forward while reading. The bytes must stay
  // mapped during Read, and a reader serves for one Read, since nothing moves the pointer back.
  explicit TemplateReader(const BYTE* data) : p_(data) {}
  Template Read() {
    Template t;
    Word();  // dlgVer
    // An extended template has 0xFFFF in its second word. This is an EXPECT because the fatal
    // ASSERT macros cannot be used in a function that returns a value; a mismatch is reported and
    // reading goes on.
    EXPECT_EQ(Word(), 0xFFFF) << "not an extended template";
    Dword();  // helpID
    Dword();  // exStyle
    t.style = Dword();
    WORD count = Word();
    Word();  // x
    Word();  // y
    // Template coordinates are signed 16-bit values, hence the cast from the unsigned word.
    t.cx = static_cast<short>(Word());
    t.cy = static_cast<short>(Word());
    SizeOrString();  // menu
    SizeOrString();  // window class
    t.caption = SizeOrString();
    // The font fields are stored only when the style announces them. Reading them regardless would
    // take the first item's bytes for a font and shift everything after it.
    if (t.style & (DS_SETFONT | DS_SHELLFONT)) {
      t.pointSize = Word();
      Word();  // weight
      Word();  // italic and charset
      t.font = SizeOrString();
    }
    for (WORD i = 0; i < count; ++i) {
      // Each item starts on a four-byte boundary, while the strings before it can end on any even
      // address. Alignment goes by the address itself, so the template must begin on a four-byte
      // boundary in memory.
      Align();
      TemplateControl c;
      Dword();  // helpID
      Dword();  // exStyle
      c.style = Dword();
      c.x = static_cast<short>(Word());
      c.y = static_cast<short>(Word());
      c.cx = static_cast<short>(Word());
      c.cy = static_cast<short>(Word());
      // The id takes 32 bits in an extended template, not the 16 of the older format; reading one
      // word here would misplace the class that follows.
      c.id = static_cast<int>(Dword());
      c.windowClass = CanonicalClass(SizeOrString());
      c.caption = SizeOrString();
      // The number of bytes of creation data after the item. They are skipped unread, and the
      // Align of the next round absorbs an odd length.
      WORD extra = Word();
      p_ += extra;
      t.controls.push_back(c);
    }
    return t;
  }

 private:
  // Reads one little-endian word, so the bytes 34 12 give 0x1234, and moves past it. It steps to
  // an even address first, which matters after creation data of odd length.
  WORD Word() {
    Align2();
    WORD w = static_cast<WORD>(p_[0] | (p_[1] << 8));
    p_ += 2;
    return w;
  }
  DWORD Dword() {
    // The low word is read in a statement of its own because the operands of | may be evaluated in
    // either order, and each Word() moves the pointer.
    DWORD low = Word();
    return low | (static_cast<DWORD>(Word()) << 16);
  }
  // A string, or 0xFFFF and an ordinal (given back as "#n"; predefined
  // classes by their names).
  std::wstring SizeOrString() {
    // The first word decides the form: 0 is an absent or empty field, 0xFFFF announces an ordinal
    // in the next word, and any other value is already the first character of the text. An ordinal
    // without a case, such as 0x84, becomes "#132".
    WORD first = Word();
    if (first == 0) return std::wstring();
    if (first == 0xFFFF) {
      WORD ordinal = Word();
      switch (ordinal) {
        case 0x80:
          return L"Button";
        case 0x81:
          return L"Edit";
        case 0x82:
          return L"Static";
        case 0x83:
          return L"ListBox";
        case 0x85:
          return L"ComboBox";
        default:
          return L"#" + std::to_wstring(ordinal);
      }
    }
    // Starts with the character already consumed in the test above and reads on through the
    // terminator, leaving the pointer at the field after the string.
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

// Gives each test the program's resources without running the program. The module is mapped before
// the test and released after it, so pointers from Resource must not outlive the test body.
class ProgramResources : public ::testing::Test {
 protected:
  void SetUp() override {
    // Mapping as a data file makes the resources readable without running the executable's entry
    // point or loading the modules it imports.
    module_ = LoadLibraryExW(ProgramPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module_, nullptr) << "ocxwrap.exe not found beside the tests";
  }
  void TearDown() override {
    // TearDown runs even when the assertion in SetUp has failed, so the handle can be null here.
    if (module_ != nullptr) FreeLibrary(module_);
  }
  // Returns a pointer into the mapped module, which the caller must not free, or null when there
  // is no such resource; in that case size is left untouched.
  const BYTE* Resource(int id, LPCWSTR type, DWORD* size = nullptr) {
    HRSRC found = FindResourceW(module_, MAKEINTRESOURCEW(id), type);
    if (found == nullptr) return nullptr;
    if (size != nullptr) *size = SizeofResource(module_, found);
    return static_cast<const BYTE*>(LockResource(LoadResource(module_, found)));
  }
  Template Dialog(int id) {
    const BYTE* data = Resource(id, reinterpret_cast<LPCWSTR>(RT_DIALOG));
    EXPECT_NE(data, nullptr) << "no dialog template " << id;
    // A missing template is reported above and replaced by an empty one, so the caller's
    // comparisons fail instead of reading through null.
    return data == nullptr ? Template() : TemplateReader(data).Read();
  }
  HMODULE module_ = nullptr;
};

// The window class each kind of the in-memory layout is made of.
std::wstring ClassOfKind(ControlKind kind) {
  // Several kinds share a window class: both edit kinds are "Edit", and the plain and check lists
  // are both "ListBox". ExpectMatchesLayout tells those apart by their style bits.
  switch (kind) {
    case ControlKind::Static:
      return L"Static";
    case ControlKind::Button:
      return L"Button";
    case ControlKind::Edit:
    case ControlKind::MultiLineEdit:
      return L"Edit";
    case ControlKind::ComboBox:
      return L"ComboBox";
    case ControlKind::ListBox:
    case ControlKind::CheckList:
      return L"ListBox";
    case ControlKind::Tree:
      return L"SysTreeView32";
  }
  return L"";
}

// Each template agrees with the in-memory layout the native tests use:
// the same ids, kinds and captions in the same (tab) order.
void ExpectMatchesLayout(const Template& t, int templateId) {
  const std::vector<ControlLayout>& layout = DialogLayout(templateId);
  // Guards the indexing below. A failed ASSERT leaves just this helper, so the calling test goes
  // on with its remaining checks.
  ASSERT_EQ(t.controls.size(), layout.size());
  for (std::size_t i = 0; i < layout.size(); ++i) {
    SCOPED_TRACE("control " + std::to_string(layout[i].id));
    EXPECT_EQ(t.controls[i].id, layout[i].id);
    EXPECT_EQ(t.controls[i].windowClass, ClassOfKind(layout[i].kind));
    EXPECT_EQ(t.controls[i].caption, FromGbk(layout[i].caption));
    EXPECT_TRUE(t.controls[i].style & WS_VISIBLE);
    // The low style bits mean something different for each window class. This bit is therefore
    // computed for any control but judged only for the edit kinds, as the owner-draw bit below is
    // only for the list kinds.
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

// Compares a template with a table row by row, so the order of the rows is checked along with
// positions and sizes. With staticsGroup set, WS_GROUP must be on the static controls and on no
// others; without it the group bits are not examined.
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
    // Masking first means that the listed bits must be present while additional ones are
    // tolerated; a row with 0 places no demand here.
    EXPECT_EQ(c.style & expected[i].styles, expected[i].styles);
    bool isStatic = c.windowClass == L"Static";
    // Compares both ways: a static with a tab stop fails, and so does any other control without
    // one.
    EXPECT_EQ((c.style & WS_TABSTOP) != 0, !isStatic);
    if (staticsGroup) {
      EXPECT_EQ((c.style & WS_GROUP) != 0, isStatic);
    }
    if (c.windowClass == L"Button") {
      // The low four bits hold the button type. Requiring BS_PUSHBUTTON, which is 0, rules out a
      // default button (1) that would answer Enter.
      EXPECT_EQ(c.style & 0xF, static_cast<DWORD>(BS_PUSHBUTTON));
    }
    if (c.windowClass == L"ListBox") {
      // A sorting list would move items away from the positions at which they were inserted, and
      // code that addresses them by index would reach the wrong ones.
      EXPECT_EQ(c.style & LBS_SORT, 0u);
    }
    if (c.windowClass == L"ComboBox") {
      EXPECT_EQ(c.style & CBS_SORT, 0u);
    }
  }
}

// Checks the one template that carries the controls of the wizard's steps: frame, font, agreement
// with the in-memory layout, then exact geometry.
TEST_F(ProgramResources, WizardTemplate) {
  Template t = Dialog(IDD_WIZARD);
  EXPECT_EQ(t.cx, 309);
  EXPECT_EQ(t.cy, 234);
  DWORD frame = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | DS_CENTER;
  // Comparing the masked style with the whole mask demands each of these bits; a plain non-zero
  // test would pass with any one of them.
  EXPECT_EQ(t.style & frame, frame);
  EXPECT_EQ(t.style & WS_MAXIMIZEBOX, 0u);
  EXPECT_EQ(t.caption, L"");
  EXPECT_EQ(t.font, L"宋体");
  EXPECT_EQ(t.pointSize, 9);
  ExpectMatchesLayout(t, IDD_WIZARD);
  const DWORD kMultiLine = ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER;
  // Rows give id, x, y, width, height and required styles, in tab order. Rectangles may overlap,
  // because steps share the same area: the tree 7017 covers the place of the list 7000, and
  // showing or hiding controls decides which is seen. Moving a row changes the expected tab order.
  ExpectGeometry(t,
                 {
                     {7005, 7, 9, 68, 8, 0},
                     {7006, 7, 29, 68, 8, 0},
                     {7007, 7, 10, 48, 8, 0},
                     {7008, 7, 25, 295, 8, 0},
                     {7011, 7, 144, 57, 8, 0},
                     {7015, 7, 157, 108, 8, 0},
                     {7003, 59, 8, 58, 88, CBS_DROPDOWNLIST | WS_VSCROLL},
                     // The name checks, between the kind and the select buttons.
                     {7071, 121, 5, 70, 16, 0},
                     {7029, 195, 5, 51, 16, 0},
                     {7030, 251, 5, 51, 16, 0},
                     {7000, 7, 37, 295, 86,
                      LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
                          WS_BORDER | WS_VSCROLL},
                     // The naming figure and the next-unnamed button under the list.
                     {7033, 7, 128, 221, 8, SS_NOPREFIX},
                     {7012, 70, 142, 78, 12, ES_AUTOHSCROLL | WS_BORDER},
                     {7050, 152, 140, 62, 15, 0},  // accepting the kind's proposed names
                     {7018, 218, 140, 84, 15, 0},
                     // What typing lost, beside the description's label.
                     {7072, 118, 157, 184, 8, SS_NOPREFIX},
                     {7016, 7, 167, 295, 37, kMultiLine},
                     {7034, 232, 125, 70, 14, 0},
                     {7017, 7, 7, 295, 176, TVS_SHOWSELALWAYS | TVS_FULLROWSELECT | WS_BORDER},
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
                     {7078, 82, 158, 220, 8, SS_NOPREFIX},
                     {7032, 82, 179, 220, 17, SS_NOPREFIX},  // two lines with proposals
                     // The path line, and the memory button beside it.
                     {7031, 7, 192, 220, 8, 0},
                     {7035, 232, 189, 70, 15, 0},
                 },
                 true);
  // The tree has neither lines nor buttons.
  for (const TemplateControl& c : t.controls)
    if (c.id == IDC_CATALOGUE)
      EXPECT_EQ(c.style & (TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT), 0u);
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
  // The final false leaves WS_GROUP unexamined for this dialog; the tab stop, button type and
  // sorting rules still apply.
  ExpectGeometry(
      t,
      {
          {7009, 7, 7, 50, 8, 0},
          {7073, 60, 7, 170, 8, SS_NOPREFIX},
          {7015, 7, 108, 223, 8, 0},
          {7011, 7, 94, 69, 8, 0},
          {7010, 7, 18, 223, 71, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_BORDER | WS_VSCROLL},
          {7021, 83, 92, 147, 12, ES_AUTOHSCROLL | WS_BORDER},
          {7022, 7, 120, 223, 46,
           ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_BORDER | WS_VSCROLL},
          {7051, 7, 171, 70, 17, 0},  // accepting the proposed names
          {7024, 99, 171, 58, 17, 0},
          {2, 172, 171, 58, 17, 0},
      },
      false);
}

// Sizes and positions are not pinned for this dialog. The loop therefore repeats the tab stop,
// button and sorting checks that ExpectGeometry makes for the other templates.
TEST_F(ProgramResources, MemoryTemplate) {
  Template t = Dialog(IDD_MEMORY);
  DWORD frame = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
  EXPECT_EQ(t.style & frame, frame);
  EXPECT_EQ(t.font, L"宋体");
  EXPECT_EQ(t.pointSize, 9);
  ExpectMatchesLayout(t, IDD_MEMORY);
  for (const TemplateControl& c : t.controls) {
    SCOPED_TRACE("control " + std::to_string(c.id));
    EXPECT_EQ((c.style & WS_TABSTOP) != 0, c.windowClass != L"Static");
    // No button answers Enter: it is pressed in the search box.
    if (c.windowClass == L"Button") EXPECT_EQ(c.style & 0xF, static_cast<DWORD>(BS_PUSHBUTTON));
    if (c.windowClass == L"ListBox") EXPECT_EQ(c.style & LBS_SORT, 0u);
  }
}

// Unlike the wizard and item templates, whose captions are empty, this one carries its title in
// the template itself.
TEST_F(ProgramResources, NameChecksTemplate) {
  Template t = Dialog(IDD_NAME_CHECKS);
  EXPECT_EQ(t.caption, L"名称检查");
  EXPECT_EQ(t.font, L"宋体");
  ExpectMatchesLayout(t, IDD_NAME_CHECKS);
  ExpectGeometry(t,
                 {
                     {7074, 7, 7, 286, 16, SS_NOPREFIX},
                     {7075, 7, 25, 286, 124, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL},
                     {7076, 7, 155, 58, 17, 0},
                     {7077, 167, 155, 58, 17, 0},
                     {2, 235, 155, 58, 17, 0},
                 },
                 false);
}

// The built-in catalogue image: 16x16 in 16 colours, green where the image
// list must see through it, a black outline, "OCX" in navy.
TEST_F(ProgramResources, CatalogueBitmap) {
  DWORD size = 0;
  const BYTE* data = Resource(IDB_OCX, reinterpret_cast<LPCWSTR>(RT_BITMAP), &size);
  ASSERT_NE(data, nullptr);
  // A bitmap resource begins directly with the info header; the file header of a .bmp is not
  // stored. The palette follows after biSize bytes, and the pixels after the palette.
  const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(data);
  ASSERT_EQ(header->biWidth, 16);
  ASSERT_EQ(header->biHeight, 16);
  ASSERT_EQ(header->biBitCount, 4);
  const auto* palette = reinterpret_cast<const RGBQUAD*>(data + header->biSize);
  // A count of 0 in biClrUsed means the full palette for the depth, here 2^4 = 16 entries.
  DWORD colours = header->biClrUsed != 0 ? header->biClrUsed : 16;
  const BYTE* bits = reinterpret_cast<const BYTE*>(palette + colours);
  // Sixteen pixels of 4 bits take 8 bytes, already a multiple of four, so rows have no padding and
  // the image needs 16 * 8 = 128 bytes. Checking this first keeps the pixel reads below inside the
  // resource.
  ASSERT_LE(static_cast<DWORD>(bits - data) + 16 * 8, size);
  auto pixel = [&](int x, int y) {  // y from the top
    // A positive height means rows are stored from the bottom up, two pixels to a byte with the
    // left one in the high half. For pixel (13, 13) this reads byte (15 - 13) * 8 + 6 = 22 and
    // takes its low half, as 13 is odd.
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
  // Counting navy pixels shows that the lettering is there without fixing the shape of each
  // letter.
  int ink = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) ink += pixel(x, y) == navy;
  }
  EXPECT_GT(ink, 20);
}

// --- the running wizard ---

const wchar_t kStep1Caption[] = L"第一步：请选择欲包装的OCX组件";

// Starts a fresh wizard process for each test and waits for its first window, so no test inherits
// the state another one left behind.
class RunningWizard : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(app_.Start(ProgramPath()));
    dialog_ = drive::WaitForDialog(app_.Id(), kStep1Caption);
    ASSERT_NE(dialog_, nullptr) << "the wizard did not open with the step 1 caption";
  }
  void TearDown() override {
    // Ends a wizard that the test left open, including after a failed assertion; tests that close
    // it themselves find nothing to do here.
    if (app_.IsRunning()) app_.Terminate();
  }
  drive::AppProcess app_;
  HWND dialog_ = nullptr;
};

TEST_F(RunningWizard, StepOneControls) {
  std::vector<HWND> children = drive::Children(dialog_);
  const std::vector<ControlLayout>& layout = DialogLayout(IDD_WIZARD);
  // The loop pairs the windows with the layout by position, so the counts must agree first. It
  // also shows that the child windows were created in template order.
  ASSERT_EQ(children.size(), layout.size());
  // Shown in step 1: the tree, its path line and the memory button, and the
  // buttons of every step.
  const std::vector<int> shown = {7017, 7031, 7035, 4, 7024, 7026, 3, 7023, 2};
  for (std::size_t i = 0; i < layout.size(); ++i) {
    const ControlLayout& expected = layout[i];
    HWND control = children[i];
    SCOPED_TRACE("control " + std::to_string(expected.id));
    EXPECT_EQ(GetDlgCtrlID(control), expected.id);
    EXPECT_EQ(drive::ClassName(control), ClassOfKind(expected.kind));
    bool visible = false;
    for (int id : shown) visible = visible || id == expected.id;
    // Checked in both directions: a control of a later step that is visible now fails just as a
    // hidden one from the list does.
    EXPECT_EQ(drive::IsShown(control), visible);
    // Step 1 keeps the template's captions; the tree and the (empty) path
    // line have none to compare.
    if (expected.id != IDC_CATALOGUE && expected.id != IDC_SERVER_PATH) {
      EXPECT_EQ(drive::Utf8(drive::Text(control)), drive::Utf8(FromGbk(expected.caption)));
    }
    // Applies to the hidden controls as well.
    EXPECT_TRUE(IsWindowEnabled(control));
  }

  // GetFocus reports only on the calling thread's own input queue, and the wizard runs in another
  // process, so the focus is asked for by thread id. The call requires cbSize to be filled in
  // beforehand.
  GUITHREADINFO thread = {};
  thread.cbSize = sizeof(thread);
  ASSERT_TRUE(GetGUIThreadInfo(GetWindowThreadProcessId(dialog_, nullptr), &thread));
  EXPECT_EQ(thread.hwndFocus, GetDlgItem(dialog_, IDC_CATALOGUE));

  // The result is ignored because the directory may exist from an earlier run; if it could not be
  // made, saving the picture below fails.
  CreateDirectoryW((drive::OwnDirectory() + L"screenshots").c_str(), nullptr);
  EXPECT_TRUE(drive::SaveWindowImage(dialog_, drive::OwnDirectory() + L"screenshots\\step1.bmp"));
}

TEST_F(RunningWizard, EnterKeepsItOpenAndTheCloseBoxEndsIt) {
  GUITHREADINFO thread = {};
  thread.cbSize = sizeof(thread);
  GetGUIThreadInfo(GetWindowThreadProcessId(dialog_, nullptr), &thread);
  // Falls back to the dialog itself when no control is reported as having the focus, so that the
  // key has a window to go to.
  HWND focus = thread.hwndFocus != nullptr ? thread.hwndFocus : dialog_;
  // The tree may select its first item by itself when it gets the focus;
  // without a selection Next has a fixed answer.
  drive::SelectTreeItem(GetDlgItem(dialog_, IDC_CATALOGUE), nullptr);
  drive::PressKey(focus, VK_RETURN);
  // Sends the command by which a dialog without a default button reports Enter, in addition to the
  // key itself. The template has no control with this id.
  PostMessageW(dialog_, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  // Next with nothing chosen answers with a warning, owned by the wizard; it
  // comes after the Enter and the OK command in the queue, so once it is up
  // those have been handled.
  drive::Click(dialog_, IDC_NEXT);
  HWND box = drive::WaitForDialog(app_.Id(), L"ocxwrap");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(drive::Utf8(drive::MessageBoxText(box)), drive::Utf8(L"请选择欲包装的OCX组件！"));
  // Being owned by the wizard keeps the message box above it and ties it to that window.
  EXPECT_EQ(GetWindow(box, GW_OWNER), dialog_);
  drive::Answer(box, IDOK);
  // The wizard is examined once the box is gone, so the checks below see its state after the
  // answer.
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

namespace ocx {
namespace {

// --- the window layer in this process, on the wizard's own template ---

// Records what the window layer reports while a scenario of its own runs
// inside the dialog.
class ProbeDialog : public Dialog {
 public:
  // Stands in for the member list's control object and logs each event it hears. The window
  // pointer must be set before the first event, since Note reads through it without a test;
  // OnInitDialog does so before it starts the scenario.
  struct Probe : CheckListBox {
    DialogWindow* window = nullptr;
    int watched = 0;
    // Each event with the watched item's check state at the time.
    std::vector<std::string> events;
    void Note(const char* name) {
      // The sign is the state of the watched item, which need not be the one clicked: "down+"
      // means that item was checked when the button event arrived. This is how the tests see that
      // toggling comes before the notification.
      events.push_back(std::string(name) + (window->ListChecked(ControlId(), watched) ? "+" : "-"));
    }
    void OnLButtonDown() override { Note("down"); }
    void OnLButtonDblClk() override { Note("dblclk"); }
    void OnKeyDown() override { Note("key"); }
  };

  // The scenario runs inside OnInitDialog, while the window exists. It must arrange for the dialog
  // to end, either by calling EndDialog itself or by causing a click on the select-all button,
  // whose handler notes the focus and closes; otherwise DoModal would keep waiting.
  explicit ProbeDialog(std::function<void(ProbeDialog&)> scenario)
      : Dialog(IDD_WIZARD), scenario_(std::move(scenario)) {
    On(IDC_MEMBER_NAME, UiEvent::TextChange, [this] { seen.push_back("text"); });
    On(IDC_CATALOGUE, UiEvent::TreeSelChanged, [this] { seen.push_back("tree"); });
    On(IDC_SELECT_ALL, UiEvent::Clicked, [this] {
      focusAtClick = Window().FocusedControl();
      EndDialog(kIdCancel);
    });
  }
  // The cast to a reference throws std::bad_cast if the window is not the Win32 one, so a wrong
  // window layer cannot go unnoticed.
  HWND Handle() { return dynamic_cast<Win32DialogWindow&>(Window()).Handle(); }
  HWND List() { return GetDlgItem(Handle(), IDC_MEMBER_LIST); }

  Probe probe;
  std::vector<std::string> seen;
  int focusAtClick = 0;

 protected:
  void DoDataExchange() override { BindCheckList(IDC_MEMBER_LIST, probe); }
  bool OnInitDialog() override {
    Dialog::OnInitDialog();
    probe.window = &Window();
    scenario_(*this);
    return true;
  }

 private:
  std::function<void(ProbeDialog&)> scenario_;
};

// The templates live in the program; its resources are mapped as data.
HINSTANCE ProgramTemplates() {
  // Loaded on the first call and kept until the process ends, so the handle stays valid for each
  // Win32Ui built from it.
  static HMODULE module = LoadLibraryExW(ProgramPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  return module;
}

// Gives a point in the list's client coordinates, vertically in the middle of the item: 5 pixels
// from its left edge for the check box, 60 for the text. The item must be scrolled into view for
// the point to hit it.
LPARAM PointOf(HWND list, int item, bool onBox) {
  RECT rect = {};
  SendMessageW(list, LB_GETITEMRECT, item, reinterpret_cast<LPARAM>(&rect));
  int x = onBox ? rect.left + 5 : rect.left + 60;
  return MAKELPARAM(x, (rect.top + rect.bottom) / 2);
}

// Messages are sent, not posted, so their handling is finished on return and the next step sees
// the result. A double click is sent without the ordinary press that precedes it in real use, so
// it adds one event to the log instead of two.
void ClickAt(HWND list, int item, bool onBox, bool doubleClick = false) {
  LPARAM at = PointOf(list, item, onBox);
  SendMessageW(list, doubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(list, WM_LBUTTONUP, 0, at);
}

void Key(HWND list, UINT key) {
  SendMessageW(list, WM_KEYDOWN, key, 1);
  // On release, bits 30 and 31 are set as for a real key: it was down before, and it is now going
  // up. The low 1 is the repeat count.
  SendMessageW(list, WM_KEYUP, key, 1 | (3u << 30));
}

TEST(Win32CheckList, BoxClickDoubleClickAndSpaceToggleThenTheDialogHears) {
  Win32Ui ui(ProgramTemplates());
  std::vector<int> checksAfter;
  std::intptr_t dataAfter = 0;
  int selectionAfter = -1;
  ProbeDialog dialog([&](ProbeDialog& d) {
    DialogWindow& w = d.Window();
    for (const char* text : {"Caption  中文名: 标题", "Enabled", "Font"}) {
      int at = w.ListInsert(IDC_MEMBER_LIST, -1, text);
      // Gives the items the values 100, 101 and 102, so the check below can tell whether the check
      // state disturbs the caller's own data.
      w.SetListItemData(IDC_MEMBER_LIST, at, 100 + at);
    }
    HWND list = d.List();
    d.probe.watched = 1;
    // With item 1 watched, the five steps log "down+" (box, now checked), "down+" (text,
    // unchanged), "dblclk-" (unchecked), "key+" (space, checked again) and "key+" (up arrow, which
    // moves the selection to item 0 and toggles nothing).
    ClickAt(list, 1, true);         // the box: toggles, then the dialog hears
    ClickAt(list, 1, false);        // the text: selects only
    ClickAt(list, 1, false, true);  // a double click on the text toggles
    Key(list, VK_SPACE);            // the space bar toggles the selected item
    Key(list, VK_UP);               // other keys are heard but toggle nothing
    // Must change before the next key, because the state is read when the event arrives. The space
    // bar then checks item 0, giving the last "key+" and the final states 1, 1, 0.
    d.probe.watched = 0;
    Key(list, VK_SPACE);
    // Results are copied out here because the window and its list no longer exist once DoModal
    // returns.
    for (int i = 0; i < w.ListCount(IDC_MEMBER_LIST); ++i) {
      checksAfter.push_back(w.ListChecked(IDC_MEMBER_LIST, i));
    }
    dataAfter = w.ListItemData(IDC_MEMBER_LIST, 1);
    selectionAfter = w.ListSelection(IDC_MEMBER_LIST);
    // A picture of the drawn boxes, for a person to look at.
    for (const ControlLayout& control : DialogLayout(IDD_WIZARD)) {
      w.ShowControl(control.id, control.id == IDC_MEMBER_LIST);
    }
    w.Show(true);
    // The scenario still runs within the dialog's initialization, so painting is forced before the
    // picture is taken instead of waiting for a later paint message.
    w.UpdateNow();
    CreateDirectoryW((drive::OwnDirectory() + L"screenshots").c_str(), nullptr);
    drive::SaveWindowImage(d.Handle(), drive::OwnDirectory() + L"screenshots\\checklist.bmp");
    w.EndDialog(kIdCancel);
  });
  EXPECT_EQ(dialog.DoModal(ui), kIdCancel);
  EXPECT_EQ(dialog.probe.events,
            (std::vector<std::string>{"down+", "down+", "dblclk-", "key+", "key+", "key+"}));
  EXPECT_EQ(checksAfter, (std::vector<int>{1, 1, 0}));
  EXPECT_EQ(dataAfter, 101);  // item data stays the program's own value
  EXPECT_EQ(selectionAfter, 0);
  EXPECT_FALSE(dialog.HasWindow());
  EXPECT_EQ(ui.TopDialog(), nullptr);
}

TEST(Win32CheckList, CheckStatesFollowInsertAndDelete) {
  Win32Ui ui(ProgramTemplates());
  std::vector<std::vector<int>> states;
  ProbeDialog dialog([&](ProbeDialog& d) {
    DialogWindow& w = d.Window();
    // Appends the check states of the whole list, so each stage can be compared at the end, after
    // the window is gone.
    auto snapshot = [&] {
      std::vector<int> s;
      for (int i = 0; i < w.ListCount(IDC_MEMBER_LIST); ++i)
        s.push_back(w.ListChecked(IDC_MEMBER_LIST, i));
      states.push_back(s);
    };
    for (int i = 0; i < 3; ++i) w.ListInsert(IDC_MEMBER_LIST, -1, "item");
    w.SetListChecked(IDC_MEMBER_LIST, 0, true);
    w.SetListChecked(IDC_MEMBER_LIST, 2, true);
    snapshot();
    // Removing the checked first item moves the others up with their states: 1, 0, 1 becomes 0, 1.
    w.ListDelete(IDC_MEMBER_LIST, 0);
    snapshot();
    // The new item arrives unchecked at index 1 and pushes the checked one to index 2, giving 0,
    // 0, 1. States kept by index alone would give 0, 1, 0.
    w.ListInsert(IDC_MEMBER_LIST, 1, "renamed");
    snapshot();
    // The new item takes an index that was in use before the clearing; it must not inherit an old
    // state.
    w.ListClear(IDC_MEMBER_LIST);
    w.ListInsert(IDC_MEMBER_LIST, -1, "fresh");
    snapshot();
    w.EndDialog(kIdCancel);
  });
  dialog.DoModal(ui);
  EXPECT_EQ(states, (std::vector<std::vector<int>>{{1, 0, 1}, {0, 1}, {0, 0, 1}, {0}}));
}

// Texts cross as GBK both ways; an edit's change and a tree selection reach
// the message map; a focus the program set at start-up is kept.
TEST(Win32Window, EventsTextsAndFocus) {
  Win32Ui ui(ProgramTemplates());
  std::string captionBack, editBack, treeText, comboText;
  ProbeDialog dialog([&](ProbeDialog& d) {
    DialogWindow& w = d.Window();
    w.SetCaption("第三步：请提供组件成员的中文名称和解释信息");
    captionBack = w.Caption();
    w.SetText(IDC_MEMBER_NAME, "★标题");
    editBack = w.Text(IDC_MEMBER_NAME);
    // Inserted before "a" on purpose: the first root must still read "a", which shows the sorting.
    // The returned item is kept for the selection below.
    TreeItem b = w.TreeInsertSorted(IDC_CATALOGUE, "b", 0, 7);
    w.TreeInsertSorted(IDC_CATALOGUE, "a", 0, 8);
    treeText = w.TreeItemText(IDC_CATALOGUE, w.TreeFirstRoot(IDC_CATALOGUE));
    w.TreeSelect(IDC_CATALOGUE, b);
    w.ComboAdd(IDC_MEMBER_KIND, "属性");
    comboText = w.ComboText(IDC_MEMBER_KIND, 0);
    w.SetFocus(IDC_COMPONENT_NAME);
    // Posted rather than sent, so it is handled after initialization has finished and the dialog's
    // message loop runs. The handler then records the focus as start-up left it; a sent message
    // would record it too early.
    PostMessageW(d.Handle(), WM_COMMAND, MAKEWPARAM(IDC_SELECT_ALL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(d.Handle(), IDC_SELECT_ALL)));
  });
  EXPECT_EQ(dialog.DoModal(ui), kIdCancel);
  EXPECT_EQ(captionBack, "第三步：请提供组件成员的中文名称和解释信息");
  EXPECT_EQ(editBack, "★标题");
  EXPECT_EQ(treeText, "a");
  EXPECT_EQ(comboText, "属性");
  // The exact list also shows that inserting the tree items and filling the combo box raised
  // neither of the two recorded events.
  EXPECT_EQ(dialog.seen, (std::vector<std::string>{"text", "tree"}));
  EXPECT_EQ(dialog.focusAtClick, IDC_COMPONENT_NAME);
}

}  // namespace
}  // namespace ocx
