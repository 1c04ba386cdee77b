// Closing the gaps in a drawing's outlines, part of the import's cleaning.
#pragma once
#include <cstdint>
#include <vector>

const int SMALLEST_AREA = 30;  // pixels; smaller areas are filled with ink (a 6-pixel bubble stays)

// Each line end of the page-sized ink mask (1 ink, 0 paper) with other ink close by, ink that is
// not its own line, is joined to it when that closes an area (one of SMALLEST_AREA pixels or
// more, under 4-neighbour filling); ends that close nothing (a sun's ray, a tail) stay as drawn.
void CloseGaps(std::vector<uint8_t>& ink);
