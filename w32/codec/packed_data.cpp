#include "codec/packed_data.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <memory>

namespace {
const int PROB_BITS = 12;
const int ADAPT_SHIFT = 4;
const uint16_t EVEN = 1 << (PROB_BITS - 1);
const uint32_t TOP = 1u << 24;
const int DITHER = 4;  // the period of the ordered dither of the pictures

class Encoder {
 public:
  explicit Encoder(std::vector<uint8_t>* out) : out_(out) {}
  int bit(uint16_t& p, int b) {
    uint32_t bound = (range_ >> PROB_BITS) * p;
    if (b) {
      low_ += bound;
      range_ -= bound;
      p -= p >> ADAPT_SHIFT;
    } else {
      range_ = bound;
      p += ((1 << PROB_BITS) - p) >> ADAPT_SHIFT;
    }
    while (range_ < TOP) {
      range_ <<= 8;
      shift();
    }
    return b;
  }
  void finish() {
    for (int i = 0; i < 5; ++i) shift();
  }

 private:
  // Bytes wait while they may still take a carry.
  void shift() {
    if ((uint32_t)low_ < 0xFF000000u || (low_ >> 32) != 0) {
      uint8_t carry = (uint8_t)(low_ >> 32);
      uint8_t byte = cache_;
      do {
        out_->push_back((uint8_t)(byte + carry));
        byte = 0xFF;
      } while (--pending_ != 0);
      cache_ = (uint8_t)(low_ >> 24);
    }
    ++pending_;
    low_ = (low_ & 0x00FFFFFF) << 8;
  }
  std::vector<uint8_t>* out_;
  uint64_t low_ = 0;
  uint32_t range_ = 0xFFFFFFFF;
  uint8_t cache_ = 0;
  uint64_t pending_ = 1;
};

class Decoder {
 public:
  Decoder(const uint8_t* data, size_t size) : next_(data), end_(data + size) {
    for (int i = 0; i < 5; ++i) code_ = (code_ << 8) | byte();
  }
  int bit(uint16_t& p, int) {
    uint32_t bound = (range_ >> PROB_BITS) * p;
    int b;
    if (code_ < bound) {
      range_ = bound;
      p += ((1 << PROB_BITS) - p) >> ADAPT_SHIFT;
      b = 0;
    } else {
      code_ -= bound;
      range_ -= bound;
      p -= p >> ADAPT_SHIFT;
      b = 1;
    }
    while (range_ < TOP) {
      range_ <<= 8;
      code_ = (code_ << 8) | byte();
    }
    return b;
  }
  // A whole stream holds every byte the decoder reads.
  bool ok() const { return overrun_ == 0; }

