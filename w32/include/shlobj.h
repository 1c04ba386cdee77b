// Shell folders: the user's documents folder.
#pragma once

#include <windows.h>

// Finds the path of a shell folder and reports success or failure as an HRESULT.
typedef LONG HRESULT;
#define S_OK ((HRESULT)0)
#define E_FAIL ((HRESULT)0x80004005L)
#define E_INVALIDARG ((HRESULT)0x80070057L)
#define SUCCEEDED(hr) ((HRESULT)(hr) >= 0)

#define CSIDL_PERSONAL 0x0005
#define SHGFP_TYPE_CURRENT 0

// No length is passed, so pszPath must have room for MAX_PATH characters.
HRESULT WINAPI SHGetFolderPathA(HWND hwnd, int csidl, HANDLE hToken, DWORD dwFlags, LPSTR pszPath);
