/*
 * Turns a resource script and a fixed set of working-folder files into rows of facts, then into
 * printable lines. ParseRc reads the script into entries; ListAssets makes a row for each entry,
 * looks its file up on disk and lets ReadFacts call the reader that fits the row's kind. Nothing
 * stops at a bad file: the row stays in the list with an empty path or with readable false.
 * FormatAssetRow depends on those two fields to choose between MISSING, UNREADABLE and the real
 * facts.
 */
#include "asset_list.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "asset_files.h"

// The extern declaration in the header gives this const array external linkage, and the size 7 is
// stated there too, so both must change together.
const char* const WorkingFolderFiles[7] = {"compgam.tn7",  "dollhous.tn7", "farmset.tn7", "stuffed.tn7",
                                           "tricycle.tn7", "buy_me7.tn7",  "kroma7.mid"};

namespace {

// Slashes inside quotes are text, so "a//b" survives while a // after the closing quote cuts the
// line. A doubled quote flips the flag twice and leaves it as it was.
std::string StripComment(const std::string& line) {
  bool quoted = false;
  for (size_t i = 0; i + 1 < line.size(); i++) {
    if (line[i] == '"') quoted = !quoted;
    if (!quoted && line[i] == '/' && line[i + 1] == '/') return line.substr(0, i);
  }
  return line;
}

// Dropping \r as well lets a script with CRLF line ends parse the same way as one with plain LF.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// The text between the first and last double quote, with "" standing for one quote.
bool Quoted(const std::string& s, std::string& out) {
  size_t a = s.find('"'), b = s.rfind('"');
  if (a == std::string::npos || b == a) return false;
  out.clear();
  for (size_t i = a + 1; i < b; i++) {
    out += s[i];
    // Skips the second quote of a pair: "a""b" yields a"b. The i + 1 < b test keeps the closing
    // quote out of the pairing.
    if (s[i] == '"' && i + 1 < b && s[i + 1] == '"') i++;
  }
  return true;
}

bool Exists(const std::string& path) {
  FILE* f = fopen(path.c_str(), "rb");
  if (f) fclose(f);
  return f != nullptr;
}

// Copies whatever the reader filled in even when it fails, so the numbers mean something only
// while readable is true. A kind without a branch here keeps readable false.
void ReadFacts(AssetRow& row) {
  if (row.kind == "BITMAP") {
    BitmapInfo info;
    IndexedImage image;
    // Passing an image makes ReadBmp check the palette and pixels too, not just the header.
    row.readable = ReadBmp(row.file, info, &image);
    row.width = info.width;
    row.height = info.height < 0 ? -info.height : info.height;
    row.bottomUp = info.height > 0;
    row.bitCount = info.bitCount;
    row.compression = info.compression;
  } else if (row.kind == "WAVE") {
    WaveClip clip;
    row.readable = ReadWave(row.file, clip);
    row.bitCount = clip.bitsPerSample;
    row.sampleRate = clip.sampleRate;
    row.channels = clip.channels;
    row.formatTag = clip.formatTag;
    row.headerBytes = clip.headerBytes;
    row.seconds = clip.Seconds();
  } else if (row.kind == "CURSOR") {
    CursorInfo info;
    row.readable = ReadCursor(row.file, info);
    row.width = info.width;
    row.height = info.height;
    row.bitCount = info.bitCount;
    row.hotX = info.hotX;
    row.hotY = info.hotY;
  } else if (row.kind == "ICON") {
    std::vector<int> bits;
    row.readable = ReadIconSizes(row.file, row.iconSizes, bits);
    row.bitCount = bits.empty() ? 0 : bits[0];
  } else if (row.kind == "PAGE") {
    PageFile page;
    row.readable = ReadPage(row.file, page);
    row.width = page.width;
    row.height = page.height;
    row.bitCount = page.bitCount;
    // 0x3754 is "T7" read as a little-endian word ('T' is 0x54, '7' is 0x37). ReadPage accepts
    // other magics, so the test has to be made here.
    row.blankFlag = page.magic == 0x3754 ? page.blankFlag : -1;
    row.readable = row.readable && page.magic == 0x3754;
  } else if (row.kind == "MIDI") {
    MidiFileData midi;
    row.readable = ReadMidi(row.file, midi);
    row.midiFormat = midi.format;
    row.midiTracks = int(midi.tracks.size());
    row.seconds = MidiSeconds(midi);
  }
}

}  // namespace