 private:
  uint8_t byte() {
    if (next_ < end_) return *next_++;
    ++overrun_;
    return 0;
  }
  const uint8_t* next_;
  const uint8_t* end_;
  uint32_t code_ = 0;
  uint32_t range_ = 0xFFFFFFFF;
  int overrun_ = 0;
};

uint32_t read_le(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// The models of every kind of data, and the coder they drive. In an Encoder each value passed
// in is coded and given back; in a Decoder the value passed in is ignored and the decoded one
// given back, so that one function describes both directions.
template <class Coder>
class Models {
  enum { KIND_BYTES = 0, KIND_BITMAP = 1, KIND_WAVE = 2 };
  static const size_t BITMAP_HEADER = 40;
  struct Layout {
    int kind = KIND_BYTES;
    size_t start = 0;  // of the pixels or the samples
    size_t count = 0;  // samples
    int width = 0, height = 0, entries = 0, order = 0;
  };

 public:
  explicit Models(Coder& coder) : c_(coder) {}

  int tree(uint16_t* probs, int bits, int value) {
    int node = 1;
    for (int i = bits - 1; i >= 0; --i) node = (node << 1) | c_.bit(probs[node], (value >> i) & 1);
    return node - (1 << bits);
  }
  uint32_t plain(int bits, uint32_t value) {
    uint32_t v = 0;
    for (int i = bits - 1; i >= 0; --i) {
      uint16_t p = EVEN;
      v = (v << 1) | (uint32_t)c_.bit(p, (value >> i) & 1);
    }
    return v;
  }

  // Bytes in general: each from the one before it.
  void bytes(uint8_t* data, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      data[i] = (uint8_t)tree(&order1_[256 * last_], 8, data[i]);
      last_ = data[i];
    }
  }

  // A bitmap's colour table, BGRx entries mostly sorted by red, green, blue. An entry that the
  // reference table (the bitmap before, if of the same size) also has is coded as the number of
  // its entries passed over since the last one taken. Any other is coded channel by channel from
  // the entry before; but where there is a reference, its green and blue as their differences
  // from the blend of entry 0 and an anchor colour of the reference that has its red (the edges
  // of a shape in the colour of entry 0).
  void palette(uint8_t* entries, int count, const std::vector<uint32_t>* reference, bool encoding) {
    static const int CHANNELS[4] = {2, 1, 0, 3};
    size_t next = 0;
    uint32_t anchor = 0;
    if (reference && !reference->empty()) {
      size_t chosen = encoding ? best_anchor(entries, count, *reference) : 0;
      chosen = plain(8, (uint32_t)chosen);
      if (chosen >= reference->size()) {
        broken_ = true;
        return;
      }
      anchor = (*reference)[chosen];
    }
    for (int e = 0; e < count; ++e) {
      uint8_t* entry = entries + 4 * e;
      if (reference) {
        size_t skip = 0;
        uint32_t key = read_le(entry, 4);
        while (encoding && next + skip < reference->size() && (*reference)[next + skip] != key) ++skip;
        int shared = c_.bit(shared_[e == 0], encoding && next + skip < reference->size() && skip < 256);
        if (shared) {
          skip = (size_t)tree(skip_.data(), 8, (int)skip);
          if (next + skip >= reference->size()) {
            broken_ = true;
            return;
          }
          key = (*reference)[next + skip];
          next += skip + 1;
          for (int i = 0; i < 4; ++i) entry[i] = (uint8_t)(key >> (8 * i));
          continue;
        }
      }
      const uint8_t* before = e ? entry - 4 : nullptr;
      int same = 1;
      for (int k = 0; k < 4; ++k) {
        int ch = CHANNELS[k];
        int prev = before ? before[ch] : 0;
        int blended = reference && e && k > 0 && k < 3 ? blend(entries, anchor, entry[2], ch) : -1;
        if (blended >= 0) {
          uint32_t folded = fold((int8_t)(uint8_t)(entry[ch] - blended));
          folded = residual(&blend_class_[32 * k], &blend_first_bit_[33 * k], folded);
          entry[ch] = (uint8_t)(blended + unfold(folded));
          same = 0;
          continue;
        }
        int delta = tree(&palette_[256 * (2 * k + same)], 8, (entry[ch] - prev) & 0xFF);
        entry[ch] = (uint8_t)(prev + delta);
        same &= delta == 0;
      }
    }
  }

  // A plane of samples, row by row: most are their left or upper neighbour, or the sample
  // predicted from the reference plane's sample at its place through the table `to_here`
  // (-1: none yet; learnt from the samples met), or else the sample a dither period to the left
  // or above.
  void plane(uint8_t* data, int width, int height, const uint8_t* reference = nullptr, int16_t* to_here = nullptr) {
    int outcome = 0;
    for (int y = 0; y < height; ++y) {
      uint8_t* row = data + (size_t)y * width;
      const uint8_t* above = y ? row - width : nullptr;
      for (int x = 0; x < width; ++x) {
        int a = above ? above[x] : (x ? row[x - 1] : 0);
        int l = x ? row[x - 1] : a;
        int al = above && x ? above[x - 1] : a;
        int ar = above && x + 1 < width ? above[x + 1] : a;
        int ctx = (l == a) | (a == al) << 1 | (l == al) << 2 | (a == ar) << 3 | outcome << 4;
        int v = row[x];
        int r = reference ? reference[(size_t)y * width + x] : 0;
        int p = reference ? to_here[r] : -1;
        int far;
        if (p >= 0 && c_.bit(like_predicted_[(p == l) | (p == a) << 1 | outcome << 2], v == p)) {
          v = p;
          outcome = 3;
        } else if (p != l && c_.bit(like_left_[ctx], v == l)) {
          v = l;
          outcome = 0;
        } else if (a != l && a != p && c_.bit(like_above_[ctx], v == a)) {
          v = a;
          outcome = 1;
        } else if (x >= DITHER && (far = row[x - DITHER]) != l && far != a && far != p &&
                   c_.bit(like_far_left_[(far == al) | (far == ar) << 1 | outcome << 2], v == far)) {
          v = far;
          outcome = 1;
        } else if (y >= DITHER && (far = row[x - DITHER * width]) != l && far != a && far != p &&
                   (x < DITHER || far != row[x - DITHER]) &&
                   c_.bit(like_far_above_[(far == al) | (far == ar) << 1 | outcome << 2], v == far)) {
          v = far;
          outcome = 1;
        } else {
          v = tree(&literal_[256 * l], 8, v);
          outcome = 2;
        }
        if (reference && p < 0) to_here[r] = (int16_t)v;
        row[x] = (uint8_t)v;
      }
    }
  }

  // The bitmap's pixels, each predicted from the pixel of the reference bitmap at its place,
  // through the colour it has: the same colour's entry here, or entry 0 (a colour of its own).
  void bitmap_pixels(uint8_t* data, const Layout& layout) {
    const uint8_t* table = data + BITMAP_HEADER;
    std::vector<uint32_t> keys((size_t)layout.entries);
    for (int e = 0; e < layout.entries; ++e) keys[e] = read_le(table + 4 * e, 4);
    size_t pixels = (size_t)layout.width * layout.height;
    bool referenced = ref_pixels_.size() == pixels && ref_keys_.size() == keys.size();
    int16_t to_here[256];
    std::fill(to_here, to_here + 256, (int16_t)-1);  // reference pixels past its table, too
    if (referenced) {
      std::vector<std::pair<uint32_t, int>> here;
      for (size_t f = 0; f < keys.size(); ++f) here.push_back({keys[f], (int)f});
      std::sort(here.begin(), here.end());
      for (size_t e = 0; e < ref_keys_.size(); ++e) {
        auto found = std::lower_bound(here.begin(), here.end(), std::make_pair(ref_keys_[e], 0));
        to_here[e] = e == 0 ? 0 : found != here.end() && found->first == ref_keys_[e] ? (int16_t)found->second : -1;
      }
    }
    plane(data + layout.start, layout.width, layout.height, referenced ? ref_pixels_.data() : nullptr, to_here);
    ref_keys_ = keys;
    ref_pixels_.assign(data + layout.start, data + layout.start + pixels);
  }

  // PCM samples (8-bit unsigned or 16-bit signed, little-endian, one channel): a fixed
  // polynomial predictor of the order that fits the clip best, its residual as a size class
  // (from the class before) and the bits below the leading one.
  void samples(uint8_t* data, size_t count, int bytes_per_sample, int order) {
    int32_t history[3] = {0, 0, 0};
    int size_class = 0;
    for (size_t i = 0; i < count; ++i) {
      uint8_t* at = data + i * bytes_per_sample;
      int32_t predicted = prediction(history, order);
      uint32_t folded = fold(sample_at(at, bytes_per_sample) - predicted);
      folded = residual(&size_class_[32 * size_class], &first_bit_[33 * size_class], folded);
      put_sample(at, bytes_per_sample, (int32_t)((int64_t)predicted + unfold(folded)));
      history[2] = history[1];
      history[1] = history[0];
      history[0] = sample_at(at, bytes_per_sample);  // as stored: a damaged stream cannot grow it
      size_class = bit_length(folded);
    }
  }

  // A plane of coverage (0..255, smooth edges): most samples are the sample at their place in
  // the reference plane (if any; its row y + shift), or their left or upper neighbour; any other
  // is coded as its difference from the median edge prediction of its left, upper and upper-left
  // neighbours, in the class of the activity around it.
  void coverage(uint8_t* data, int width, int height, const uint8_t* reference = nullptr, int ref_height = 0,
                int shift = 0) {
    int outcome = 0;
    for (int y = 0; y < height; ++y) {
      uint8_t* row = data + (size_t)y * width;
      const uint8_t* above = y ? row - width : nullptr;
      for (int x = 0; x < width; ++x) {
        int a = above ? above[x] : 0;
        int l = x ? row[x - 1] : 0;
        int al = above && x ? above[x - 1] : 0;
        int ar = above && x + 1 < width ? above[x + 1] : 0;
        int ctx = (l == a) | (a == al) << 1 | (l == al) << 2 | (a == ar) << 3 | outcome << 4;
        int v = row[x];
        int ry = y + shift;
        int r = reference && ry >= 0 && ry < ref_height ? reference[(size_t)ry * width + x] : -1;
        if (r >= 0 && c_.bit(cover_reference_[(r == l) | (r == a) << 1 | (outcome == 3) << 2], v == r)) {
          v = r;
          outcome = 3;
        } else if (c_.bit(cover_left_[ctx], v == l)) {
          v = l;
          outcome = 0;
        } else if (a != l && c_.bit(cover_above_[ctx], v == a)) {
          v = a;
          outcome = 1;
        } else {
          int lo = l < a ? l : a, hi = l < a ? a : l;
          int predicted = al >= hi ? lo : al <= lo ? hi : l + a - al;
          int activity = bit_length((uint32_t)(abs(l - al) + abs(a - al) + abs(ar - a)));
          int difference = (int8_t)(uint8_t)(v - predicted);
          uint32_t folded = residual(&coverage_class_[32 * activity], &coverage_first_bit_[33 * activity], fold(difference));
          v = (uint8_t)(predicted + unfold(folded));
          outcome = 2;
        }
        row[x] = (uint8_t)v;
      }
    }
  }

  // Planes of coverage one after the other, each with the earlier plane of its width that
  // matches it best, aligned at the top or the bottom, as its reference (where one matches at
  // least half its samples).
  void planes(uint8_t* block, const std::vector<PlaneSize>& sizes, bool encoding) {
    std::vector<size_t> starts;
    size_t at = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
      const PlaneSize& p = sizes[i];
      uint8_t* data = block + at;
      starts.push_back(at);
      at += (size_t)p.width * p.height;
      Reference best;
      if (encoding) best = best_reference(block, starts, sizes, i);
      if (!c_.bit(has_reference_[0], best.plane >= 0)) {
        coverage(data, p.width, p.height);
        continue;
      }
      best.plane = (int)plain(16, (uint32_t)best.plane);
      best.bottom = c_.bit(aligned_[0], best.bottom);
      if ((size_t)best.plane >= i || sizes[best.plane].width != p.width) {
        broken_ = true;
        return;
      }
      int ref_height = sizes[best.plane].height;
      coverage(data, p.width, p.height, block + starts[best.plane], ref_height, best.bottom ? ref_height - p.height : 0);
    }
  }

