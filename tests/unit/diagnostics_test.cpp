// The log switch, the log's line format, the assertion box and the string loader.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <string>

#include <windows.h>

#include "drv/drv.h"
#include "drv/null/clock.h"
#include "drv/null/null_driver.h"
#include "page_builder.h"
#include "shell/Diagnostics.h"
#include "shell/Startup.h"
#include "work_folder.h"

namespace {

// Checks the log writer and its switch, the assertion box and the string loader on the null
// driver. SetUp stops the clock's own steps, so a log stamp depends only on the time a test sets.
// Log returns the whole file, so one comparison covers the text, the order and the number of
// lines. bLogEnabled is a global that outlives a test, so tests that depend on it set it first.
class DiagnosticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    drv_select(drv_null);
    null_clock_set_auto_step(0);
    hInst = GetModuleHandleA(NULL);
  }
  std::string Log() const {
    Bytes bytes = ReadBytes("log.txt");
    return std::string(bytes.begin(), bytes.end());
  }
  WorkFolder folder;
};

TEST_F(DiagnosticsTest, SwitchedOffLogWritesNothing) {
  bLogEnabled = 0;
  // A switched-off log returns 1, just like a written line; 0 reports a log that cannot be opened.
  EXPECT_EQ(LogLine("Step %i", 2), 1);
  EXPECT_FALSE(FileExists("log.txt"));
}

TEST_F(DiagnosticsTest, LinesAreAppendedWithTenthsOfSeconds) {
  bLogEnabled = 1;
  null_clock_set(123456);
  EXPECT_EQ(LogLine("Step 2"), 1);
  // The stamp is cut, not rounded: 123599 / 100 gives 1235.
  null_clock_set(123599);
  EXPECT_EQ(LogLine("AlreadyRunning %i  hMutexOneInstance %i", 0, 17), 1);
  // Read as signed, this is -2147483598, and dividing by 100 truncates towards zero to -21474835.
  null_clock_set(0x80000000u + 50);  // past 24.8 days the stamp is negative
  EXPECT_EQ(LogLine("%s", "x"), 1);
  EXPECT_EQ(Log(), "1234:  Step 2\n1235:  AlreadyRunning 0  hMutexOneInstance 17\n-21474835:  x\n");
}

TEST_F(DiagnosticsTest, PreBuiltTextIsWrittenUnchanged) {
  bLogEnabled = 1;
  null_clock_set(0);
  const char text[] = "100% %s %i %n done";
  EXPECT_EQ(LogLine("%s", text), 1);
  EXPECT_EQ(Log(), std::string("0:  ") + text + "\n");
}

TEST_F(DiagnosticsTest, UnopenableLogReportsZero) {
  bLogEnabled = 1;
  // A directory of that name cannot be opened for writing, whatever rights the user has.
  ASSERT_EQ(mkdir("log.txt", 0755), 0);
  EXPECT_EQ(LogLine("Step 3"), 0);
}

TEST_F(DiagnosticsTest, EnvironmentSwitchesTheLogOn) {
  struct Case {
    const char* value;
    int enabled;
  };
  // Only the exact text "1" counts; "11" catches a test of the first character alone. The unset
  // case comes last and leaves the variable out of the environment.
  const Case cases[] = {{"1", 1}, {"0", 0}, {"", 0}, {"11", 0}, {nullptr, 0}};
  for (const Case& c : cases) {
    bLogEnabled = 0;
    if (c.value)
      setenv("TINTAMO_LOG", c.value, 1);
    else
      unsetenv("TINTAMO_LOG");
    InitLogSwitch();
    EXPECT_EQ(bLogEnabled, c.enabled) << (c.value ? c.value : "(unset)");
  }
}

TEST_F(DiagnosticsTest, AssertionBoxNamesLineFileAndExpression) {
  null_answer_next_box(IDOK);
  EXPECT_EQ(Assert("DeleteObject ( HBMSave )", "Drawbrdr", 97), 1);
  ASSERT_EQ(null_message_boxes().size(), 1u);
  const NullMessageBox& box = null_message_boxes()[0];
  EXPECT_EQ(box.text, "at line 97 in file Drawbrdr: \"DeleteObject ( HBMSave )\": OK to continue.");
  EXPECT_EQ(box.caption, "ASSERTION FAILURE");
  EXPECT_EQ(box.style, 0x2011u);
  EXPECT_EQ(null_beep_count(), 1);
}

TEST_F(DiagnosticsTest, LongAssertionTextIsShownInFull) {
  std::string expression(3000, 'e');
  std::string file(300, 'f');
  // The line number is above the signed 32-bit range and would print as -294967296 if formatted as
  // signed.
  Assert(expression.c_str(), file.c_str(), 4000000000u);
  ASSERT_EQ(null_message_boxes().size(), 1u);
  EXPECT_EQ(null_message_boxes()[0].text,
            "at line 4000000000 in file " + file + ": \"" + expression + "\": OK to continue.");
}

TEST_F(DiagnosticsTest, CancelDestroysTheMainWindow) {
  null_answer_next_box(IDCANCEL);
  hWndMain = NULL;  // no window: the destruction fails and its result is returned
  EXPECT_EQ(Assert("lpDib", "Gmem", 20), 0);
}

TEST_F(DiagnosticsTest, StringSlotsHoldTextAndCaptionApart) {
  LPSTR lpText = LoadStr(9, 0);
  LPSTR lpCaption = LoadStr(5, 1);
  EXPECT_STREQ(lpText, "All of the Tintamo pages are missing or damaged. The program is unusable.");
  EXPECT_STREQ(lpCaption, "Tintamo");
  EXPECT_STREQ(LoadStr(3, 0),
               "This program is designed to run full-screen at 800x600 resolution.  Change your display to "
               "this setting and then restart the program.");
  // Each load into a slot overwrites its text, so a caller needing two strings at once must use
  // both slots or copy one.
  EXPECT_EQ(LoadStr(8, 0), lpText);  // same slot, new text
  EXPECT_STREQ(lpText, "The file %s is missing.");
  EXPECT_STREQ(lpCaption, "Tintamo");
}

}  // namespace
