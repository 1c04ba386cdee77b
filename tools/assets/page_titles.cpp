/*
 * Supplies the titles as one constant table, whose order fixes the index by which each is reached.
 */
#include "page_titles.h"

// Change the count in the header together with this list: too many strings do not compile, while
// too few leave null pointers at the end. The header's extern declaration also gives this const
// array external linkage.
const char* const PageTitles[PAGE_TITLE_COUNT] = {
    "Toy Shop",        "Rocking Horse",  "Train Set",      "Building Blocks", "Spinning Top",
    "Kite Day",        "Jack-in-the-Box", "Toy Robot",     "Sailboat",        "Puppet Show",
    "Race Car",        "Computer Game",  "Tea Party",      "Doll's House",    "Teddy Picnic",
    "Ball Pit",        "Xylophone",      "Farm Set",       "Space Rocket",    "Fire Engine",
    "Toy Castle",      "Music Box",      "Marbles",        "Bouncy Ball",     "Paint Set",
    "Dinosaurs",       "Play Kitchen",   "Pirate Ship",    "Dress-Up Box",    "Hobby Horse",
    "Pull-Along Duck", "Drum Kit",       "Yo-Yo",          "Toy Garage",      "Jigsaw Puzzle",
    "Skipping Rope",   "Sandcastle",     "Hula Hoop",      "Stuffed Animals", "Magic Show",
    "Toy Soldiers",    "Wind-Up Mouse",  "Snow Globe",     "Balloons",        "Toy Box",
    "Tricycle",        "Scooter",        "Paper Planes",   "Roller Skates",   "Stacking Rings",
    "Toy Train Station"};