  // One file: its kind first, then its parts in the models of their kinds.
  void file(uint8_t* data, size_t size, bool encoding) {
    Layout layout = encoding ? layout_of(data, size) : Layout{};
    layout.kind = tree(kind_.data(), 2, layout.kind);
    if (layout.kind == KIND_BITMAP) {
      bytes(data, BITMAP_HEADER < size ? BITMAP_HEADER : size);
      layout = bitmap_layout(data, size);
      if (!layout.kind) {
        broken_ = true;
        return;
      }
      size_t pixels = (size_t)layout.width * layout.height;
      bool same_size = ref_pixels_.size() == pixels && ref_keys_.size() == (size_t)layout.entries;
      std::vector<uint32_t> sorted = ref_keys_;
      std::sort(sorted.begin(), sorted.end());
      palette(data + BITMAP_HEADER, layout.entries, same_size ? &sorted : nullptr, encoding);
      if (broken_) return;
      bitmap_pixels(data, layout);
    } else if (layout.kind == KIND_WAVE) {
      layout.start = plain(32, layout.start);
      layout.count = plain(32, layout.count);
      layout.width = 1 + tree(width_.data(), 1, layout.width - 1);
      layout.order = tree(order_.data(), 2, layout.order);
      if (layout.start > size || layout.count > (size - layout.start) / layout.width) {
        broken_ = true;
        return;
      }
      size_t end = layout.start + layout.count * layout.width;
      bytes(data, layout.start);
      samples(data + layout.start, layout.count, layout.width, layout.order);
      bytes(data + end, size - end);
    } else {
      bytes(data, size);
    }
  }

