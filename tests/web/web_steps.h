// The steps the browser tests and their native reference take on the coloring screen: a click
// (window pixels) in the top left pane of the first page's window, filled with the starting colour.
#pragma once

const int kWebFillX = 620;
const int kWebFillY = 150;
const int kWebFillColor = 29;
