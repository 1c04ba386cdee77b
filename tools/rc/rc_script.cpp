/*
 * Turns the text of a resource script into lists of file resources and strings. The lexer yields
 * one token per call and keeps the position and line count, and the parser functions share it by
 * reference, so each picks up where the last one stopped. The top loop takes one statement at a
 * time: a LANGUAGE line sets the language stamped on what follows, a STRINGTABLE is handed to its
 * own reader, and anything else must be a name, a type and a quoted file. The first error ends the
 * reading, its line number in the message.
 */
#include "rc_script.h"

#include "kernel32/code_page.h"

#include <ctype.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include <vector>

namespace {
enum TokenKind { END_OF_TEXT, WORD, NUMBER, STRING, WIDE_STRING, COMMA, LBRACE, RBRACE };

// The kind says which fields count: number only for NUMBER, text for WORD, NUMBER and STRING,
// units for WIDE_STRING. Next does not reset number or units, so check the kind before using them.
struct Token {
  TokenKind kind = END_OF_TEXT;
  std::string text;
  std::vector<unsigned> units;  // a wide string's UTF-16 units
  unsigned long number = 0;
  int line = 1;
};

class Lexer {
 public:
  // Only a reference to the text is kept, so the string must outlive the lexer.
  explicit Lexer(const std::string& text) : text_(text) {}

  bool Next(Token* token, std::string* error) {
    SkipBlanksAndComments();
    // Taken after the blanks are skipped, so it is the line the token starts on.
    token->line = line_;
    token->text.clear();
    if (pos_ >= text_.size()) {
      // The end is a token, not a failure, and further calls return it again.
      token->kind = END_OF_TEXT;
      return true;
    }
    char c = text_[pos_];
    if (c == ',' || c == '{' || c == '}') {
      token->kind = c == ',' ? COMMA : c == '{' ? LBRACE : RBRACE;
      ++pos_;
      return true;
    }
    if (c == '"') return ReadString(token, error, false);
    // Must come before the word case, which would otherwise take the L as a word of its own.
    if (c == 'L' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
      ++pos_;
      return ReadString(token, error, true);
    }
    if (isdigit((unsigned char)c)) {
      size_t start = pos_;
      while (pos_ < text_.size() && isalnum((unsigned char)text_[pos_])) ++pos_;
      token->text = text_.substr(start, pos_ - start);
      char* end;
      // Base 0 lets the prefix decide: 0x1F is 31, 010 is 8, and 08 is refused because the
      // conversion stops at the 8.
      token->number = strtoul(token->text.c_str(), &end, 0);
      // One trailing L is allowed, as in 100L; anything else left over makes the number bad.
      if (*end == 'L' || *end == 'l') ++end;
      if (*end) return Fail(error, "bad number " + token->text);
      token->kind = NUMBER;
      return true;
    }
    if (isalpha((unsigned char)c) || c == '_') {
      size_t start = pos_;
      while (pos_ < text_.size() && (isalnum((unsigned char)text_[pos_]) || text_[pos_] == '_')) ++pos_;
      token->kind = WORD;
      token->text = text_.substr(start, pos_ - start);
      return true;
    }
    return Fail(error, std::string("unexpected character '") + c + "'");
  }

  int line() const { return line_; }

 private:
  bool Fail(std::string* error, const std::string& message) {
    *error = "line " + std::to_string(line_) + ": " + message;
    return false;
  }

  void SkipBlanksAndComments() {
    while (pos_ < text_.size()) {
      if (text_[pos_] == '\n') {
        ++line_;
        ++pos_;
      } else if (isspace((unsigned char)text_[pos_])) {
        ++pos_;
      } else if (text_.compare(pos_, 2, "//") == 0) {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      } else if (text_.compare(pos_, 2, "/*") == 0) {
        // The search starts past the opening mark, so its star cannot also close the comment. An
        // unclosed comment runs to the end of the text.
        size_t end = text_.find("*/", pos_ + 2);
        end = end == std::string::npos ? text_.size() : end + 2;
        // Newlines inside the comment are counted here because the jump to its end bypasses the
        // main loop's counting.
        for (size_t i = pos_; i < end; ++i)
          if (text_[i] == '\n') ++line_;
        pos_ = end;
      } else {
        break;
      }
    }
  }