  // A file both sides have, taken as the reference of the next bitmap without being coded.
  void remember(const std::vector<uint8_t>& file) {
    Layout layout = bitmap_layout(file.data(), file.size());
    if (!layout.kind) return;
    const uint8_t* table = file.data() + BITMAP_HEADER;
    ref_keys_.assign((size_t)layout.entries, 0);
    for (int e = 0; e < layout.entries; ++e) ref_keys_[e] = read_le(table + 4 * e, 4);
    ref_pixels_.assign(file.data() + layout.start, file.data() + file.size());
  }

  bool broken() const { return broken_; }

 private:
  // An uncompressed 8-bit bitmap whose size is exactly its parts' (else kind 0).
  static Layout bitmap_layout(const uint8_t* d, size_t size) {
    Layout out;
    if (size < BITMAP_HEADER || read_le(d, 4) != BITMAP_HEADER || read_le(d + 14, 2) != 8 || read_le(d + 16, 4) != 0)
      return out;
    int32_t w = (int32_t)read_le(d + 4, 4), h = (int32_t)read_le(d + 8, 4);
    uint32_t used = read_le(d + 32, 4);
    if (w <= 0 || w > 0x4000 || h == 0 || h > 0x4000 || h < -0x4000 || used > 256) return out;
    int rows = h < 0 ? -h : h;
    out.width = (w + 3) & ~3;
    out.height = rows;
    out.entries = used ? (int)used : 256;
    out.start = BITMAP_HEADER + 4 * (size_t)out.entries;
    if (out.start + (size_t)out.width * rows != size) return out;
    out.kind = KIND_BITMAP;
    return out;
  }

