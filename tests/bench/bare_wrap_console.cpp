// The bare loop of the wrap timing: a console program that creates the
// control named by its argument (a class id) and walks its type information
// the least way, as the load benchmark's bare walk does, and writes nothing.
#include <windows.h>

#include "bench/bare_walk.h"

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 2;
  if (FAILED(OleInitialize(nullptr))) return 1;
  CLSID clsid;
  int touched = -1;
  if (SUCCEEDED(CLSIDFromString(argv[1], &clsid))) touched = ocx::BareWalk(clsid);
  OleUninitialize();
  return touched > 0 ? 0 : 1;
}
