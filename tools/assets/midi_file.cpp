/*
 * Packs raw track bytes into a chunked MIDI file and unpacks them again without looking inside the
 * events. Decoding is a separate step: a walker turns one track's bytes into events with absolute
 * ticks and stops at the first malformed byte or at End of Track. The duration calculation runs
 * that walker over each track, merges the tempo changes and adds up the time between them. Bounds
 * are checked before bytes are read, so truncated input ends in a false result.
 */
#include "asset_files.h"
#include <algorithm>

namespace {

// Emits the low bytes of v, highest first, and drops the bits above them: 1000 in 2 bytes becomes
// 03 E8.
void PutBE(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; i--) out.push_back(uint8_t(v >> (8 * i)));
}
uint32_t GetBE(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; i++) v = (v << 8) | p[i];
  return v;
}

// A bounded reader over one track's bytes.
struct TrackReader {
  const std::vector<uint8_t>& bytes;
  size_t at = 0;
  bool Byte(uint8_t& b) {
    if (at >= bytes.size()) return false;
    b = bytes[at++];
    return true;
  }
  // Each byte adds seven bits, and a set top bit announces another: 81 48 gives 1 * 128 + 72 =
  // 200. A fourth byte that still announces another fails.
  bool VarLen(uint32_t& v) {
    v = 0;
    for (int i = 0; i < 4; i++) {
      uint8_t b;
      if (!Byte(b)) return false;
      v = (v << 7) | (b & 0x7F);
      if (!(b & 0x80)) return true;
    }
    return false;
  }
  bool Take(uint32_t n, std::vector<uint8_t>& out) {
    // Comparing n with the bytes left, not at + n with the size, cannot overflow however large n
    // is; at never passes the size.
    if (bytes.size() - at < n) return false;
    out.assign(bytes.begin() + at, bytes.begin() + at + n);
    at += n;
    return true;
  }
};

}  // namespace

bool WriteMidi(const std::string& path, const MidiFileData& midi) {
  std::vector<uint8_t> out = {'M', 'T', 'h', 'd'};
  PutBE(out, 6, 4);
  PutBE(out, uint32_t(midi.format), 2);
  PutBE(out, uint32_t(midi.tracks.size()), 2);
  PutBE(out, uint32_t(midi.division), 2);
  for (const auto& track : midi.tracks) {
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    PutBE(out, uint32_t(track.size()), 4);
    out.insert(out.end(), track.begin(), track.end());
  }
  return SaveBytes(path, out);
}

bool ReadMidi(const std::string& path, MidiFileData& midi) {
  std::vector<uint8_t> bytes;
  if (!LoadBytes(path, bytes) || bytes.size() < 14) return false;
  if (std::string(bytes.begin(), bytes.begin() + 4) != "MThd" || GetBE(&bytes[4], 4) != 6) return false;
  midi.format = int(GetBE(&bytes[8], 2));
  uint32_t count = GetBE(&bytes[10], 2);
  // The cast restores the sign of a division that WriteMidi stored as two bytes of two's
  // complement.
  midi.division = int(int16_t(GetBE(&bytes[12], 2)));
  midi.tracks.clear();
  size_t at = 14;
  // Track chunks must follow each other directly. On failure midi keeps the tracks read so far,
  // and bytes after the last counted track are ignored.
  for (uint32_t i = 0; i < count; i++) {
    if (at + 8 > bytes.size() || std::string(bytes.begin() + at, bytes.begin() + at + 4) != "MTrk")
      return false;
    uint32_t length = GetBE(&bytes[at + 4], 4);
    if (at + 8 + length > bytes.size()) return false;
    midi.tracks.emplace_back(bytes.begin() + at + 8, bytes.begin() + at + 8 + length);
    at += 8 + length;
  }
  return true;
}

// True means End of Track was reached, and later bytes are not examined. On false, events still
// holds those decoded before the stop, and errorOffset, which is set only then, is where reading
// stopped, possibly just past the bad byte.
bool MidiWalk(const std::vector<uint8_t>& track, std::vector<MidiEvent>& events,
              bool& endsWithEndOfTrack, size_t& errorOffset) {
  TrackReader in{track};
  events.clear();
  endsWithEndOfTrack = false;
  uint32_t tick = 0;
  uint8_t running = 0;
  while (in.at < track.size()) {
    MidiEvent e;
    uint32_t delta;
    uint8_t b;
    if (!in.VarLen(delta) || !in.Byte(b)) break;
    tick += delta;
    e.tick = tick;
    if (b == 0xFF) {
      uint32_t length;
      e.status = 0xFF;
      if (!in.Byte(e.metaType) || !in.VarLen(length) || !in.Take(length, e.data)) break;
      events.push_back(e);
      if (e.metaType == 0x2F) {
        endsWithEndOfTrack = true;
        return true;
      }
    } else if (b == 0xF0 || b == 0xF7) {
      uint32_t length;
      e.status = b;
      if (!in.VarLen(length) || !in.Take(length, e.data)) break;
      events.push_back(e);
    } else if (b >= 0xF1) {
      break;
    } else {
      // A byte without the top bit is already data and reuses the last channel status: after 90 3C
      // 40, the bytes 00 3E 40 are a delta of 0 and another 90 event.
      if (b & 0x80) {
        running = b;
        if (!in.Byte(b)) break;
      }
      if (!running || (b & 0x80)) break;
      e.status = running;
      e.data.push_back(b);
      // Program change (C0) and channel pressure (D0) carry one data byte; the other channel
      // messages carry two.
      if ((running & 0xF0) != 0xC0 && (running & 0xF0) != 0xD0) {
        if (!in.Byte(b) || (b & 0x80)) break;
        e.data.push_back(b);
      }
      events.push_back(e);
    }
  }
  errorOffset = in.at;
  return false;
}

double MidiSeconds(const MidiFileData& midi) {
  if (midi.division <= 0) return 0;
  // Tempo changes from every track, then the latest End of Track.
  std::vector<std::pair<uint32_t, uint32_t>> tempos;
  uint32_t lastTick = 0;
  for (const auto& track : midi.tracks) {
    std::vector<MidiEvent> events;
    bool ended;
    size_t errorOffset;
    // The result is ignored on purpose of the sum: a damaged track still counts with the events
    // before the damage.
    MidiWalk(track, events, ended, errorOffset);
    for (const MidiEvent& e : events) {
      if (e.status == 0xFF && e.metaType == 0x51 && e.data.size() == 3)
        tempos.push_back({e.tick, GetBE(e.data.data(), 3)});
      if (e.tick > lastTick) lastTick = e.tick;
    }
  }
  // Stability keeps changes on the same tick in track order, so the last one wins and the earlier
  // ones span zero ticks.
  std::stable_sort(tempos.begin(), tempos.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  double seconds = 0;
  // Until the first change, MIDI's default of 500,000 microseconds per quarter note applies. With
  // a division of 480, 960 ticks then last 960 * 500000 / 1e6 / 480 = 1 second.
  uint32_t tick = 0, tempo = 500000;
  for (const auto& change : tempos) {
    if (change.first > lastTick) break;
    seconds += double(change.first - tick) * tempo / 1e6 / midi.division;
    tick = change.first;
    tempo = change.second;
  }
  return seconds + double(lastTick - tick) * tempo / 1e6 / midi.division;
}