  // A quoted text: "" is a quote, and the C escapes \n \r \t \a \\ \" \xHH \ooo are understood;
  // in a wide one \x takes up to four digits and each escape is one UTF-16 unit.
  bool ReadString(Token* token, std::string* error, bool wide) {
    // Callers leave pos_ on the opening quote, having stepped over any L.
    ++pos_;
    std::string value;
    std::vector<unsigned> units;
    auto add = [&](unsigned unit) {
      if (wide) units.push_back(unit);
      else value += (char)unit;
    };
    for (;;) {
      if (pos_ >= text_.size() || text_[pos_] == '\n') return Fail(error, "unterminated string");
      char c = text_[pos_++];
      if (c == '"') {
        // A quote directly followed by another does not close the string: "a""b" gives a"b.
        if (pos_ < text_.size() && text_[pos_] == '"') {
          add('"');
          ++pos_;
          continue;
        }
        break;
      }
      if (c != '\\') {
        // The cast keeps a byte such as 0xE9 from being sign-extended. In a wide string each
        // source byte becomes one unit of the same value, with no decoding.
        add((unsigned char)c);
        continue;
      }
      if (pos_ >= text_.size()) return Fail(error, "unterminated string");
      char e = text_[pos_++];
      switch (e) {
        case 'n': add('\n'); break;
        case 'r': add('\r'); break;
        case 't': add('\t'); break;
        case 'a': add('\a'); break;
        case '\\': add('\\'); break;
        case '"': add('"'); break;
        case 'x': {
          unsigned v = 0;
          int digits = 0;
          // The limit decides where the escape ends: \x41BC is the byte 0x41 and then the letters
          // BC in a narrow string, but the single unit 0x41BC in a wide one.
          while (digits < (wide ? 4 : 2) && pos_ < text_.size() && isxdigit((unsigned char)text_[pos_])) {
            char h = text_[pos_++];
            v = v * 16 + (unsigned)(isdigit((unsigned char)h) ? h - '0' : tolower(h) - 'a' + 10);
            ++digits;
          }
          add(v);
          break;
        }
        default:
          if (e >= '0' && e <= '7') {
            unsigned v = (unsigned)(e - '0');
            // Up to three octal digits: \101 goes 1, 8, 65, which is A.
            for (int digits = 1; digits < 3 && pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '7'; ++digits)
              v = v * 8 + (unsigned)(text_[pos_++] - '0');
            add(v);
          } else {
            // An unknown escape keeps its backslash, so \q stays two characters.
            add('\\');
            add((unsigned char)e);
          }
      }
    }
    token->kind = wide ? WIDE_STRING : STRING;
    token->text = value;
    token->units = units;
    return true;
  }

  const std::string& text_;
  size_t pos_ = 0;
  int line_ = 1;
};

// The kind is tested too, so a quoted "END" is never taken for the keyword. Case is ignored.
bool IsWord(const Token& t, const char* word) { return t.kind == WORD && strcasecmp(t.text.c_str(), word) == 0; }

// Reports the line of the token at fault, even if the lexer has since moved on.
bool Fail(std::string* error, const Token& at, const std::string& message) {
  *error = "line " + std::to_string(at.line) + ": " + message;
  return false;
}

// Sets only the fields of its own case, so the key passed in must be fresh; comparing keys relies
// on the unused field keeping its default.
bool KeyOf(const Token& t, RcKey* key, std::string* error) {
  if (t.kind == NUMBER) {
    if (t.number > 0xFFFF) return Fail(error, t, "id above 65535");
    key->numeric = true;
    key->id = (unsigned)t.number;
    return true;
  }
  if (t.kind == WORD) {
    key->numeric = false;
    key->name = t.text;
    return true;
  }
  return Fail(error, t, "a name or a number was expected");
}

// A wide string's units in the ANSI code page of the language; false for a character it lacks.
bool Narrow(const std::vector<unsigned>& units, unsigned lang, std::string* bytes) {
  unsigned codePage = w32_code_page_of_language(lang);
  bytes->clear();
  for (unsigned u : units) {
    int b = w32_code_page_byte(codePage, u);
    // The bytes converted so far stay in the output, so use it only on success.
    if (b < 0) return false;
    bytes->push_back((char)b);
  }
  return true;
}

bool ReadStringTable(Lexer& lexer, RcScript* script, unsigned lang, std::string* error) {
  Token t;
  // Memory options before BEGIN are accepted and have no meaning.
  do {
    if (!lexer.Next(&t, error)) return false;
  } while (IsWord(t, "DISCARDABLE") || IsWord(t, "MOVEABLE") || IsWord(t, "PURE") || IsWord(t, "PRELOAD") ||
           IsWord(t, "LOADONCALL") || IsWord(t, "FIXED") || IsWord(t, "IMPURE"));
  if (!IsWord(t, "BEGIN") && t.kind != LBRACE) return Fail(error, t, "BEGIN expected after STRINGTABLE");
  for (;;) {
    if (!lexer.Next(&t, error)) return false;
    if (IsWord(t, "END") || t.kind == RBRACE) return true;
    // Also catches a table that is never closed, since the end of the text is not a number.
    if (t.kind != NUMBER || t.number > 0xFFFF) return Fail(error, t, "string id expected");
    unsigned id = (unsigned)t.number;
    if (!lexer.Next(&t, error)) return false;
    // The comma between id and text is optional.
    if (t.kind == COMMA && !lexer.Next(&t, error)) return false;
    if (t.kind != STRING && t.kind != WIDE_STRING) return Fail(error, t, "string text expected");
    std::string text = t.text;
    if (t.kind == WIDE_STRING && !Narrow(t.units, lang, &text))
      return Fail(error, t, "string " + std::to_string(id) + " has a character outside its language's code page");
    // Looks through the strings of all tables read so far; the same id may recur under another
    // language.
    for (const RcString& s : script->strings)
      if (s.id == id && s.lang == lang) return Fail(error, t, "string id " + std::to_string(id) + " appears twice");
    script->strings.push_back(RcString{id, lang, text});
  }
}
}  // namespace