// Works line by line in three states: top level, after STRINGTABLE, and between BEGIN and END.
// Entries are appended to the vector without clearing it, and reaching the end of the file inside
// a string table is an error.
bool ParseRc(const std::string& path, std::vector<RcEntry>& entries, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  std::string raw;
  int lineNo = 0;
  bool inTable = false, inBlock = false;
  while (std::getline(in, raw)) {
    lineNo++;
    std::string line = Trim(StripComment(raw));
    if (line.empty()) continue;
    std::istringstream words(line);
    std::string first, second;
    words >> first >> second;
    // Has to be tested before inTable, which stays true inside the block until END clears both.
    if (inBlock) {
      if (first == "END") {
        inTable = inBlock = false;
        continue;
      }
      // The name is cut at the comma because the first word would keep it: 12, "Hi" gives the name
      // 12 and the value Hi.
      RcEntry e{Trim(line.substr(0, line.find(','))), "STRING", ""};
      if (line.find(',') == std::string::npos || !Quoted(line, e.value)) break;
      entries.push_back(e);
    } else if (inTable) {
      if (first != "BEGIN") break;
      inBlock = true;
    } else if (first == "LANGUAGE" || first == "#include") {
      continue;
    } else if (first == "STRINGTABLE") {
      inTable = true;
    } else {
      // Words between the type and the quoted file name are ignored, since Quoted looks only at
      // the quotes.
      RcEntry e{first, second, ""};
      if (second.empty() || !Quoted(line, e.value)) break;
      entries.push_back(e);
    }
    continue;
  }
  if (in.eof() && !inTable && !inBlock) return true;
  error = path + ":" + std::to_string(lineNo) + ": cannot read \"" + Trim(raw) + "\"";
  return false;
}

std::vector<AssetRow> ListAssets(const std::vector<RcEntry>& entries,
                                 const std::vector<std::string>& searchDirs,
                                 const std::string& playDir) {
  std::vector<AssetRow> rows;
  for (const RcEntry& e : entries) {
    AssetRow row;
    row.name = e.name;
    row.kind = e.type;
    if (e.type == "STRING") {
      row.text = e.value;
      row.readable = true;
    } else {
      // The empty() test makes the earliest directory win, as the loop itself runs on.
      for (const std::string& dir : searchDirs)
        if (row.file.empty() && Exists(dir + "/" + e.value)) row.file = dir + "/" + e.value;
      if (!row.file.empty()) ReadFacts(row);
    }
    rows.push_back(row);
  }
  for (const char* name : WorkingFolderFiles) {
    AssetRow row;
    row.name = name;
    row.kind = std::string(name).find(".mid") != std::string::npos ? "MIDI" : "PAGE";
    if (Exists(playDir + "/" + name)) {
      row.file = playDir + "/" + name;
      ReadFacts(row);
    }
    rows.push_back(row);
  }
  return rows;
}

std::string FormatAssetRow(const AssetRow& row) {
  char line[512];
  std::string facts;
  // STRING rows never have a file, so they must be exempt here.
  if (row.file.empty() && row.kind != "STRING") {
    facts = "MISSING";
  } else if (!row.readable) {
    facts = "UNREADABLE";
  } else if (row.kind == "BITMAP") {
    snprintf(line, sizeof line, "%dx%d px  %d bpp  %s%s", row.width, row.height, row.bitCount,
             row.compression == 0 ? "uncompressed" : "compressed", row.bottomUp ? ", bottom-up" : ", top-down");
    facts = line;
  } else if (row.kind == "WAVE") {
    snprintf(line, sizeof line, "%.3f s  %d-bit %s PCM%s  %d Hz  %s  header %d bytes", row.seconds,
             row.bitCount, row.bitCount == 8 ? "unsigned" : "signed", row.formatTag == 1 ? "" : "?",
             row.sampleRate, row.channels == 1 ? "mono" : "stereo", row.headerBytes);
    facts = line;
  } else if (row.kind == "CURSOR") {
    snprintf(line, sizeof line, "%dx%d px  %d bpp (%d colours)  hot spot (%d,%d)", row.width, row.height,
             row.bitCount, 1 << row.bitCount, row.hotX, row.hotY);
    facts = line;
  } else if (row.kind == "ICON") {
    for (size_t i = 0; i < row.iconSizes.size(); i++)
      facts += (i ? ", " : "") + std::to_string(row.iconSizes[i]) + "x" + std::to_string(row.iconSizes[i]);
    facts += " px  " + std::to_string(row.bitCount) + " bpp";
  } else if (row.kind == "PAGE") {
    snprintf(line, sizeof line, "%dx%d px  %d bpp  \"T7\"  blank flag %d", row.width, row.height,
             row.bitCount, row.blankFlag);
    facts = line;
  } else if (row.kind == "MIDI") {
    snprintf(line, sizeof line, "%.1f s  format %d  %d tracks", row.seconds, row.midiFormat, row.midiTracks);
    facts = line;
  } else {
    facts = "\"" + row.text + "\"";
  }
  // Only the name and kind pass through the fixed buffer here; facts is joined as a string, so a
  // long text is not cut.
  snprintf(line, sizeof line, "%-16s %-7s ", row.name.c_str(), row.kind.c_str());
  return line + facts;
}
