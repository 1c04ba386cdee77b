// The list of every resource named in tintamo.rc and every working-folder file, with the facts
// read from each file: what the asset table prints and the asset tests check.
#pragma once
#include <string>
#include <vector>

struct AssetRow {
  std::string name;   // resource name, resource id, string id or file name
  std::string kind;   // BITMAP, WAVE, CURSOR, ICON, STRING, PAGE, MIDI
  std::string file;   // path found, empty when missing
  bool readable = false;
  int width = 0;
  int height = 0;
  int bitCount = 0;
  int compression = -1;
  bool bottomUp = false;
  int hotX = -1, hotY = -1;
  std::vector<int> iconSizes;
  int sampleRate = 0, channels = 0, formatTag = 0, headerBytes = 0;
  double seconds = 0;
  int blankFlag = -1;
  int midiFormat = -1, midiTracks = 0;
  std::string text;   // STRING rows
};

struct RcEntry {
  std::string name;
  std::string type;   // BITMAP, WAVE, CURSOR, ICON, STRING
  std::string value;  // file name, or the text of a string
};

// Parses the subset of rc syntax tintamo.rc is written in; false on a line it cannot read.
bool ParseRc(const std::string& path, std::vector<RcEntry>& entries, std::string& error);

extern const char* const WorkingFolderFiles[7];

// Rows for every rc entry (files looked up in searchDirs, first match) and the working files.
std::vector<AssetRow> ListAssets(const std::vector<RcEntry>& entries,
                                 const std::vector<std::string>& searchDirs,
                                 const std::string& playDir);

std::string FormatAssetRow(const AssetRow& row);