// Appends to the script without clearing it, so entries already there take part in the duplicate
// checks, and those read before an error remain.
bool ReadRcScript(const std::string& text, RcScript* script, std::string* error) {
  Lexer lexer(text);
  Token t;
  unsigned lang = 0;
  for (;;) {
    if (!lexer.Next(&t, error)) return false;
    if (t.kind == END_OF_TEXT) return true;
    if (IsWord(t, "LANGUAGE")) {
      Token a, comma, b;
      if (!lexer.Next(&a, error) || !lexer.Next(&comma, error) || !lexer.Next(&b, error)) return false;
      if (a.kind != NUMBER || comma.kind != COMMA || b.kind != NUMBER || a.number > 0x3FF || b.number > 0x3F)
        return Fail(error, t, "LANGUAGE n, m expected");
      // The first number fills the low 10 bits and the second the 6 above, hence the limits just
      // checked: LANGUAGE 9, 1 gives 1 << 10 | 9 = 1033.
      lang = (unsigned)(b.number << 10 | a.number);
      continue;
    }
    if (IsWord(t, "STRINGTABLE")) {
      if (!ReadStringTable(lexer, script, lang, error)) return false;
      continue;
    }
    RcFileResource resource;
    resource.line = t.line;
    resource.lang = lang;
    if (!KeyOf(t, &resource.name, error)) return false;
    Token type, file;
    if (!lexer.Next(&type, error)) return false;
    if (IsWord(type, "BITMAP")) {
      resource.type = RcKey{true, 2, ""};
    } else if (IsWord(type, "CURSOR")) {
      resource.type = RcKey{true, 1, ""};
    } else if (IsWord(type, "ICON")) {
      resource.type = RcKey{true, 3, ""};
    } else if (type.kind == WORD && !IsWord(type, "DIALOG") && !IsWord(type, "MENU") && !IsWord(type, "BEGIN")) {
      // Any other word is a user type. DIALOG, MENU and BEGIN are refused here, or they would pass
      // as user types too.
      resource.type = RcKey{false, 0, type.text};
    } else {
      return Fail(error, type, "resource type expected");
    }
    if (!lexer.Next(&file, error)) return false;
    if (file.kind != STRING) return Fail(error, file, "file name in quotes expected");
    // The name has been through the string escapes, so a backslash before a letter such as n or t
    // must be doubled in the script.
    resource.file = file.text;
    for (const RcFileResource& r : script->files) {
      // All three fields can be compared whatever the kind of key, as the unused ones hold
      // defaults. Names differing only in case count as the same.
      bool sameType = r.type.numeric == resource.type.numeric && r.type.id == resource.type.id &&
                      strcasecmp(r.type.name.c_str(), resource.type.name.c_str()) == 0;
      bool sameName = r.name.numeric == resource.name.numeric && r.name.id == resource.name.id &&
                      strcasecmp(r.name.name.c_str(), resource.name.name.c_str()) == 0;
      if (sameType && sameName && r.lang == lang) return Fail(error, file, "resource appears twice");
    }
    script->files.push_back(resource);
  }
}