  // A RIFF WAVE of one channel of 8- or 16-bit PCM (else kind 0): where its samples lie.
  static Layout wave_layout(const uint8_t* d, size_t size) {
    Layout out;
    if (size < 12 || memcmp(d, "RIFF", 4) != 0 || memcmp(d + 8, "WAVE", 4) != 0) return out;
    int sample_bytes = 0;
    for (size_t at = 12; at + 8 <= size;) {
      uint32_t length = read_le(d + at + 4, 4);
      if (length > size - at - 8) return out;
      if (memcmp(d + at, "fmt ", 4) == 0 && length >= 16) {
        int bits = (int)read_le(d + at + 22, 2);
        if (read_le(d + at + 8, 2) != 1 || read_le(d + at + 10, 2) != 1 || (bits != 8 && bits != 16)) return out;
        sample_bytes = bits / 8;
      } else if (memcmp(d + at, "data", 4) == 0 && sample_bytes) {
        out.kind = KIND_WAVE;
        out.start = at + 8;
        out.width = sample_bytes;
        out.count = length / sample_bytes;
        return out;
      }
      at += 8 + length + (length & 1);
    }
    return out;
  }

  Layout layout_of(const uint8_t* d, size_t size) {
    Layout out = bitmap_layout(d, size);
    if (out.kind) return out;
    out = wave_layout(d, size);
    if (out.kind) out.order = best_order(d + out.start, out.count, out.width);
    return out;
  }

