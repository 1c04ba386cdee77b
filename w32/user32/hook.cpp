// SetWindowsHookExA for the message filter: the hooks of the thread that sets them, which the
// dialog manager's modal loop asks before it handles each message.
#include "user32/hook.h"

#include <algorithm>
#include <vector>

namespace {
struct Hook {
  HOOKPROC proc;
};

// The chain, the last one set first.
std::vector<Hook*> g_filters;

// The hook after hhk in the chain, or NULL (also for one that is not set).
Hook* next_after(HHOOK hhk) {
  auto it = std::find(g_filters.begin(), g_filters.end(), (Hook*)hhk);
  if (it == g_filters.end() || ++it == g_filters.end()) return NULL;
  return *it;
}
}  // namespace

HHOOK WINAPI SetWindowsHookExA(int idHook, HOOKPROC lpfn, HINSTANCE /*hmod*/, DWORD dwThreadId) {
  if (idHook != WH_MSGFILTER || !lpfn || dwThreadId != GetCurrentThreadId()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return NULL;
  }
  Hook* hook = new Hook{lpfn};
  g_filters.insert(g_filters.begin(), hook);
  return (HHOOK)hook;
}

BOOL WINAPI UnhookWindowsHookEx(HHOOK hhk) {
  auto it = std::find(g_filters.begin(), g_filters.end(), (Hook*)hhk);
  if (it == g_filters.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  delete *it;
  g_filters.erase(it);
  return TRUE;
}

LRESULT WINAPI CallNextHookEx(HHOOK hhk, int nCode, WPARAM wParam, LPARAM lParam) {
  Hook* next = next_after(hhk);
  return next ? next->proc(nCode, wParam, lParam) : 0;
}

BOOL call_msg_filter(MSG* msg, int code) {
  if (g_filters.empty()) return FALSE;
  return g_filters.front()->proc(code, 0, (LPARAM)msg) != 0;
}
