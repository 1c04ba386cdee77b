// Text is bytes of the ANSI code page: the same byte is another letter in Polish (1250) than in
// the West European languages (1252), measured and drawn as the font's glyph of that letter.
#include <windows.h>

#include "gdi32/font.h"
#include "drv/font_face.h"

#include <gtest/gtest.h>

TEST(Gdi32CodePage, ABytesGlyphIsItsLetterInTheInterfaceLanguagesCodePage) {
  struct Case {
    unsigned char byte;
    unsigned west, central;  // the letter in 1252 and in 1250
  } cases[] = {{0xB3, 0x00B3, 0x0142}, {0x9C, 0x0153, 0x015B}, {0xE9, 0x00E9, 0x00E9}, {0xB9, 0x00B9, 0x0105}};
  FontFile file;
  FontFace* face = font_face_open("arial", true, 32, &file);
  ASSERT_NE(nullptr, face);
  HDC hdc = CreateCompatibleDC(NULL);
  HFONT font = CreateFontA(-32, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "arial");
  HGDIOBJ old = SelectObject(hdc, font);
  for (const Case& c : cases) {
    int west = font_face_glyph(face, c.west).advance, central = font_face_glyph(face, c.central).advance;
    char text[2] = {(char)c.byte, 0};
    SIZE size;
    SetThreadUILanguage(MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH));
    ASSERT_TRUE(GetTextExtentPoint32A(hdc, text, 1, &size));
    EXPECT_EQ(west, size.cx) << std::hex << (int)c.byte;
    SetThreadUILanguage(MAKELANGID(LANG_POLISH, SUBLANG_POLISH_POLAND));
    ASSERT_TRUE(GetTextExtentPoint32A(hdc, text, 1, &size));
    EXPECT_EQ(central, size.cx) << std::hex << (int)c.byte;
  }
  // The letters differ in width, so the two code pages can be told apart by it.
  EXPECT_NE(font_face_glyph(face, 0xB3).advance, font_face_glyph(face, 0x142).advance);
  SelectObject(hdc, old);
  DeleteObject(font);
  DeleteDC(hdc);
  font_face_close(face);
}
