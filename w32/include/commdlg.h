// Common dialogs: the print dialog.
#pragma once

#include <windows.h>
