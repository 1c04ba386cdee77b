// The calling thread's last error, and its translation from errno.
#pragma once

#include <windows.h>

// Sets the last error from errno and returns it.
DWORD w32_set_error_from_errno(int err);
