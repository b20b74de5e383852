// The entry point of the Windows DLL, built into the DLL alone. The library keeps no per-thread
// state that needs setting up, so the loader is spared a call into it for every thread the host
// starts and ends.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
  if (reason == DLL_PROCESS_ATTACH) ::DisableThreadLibraryCalls(instance);
  return TRUE;
}
