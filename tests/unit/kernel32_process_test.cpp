// The environment (the log switch is read through it) and MulDiv.
#include <windows.h>

#include <gtest/gtest.h>

#include <stdlib.h>

// Checks what GetEnvironmentVariableA returns for a buffer that fits, one too small and an unset
// variable, then the rounding and failure results of MulDiv.
TEST(Kernel32Process, EnvironmentVariableSizes) {
  setenv("TINTAMO_LOG", "1", 1);
  char value[8] = "xxxxxxx";
  EXPECT_EQ(1u, GetEnvironmentVariableA("TINTAMO_LOG", value, sizeof value));
  EXPECT_STREQ("1", value);
  char tiny[1] = {'x'};
  EXPECT_EQ(2u, GetEnvironmentVariableA("TINTAMO_LOG", tiny, 1));  // the size needed, zero included
  EXPECT_EQ('x', tiny[0]);
  unsetenv("TINTAMO_LOG");
  EXPECT_EQ(0u, GetEnvironmentVariableA("TINTAMO_LOG", value, sizeof value));
  EXPECT_EQ((DWORD)ERROR_ENVVAR_NOT_FOUND, GetLastError());
}

// The product is held wider than 32 bits, so 0x7FFFFFFF * 2 / 2 comes back whole; a quotient too
// large for an int, or a zero divisor, gives -1.
TEST(Kernel32Process, MulDivRoundsHalvesAwayFromZero) {
  struct Case {
    int a, b, c, result;
  } cases[] = {
      {5, 1, 2, 3},     {-5, 1, 2, -3},   {5, 1, -2, -3}, {-5, -1, -2, -3}, {4, 1, 3, 1},
      {5, 1, 3, 2},     {800, 600, 800, 600}, {0x7FFFFFFF, 2, 2, 0x7FFFFFFF},
      {0x7FFFFFFF, 2, 1, -1}, {1, 1, 0, -1},
  };
  for (const Case& t : cases) EXPECT_EQ(t.result, MulDiv(t.a, t.b, t.c)) << t.a << "*" << t.b << "/" << t.c;
}
