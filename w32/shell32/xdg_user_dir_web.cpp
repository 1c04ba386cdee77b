/*
 * Names no documents folder, so SHGetFolderPathA falls back to Documents under HOME.
 */
#include "shell32/xdg_user_dir.h"

std::string xdg_documents_dir() { return ""; }
