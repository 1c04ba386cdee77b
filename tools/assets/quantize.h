// Turns a drawn RGB picture into an 8-bit palette image: every colour kept when there are at
// most 256, otherwise a median-cut palette. Forced colours are always in the palette, and a
// pixel of a forced colour keeps it exactly.
#pragma once
#include <vector>

#include "asset_files.h"

IndexedImage QuantizeTo8Bit(int width, int height, const std::vector<Rgb>& rgb,
                            const std::vector<Rgb>& forced = {});
// The picture in the given palette (at most 256 colours, kept in their order), each pixel its
// exact entry where there is one, else dithered to the nearest.
IndexedImage QuantizeToPalette(int width, int height, const std::vector<Rgb>& rgb, const std::vector<Rgb>& palette);
