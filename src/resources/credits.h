// The six credit lines of the About dialog, top to bottom (plain ASCII).
#pragma once

const char* const CreditLines[6] = {
    "Made by the Tintamo team",
    "Pictures and pages drawn for little hands",
    "Sounds and music made for little ears",
    "Lettering in Andika, a face for new readers",
    "Free to colour, print and share",
    "Have fun colouring!",
};