  static int32_t prediction(const int32_t* h, int order) {
    switch (order) {
      case 1: return h[0];
      case 2: return 2 * h[0] - h[1];
      case 3: return 3 * h[0] - 3 * h[1] + h[2];
      default: return 0;
    }
  }
  // Channel ch of the colour on the line from the anchor to entry 0 that has the red given;
  // -1 where their reds are too close to tell.
  static int blend(const uint8_t* entries, uint32_t anchor, int red, int ch) {
    int anchor_red = (anchor >> 16) & 0xFF, anchor_value = (anchor >> (8 * ch)) & 0xFF;
    int span = entries[2] - anchor_red;
    if (span > -8 && span < 8) return -1;
    int value = anchor_value + ((red - anchor_red) * (entries[ch] - anchor_value) + span / 2) / span;
    return value < 0 ? 0 : value > 255 ? 255 : value;
  }
  // The anchor whose blends fit the entries best.
  static size_t best_anchor(const uint8_t* entries, int count, const std::vector<uint32_t>& reference) {
    size_t best = 0;
    long best_cost = -1;
    for (size_t a = 0; a < reference.size() && a < 256; ++a) {
      long cost = 0;
      for (int e = 1; e < count; ++e) {
        const uint8_t* entry = entries + 4 * e;
        if (std::binary_search(reference.begin(), reference.end(), read_le(entry, 4))) continue;
        for (int ch = 0; ch < 2; ++ch) {
          int blended = blend(entries, reference[a], entry[2], ch);
          cost += blended < 0 ? 8 : bit_length(fold((int8_t)(uint8_t)(entry[ch] - blended)));
        }
      }
      if (best_cost < 0 || cost < best_cost) {
        best = a;
        best_cost = cost;
      }
    }
    return best;
  }
  struct Reference {
    int plane = -1;
    int bottom = 0;
  };
  static Reference best_reference(const uint8_t* block, const std::vector<size_t>& starts,
                                  const std::vector<PlaneSize>& sizes, size_t i) {
    Reference best;
    const PlaneSize& p = sizes[i];
    const uint8_t* data = block + starts[i];
    long best_matches = (long)p.width * p.height / 2;
    for (size_t j = 0; j < i; ++j) {
      if (sizes[j].width != p.width || !p.width) continue;
      for (int bottom = 0; bottom < 2; ++bottom) {
        int shift = bottom ? sizes[j].height - p.height : 0;
        long matches = 0;
        for (int y = 0; y < p.height; ++y) {
          int ry = y + shift;
          if (ry < 0 || ry >= sizes[j].height) continue;
          const uint8_t* row = data + (size_t)y * p.width;
          const uint8_t* ref = block + starts[j] + (size_t)ry * p.width;
          for (int x = 0; x < p.width; ++x) matches += row[x] == ref[x];
        }
        if (matches > best_matches) {
          best_matches = matches;
          best.plane = (int)j;
          best.bottom = bottom;
        }
      }
    }
    return best;
  }
  static int bit_length(uint32_t v) {
    int bits = 0;
    while (bits < 32 && (v >> bits) != 0) ++bits;
    return bits;
  }
  // A folded residual as its size class (from the class tables given) and the bits below its
  // leading one, the first of them modelled.
  uint32_t residual(uint16_t* classes, uint16_t* first_bits, uint32_t folded) {
    int bits = tree(classes, 5, bit_length(folded));
    uint32_t v = 0;
    if (bits > 0) {
      v = 1;
      if (bits > 1) v = (v << 1) | (uint32_t)c_.bit(first_bits[bits], (folded >> (bits - 2)) & 1);
      if (bits > 2) v = (v << (bits - 2)) | plain(bits - 2, folded);
    }
    return v;
  }
  static uint32_t fold(int32_t r) { return r >= 0 ? (uint32_t)r << 1 : ((uint32_t)(-(int64_t)r) << 1) - 1; }
  static int32_t unfold(uint32_t v) { return (v & 1) ? -(int32_t)((v + 1) >> 1) : (int32_t)(v >> 1); }
  static int32_t sample_at(const uint8_t* at, int width) {
    return width == 1 ? at[0] - 128 : (int16_t)(at[0] | at[1] << 8);
  }
  static void put_sample(uint8_t* at, int width, int32_t s) {
    if (width == 1) {
      at[0] = (uint8_t)(s + 128);
    } else {
      at[0] = (uint8_t)s;
      at[1] = (uint8_t)(s >> 8);
    }
  }
  // The order whose residuals are smallest in sum.
  static int best_order(const uint8_t* data, size_t count, int width) {
    int best = 0;
    uint64_t best_sum = 0;
    for (int order = 0; order < 4; ++order) {
      int32_t h[3] = {0, 0, 0};
      uint64_t sum = 0;
      for (size_t i = 0; i < count; ++i) {
        int32_t s = sample_at(data + i * width, width);
        sum += fold(s - prediction(h, order));
        h[2] = h[1];
        h[1] = h[0];
        h[0] = s;
      }
      if (order == 0 || sum < best_sum) {
        best = order;
        best_sum = sum;
      }
    }
    return best;
  }

