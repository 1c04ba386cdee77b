// wsprintfA as the log and the messages use it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {
// The text formatted, with a check that the result counts exactly the characters stored.
std::string Format(const char* format, ...) {
  char out[1100];
  va_list args;
  va_start(args, format);
  int result = wvsprintfA(out, format, args);
  va_end(args);
  EXPECT_EQ((int)strlen(out), result) << format;
  return out;
}
}  // namespace

// As Windows has it, a 0x prefix counts in neither the width nor the precision.
TEST(Wsprintf, FormatsOfTheSystem) {
  EXPECT_EQ("AlreadyRunning 1  hMutexOneInstance 260", Format("AlreadyRunning %i  hMutexOneInstance %i", 1, 260));
  EXPECT_EQ("The file farmset.tn7 is missing.", Format("The file %s is missing.", "farmset.tn7"));
  EXPECT_EQ("/home/a\\kroma7.mid", Format("%s\\%s", "/home/a", "kroma7.mid"));
  EXPECT_EQ("-2147483648 4294967295 ff FF", Format("%d %lu %x %X", (int)0x80000000, 0xFFFFFFFFu, 255u, 255u));
  EXPECT_EQ("[  -42][42   ][-0042][0x0000ff]", Format("[%5d][%-5i][%05d][%#06x]", -42, 42, -42, 255u));
  EXPECT_EQ("[  x][(null)][ab][   ab][%][q]", Format("[%3c][%s][%.2s][%05s][%%][%q]", 'x', (const char*)NULL, "abc", "ab"));
}

// Output stops at 1023 characters and the terminating zero; the result then says 1024.
TEST(Wsprintf, LongOutputIsCut) {
  std::string text(1500, 'a');
  char out[1100];
  memset(out, '#', sizeof out);
  EXPECT_EQ(1024, wsprintfA(out, "%s", text.c_str()));
  EXPECT_EQ(1023u, strlen(out));
  EXPECT_EQ('#', out[1024]);
  std::string exact(1023, 'b');
  EXPECT_EQ(1023, wsprintfA(out, "%s", exact.c_str()));
  EXPECT_EQ(exact, out);
}
