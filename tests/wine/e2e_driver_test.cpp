// The driver's reading of list items while the program changes them: the
// end-to-end run switches member kinds and reads the list at once, so an
// item can be replaced between asking its length and asking its text.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/driver.h"

namespace ocx {
namespace {

constexpr int kListId = 100;
constexpr UINT_PTR kSubclassId = 1;

// Answers the length of item 0, then replaces that item by a long text, as
// a refill of the list in the other program does between the two messages.
LRESULT CALLBACK GrowAfterLength(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR longText) {
  LRESULT result = DefSubclassProc(list, message, wParam, lParam);
  if (message == LB_GETTEXTLEN && wParam == 0) {
    RemoveWindowSubclass(list, GrowAfterLength, kSubclassId);
    SendMessageW(list, LB_DELETESTRING, 0, 0);
    SendMessageW(list, LB_INSERTSTRING, 0, static_cast<LPARAM>(longText));
  }
  return result;
}

TEST(DriverLists, AnItemThatGrowsWhileItIsReadIsReadWhole) {
  HWND owner = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr,
                               nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  HWND list = CreateWindowExW(0, L"ListBox", L"", WS_CHILD | LBS_HASSTRINGS, 0, 0, 200, 200, owner,
                              reinterpret_cast<HMENU>(kListId), nullptr, nullptr);
  ASSERT_NE(list, nullptr);
  SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"a"));
  SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"second"));
  const std::wstring longText(4000, L'长');
  SetWindowSubclass(list, GrowAfterLength, kSubclassId,
                    reinterpret_cast<DWORD_PTR>(longText.c_str()));

  EXPECT_EQ(drive::ListItems(owner, kListId), (std::vector<std::wstring>{longText, L"second"}));
  DestroyWindow(owner);
}

}  // namespace
}  // namespace ocx
