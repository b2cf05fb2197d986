// The message box's caption and the frame title.
#include <gtest/gtest.h>

#include <string>

#include "modeltest.h"

namespace {

class MsgBox : public ::testing::Test {
 protected:
  void SetUp() override { qvm::ResetModel(); }
};

TEST_F(MsgBox, CaptionWithAndWithoutFunctionPart) {
  HWND hwnd = qvm::RecordingWindow();
  DisplayError("File Not Found", hwnd, nullptr);
  DisplayError("x.txt", hwnd, "Not Found");
  DisplayError(nullptr, hwnd, "Not Found");  // shows nothing
  // The function part is cut to 56 characters, so the whole caption is 14 + 56 + 9 = 79 characters
  // long.
  DisplayError("long", hwnd, std::string(70, 'f').c_str());
  auto Boxes = qvm::MessageBoxes();
  // Four calls but three boxes, since the null text shows none; the indexes below rely on this.
  ASSERT_EQ(Boxes.size(), 3u);
  EXPECT_EQ(Boxes[0].caption, "Quorvane/PM - Error ");
  EXPECT_EQ(Boxes[0].text, "File Not Found");
  EXPECT_EQ(Boxes[0].owner, hwnd);
  // Masked, because the style may carry other bits as well.
  EXPECT_EQ(Boxes[0].style & MB_ERROR, MB_ERROR);
  EXPECT_EQ(Boxes[1].caption, "Quorvane/PM - Not Found - Error ");
  EXPECT_EQ(Boxes[2].caption, "Quorvane/PM - " + std::string(56, 'f') + " - Error ");
}

TEST_F(MsgBox, FrameTitles) {
  ULONG Flags = FCF_TITLEBAR;
  HWND hwndFrame = WinCreateStdWindow(HWND_DESKTOP, 0, &Flags, nullptr, "x", 0, 0, 0, nullptr);
  ASSERT_NE(hwndFrame, 0u);
  char Buf[600] = {};
  SetWindowText(hwndFrame, "Installing the program");
  WinQueryWindowText(hwndFrame, sizeof(Buf), Buf);
  EXPECT_STREQ(Buf, "Quorvane/PM - Installing the program");
  SetWindowText(hwndFrame, nullptr);
  WinQueryWindowText(hwndFrame, sizeof(Buf), Buf);
  EXPECT_STREQ(Buf, "Quorvane/PM - ");
  SetWindowText(hwndFrame, std::string(300, 't').c_str());
  WinQueryWindowText(hwndFrame, sizeof(Buf), Buf);
  // The limit is 255 characters for the whole title: 14 for the prefix leave 241 for the text.
  EXPECT_EQ(std::string(Buf), "Quorvane/PM - " + std::string(241, 't'));
  std::string Utf8;
  for (int i = 0; i < 250; i++) Utf8 += "\xC3\xA9";
  SetWindowText(hwndFrame, Utf8.c_str());  // cut at a character, not in the middle of one
  WinQueryWindowText(hwndFrame, sizeof(Buf), Buf);
  // The limit counts characters, not bytes: 241 of the 250 é remain, at two bytes each 482. With
  // the prefix that is 496 bytes, which Buf holds.
  EXPECT_EQ(std::string(Buf), "Quorvane/PM - " + Utf8.substr(0, 482));
  WinDestroyWindow(hwndFrame);
}

}  // namespace
