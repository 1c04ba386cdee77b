// Cleaning a 660x460 line drawing held as an ink mask (1 ink, 0 paper, top row first):
// shared by the page generator and the page tool.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "asset_files.h"

// Labels the components of pixels equal to value (4- or 8-neighbour); calls visit with each
// component's pixel list.
void Components(const std::vector<uint8_t>& ink, uint8_t value, bool eight,
                const std::function<void(const std::vector<int>&)>& visit);

// Every ink pixel becomes part of a 2x2 block of ink.
void Thicken(std::vector<uint8_t>& ink);