  Coder& c_;
  bool broken_ = false;
  int last_ = 0;
  static std::vector<uint16_t> probs(size_t n) { return std::vector<uint16_t>(n, EVEN); }
  std::vector<uint16_t> kind_ = probs(4), width_ = probs(2), order_ = probs(4);
  std::vector<uint16_t> order1_ = probs(256 * 256), palette_ = probs(8 * 256), literal_ = probs(256 * 256);
  std::vector<uint16_t> like_left_ = probs(64), like_above_ = probs(64), like_predicted_ = probs(16), like_far_left_ = probs(16), like_far_above_ = probs(16);
  std::vector<uint16_t> shared_ = probs(2), skip_ = probs(256);
  std::vector<uint16_t> blend_class_ = probs(3 * 32), blend_first_bit_ = probs(3 * 33);
  std::vector<uint32_t> ref_keys_;  // the colour table and pixels of the bitmap before
  std::vector<uint8_t> ref_pixels_;
  std::vector<uint16_t> size_class_ = probs(33 * 32), first_bit_ = probs(33 * 33);
  std::vector<uint16_t> cover_left_ = probs(64), cover_above_ = probs(64), cover_reference_ = probs(8);
  std::vector<uint16_t> has_reference_ = probs(2), aligned_ = probs(2);
  std::vector<uint16_t> coverage_class_ = probs(33 * 32), coverage_first_bit_ = probs(33 * 33);
};

}  // namespace

std::vector<uint8_t> pack_files(const std::vector<std::vector<uint8_t>>& files, const std::vector<uint8_t>& reference) {
  std::vector<uint8_t> out;
  Encoder coder(&out);
  std::unique_ptr<Models<Encoder>> models(new Models<Encoder>(coder));
  models->remember(reference);
  for (const std::vector<uint8_t>& f : files) {
    std::vector<uint8_t> copy = f;
    models->file(copy.data(), copy.size(), true);
  }
  coder.finish();
  return out;
}

bool unpack_files(const uint8_t* packed, size_t size, const std::vector<size_t>& sizes,
                  std::vector<std::vector<uint8_t>>* files, const std::vector<uint8_t>& reference) {
  Decoder coder(packed, size);
  std::unique_ptr<Models<Decoder>> models(new Models<Decoder>(coder));
  models->remember(reference);
  files->clear();
  for (size_t n : sizes) {
    files->emplace_back(n);
    models->file(files->back().data(), n, false);
    if (models->broken()) break;
  }
  bool ok = !models->broken() && coder.ok();
  return ok;
}

std::vector<uint8_t> pack_planes(const std::vector<uint8_t>& block, const std::vector<PlaneSize>& planes) {
  std::vector<uint8_t> out;
  Encoder coder(&out);
  std::unique_ptr<Models<Encoder>> models(new Models<Encoder>(coder));
  std::vector<uint8_t> copy = block;
  models->planes(copy.data(), planes, true);
  coder.finish();
  return out;
}

bool unpack_planes(const uint8_t* packed, size_t size, const std::vector<PlaneSize>& planes,
                   std::vector<uint8_t>* block) {
  size_t total = 0;
  for (const PlaneSize& p : planes) total += (size_t)p.width * p.height;
  block->assign(total, 0);
  Decoder coder(packed, size);
  std::unique_ptr<Models<Decoder>> models(new Models<Decoder>(coder));
  models->planes(block->data(), planes, false);
  return !models->broken() && coder.ok();
}
