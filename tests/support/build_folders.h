// The build's folders that the tests read, named by ctest in the environment of every test.
#pragma once

#include <string>

// $TINTAMO_ASSETS: the generated artwork and sounds. Throws, failing the test, when it is unset.
std::string AssetDir();
// $TINTAMO_PLAY: the six fresh pages, the song and the settings file. Throws when it is unset.
std::string PlayDir();
