// What `xdg-user-dir DOCUMENTS` prints, without its line end; empty when it cannot run (the
// browser has no such program).
#pragma once

#include <string>

std::string xdg_documents_dir();
