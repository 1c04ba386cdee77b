// The translation tables: every language has every text of the English table, in its code
// page, with the same printf conversions, and every text drawn into the artwork fits its room
// at a size fit to read, measured with the artwork's own font.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "asset_list.h"
#include "assets_test_dirs.h"
#include "label_boxes.h"
#include "lang_table.h"
#include "page_titles.h"
#include "resources/credits.h"

namespace {
std::string LangDir() { return std::string(TINTAMO_RESOURCE_SRC) + "/lang"; }

LangTable Table(const char* code) {
  LangTable table;
  std::string error;
  EXPECT_TRUE(ReadLangTable(LangDir(), code, &table, &error)) << error;
  return table;
}

std::vector<std::string> Conversions(const std::string& text) {
  std::vector<std::string> found;
  std::regex conversion("%[^ ]*?[a-zA-Z%]");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), conversion); it != std::sregex_iterator(); ++it)
    found.push_back(it->str());
  return found;
}

// The longest page file name the messages are formatted with, and the buffers they go into.
const std::string LONGEST_PAGE_FILE = "tricycle.tn7";
const size_t STRING_SLOT = 512, MESSAGE_BUFFER = 600;
}  // namespace

TEST(LangTables, EveryLanguageHasEveryTextInItsCodePage) {
  LangTable english = Table("en");
  ASSERT_FALSE(english.entries.empty());
  for (const Language& language : Languages) {
    LangTable table = Table(language.code);
    std::set<std::string> keys;
    for (const LangEntry& e : table.entries) {
      keys.insert(e.key);
      const LangEntry* source = english.Find(e.key);
      ASSERT_TRUE(source) << language.code << ": " << e.key << " is no English text";
      EXPECT_EQ(e.english, source->text) << language.code << ": " << e.key;
      EXPECT_EQ(e.room, source->room) << language.code << ": " << e.key;
      std::string bytes;
      EXPECT_TRUE(ToCodePage(e.text, language.codePage, &bytes)) << language.code << ": " << e.key;
      EXPECT_EQ(Conversions(e.text), Conversions(source->text)) << language.code << ": " << e.key;
    }
    for (const LangEntry& e : english.entries) EXPECT_TRUE(keys.count(e.key)) << language.code << " lacks " << e.key;
  }
}

// The English table is the program's English: the resource script's strings, the About
// dialog's lines and the page titles.
TEST(LangTables, TheEnglishTableHoldsTheProgramsEnglish) {
  LangTable english = Table("en");
  std::vector<RcEntry> entries;
  std::string error;
  ASSERT_TRUE(ParseRc(ResourceList(), entries, error)) << error;
  int strings = 0;
  for (const RcEntry& e : entries) {
    if (e.type != "STRING") continue;
    ++strings;
    EXPECT_EQ(english.Text("str." + e.name, ""), e.value) << e.name;
  }
  EXPECT_EQ(strings, 16);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(english.Text("about." + std::to_string(i + 1), ""), CreditLines[i]);
  for (int i = 0; i < PAGE_TITLE_COUNT; ++i) EXPECT_EQ(english.Text("title." + std::to_string(i), ""), PageTitles[i]);
}

TEST(LangTables, EveryMessageFitsItsBuffers) {
  for (const Language& language : Languages) {
    for (const LangEntry& e : Table(language.code).entries) {
      if (e.room != "box") continue;
      std::string bytes;
      ASSERT_TRUE(ToCodePage(e.text, language.codePage, &bytes));
      EXPECT_LT(bytes.size(), STRING_SLOT) << language.code << ": " << e.key;
      std::string formatted = std::regex_replace(bytes, std::regex("%s"), LONGEST_PAGE_FILE);
      EXPECT_LT(formatted.size(), MESSAGE_BUFFER) << language.code << ": " << e.key;
    }
  }
}

TEST(LangTables, EveryWordOfTheArtworkFitsItsRoom) {
  Canvas canvas(8, 8, 0);
  int measured = 0;
  for (const Language& language : Languages) {
    for (const LangEntry& e : Table(language.code).entries) {
      const LabelBox* box = LabelBoxOf(e.key);
      if (!box) continue;
      ++measured;
      EXPECT_EQ(e.room, RoomOf(*box)) << language.code << ": " << e.key;
      LabelLayout layout = FitLabel(canvas.cr, e.text, *box);
      EXPECT_TRUE(layout.fits) << language.code << ": " << e.key << " \"" << e.text << "\" is set at "
                               << layout.size << " px, below " << box->minSize << ": it needs a shorter word";
    }
  }
  EXPECT_GT(measured, 0);
}

// The fitting itself, on words whose room is known.
TEST(LangTables, ALabelShrinksThenTakesTwoLinesAndNeverPassesItsBox) {
  Canvas canvas(8, 8, 0);
  struct Case {
    const char* text;
    double width, height, maxSize, minSize;
    size_t lines;
    bool fits;
  } cases[] = {
      {"OK", 79, 40, 28, 19.5, 1, true},                                     // fits at once
      {"Printing Options", 191, 41, 24, 17, 1, true},                        // shrinks a little
      {"Alternative 1 (wenn Standard scheitert)", 202, 24, 14, 11, 2, true},  // two lines
      {"Duveltjeuiteendoosjeopdeplankvandekamer", 134, 10, 11.5, 8.5, 1, false},      // one word, no room
  };
  for (const Case& c : cases) {
    LabelLayout layout = FitLabel(canvas.cr, c.text, c.width, c.height, c.maxSize, c.minSize, true);
    EXPECT_EQ(layout.fits, c.fits) << c.text;
    if (!c.fits) continue;
    EXPECT_EQ(layout.lines.size(), c.lines) << c.text;
    EXPECT_GE(layout.size, c.minSize) << c.text;
    cairo_select_font_face(canvas.cr, "Andika", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(canvas.cr, layout.size);
    std::string joined;
    for (const std::string& line : layout.lines) {
      cairo_text_extents_t ext;
      cairo_text_extents(canvas.cr, line.c_str(), &ext);
      EXPECT_LE(ext.width, c.width) << line;
      joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, c.text);
  }
}
