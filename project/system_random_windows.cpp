#include <windows.h>

#include <climits>

#include "project/system_random.h"

// RtlGenRandom, exported by advapi32 under this name: the system's random
// source in a DLL every Windows has (bcrypt.dll is not on the programs'
// list of DLLs).
extern "C" BOOLEAN NTAPI SystemFunction036(PVOID buffer, ULONG size);

namespace zm {

bool SystemRandomBytes(void* buffer, size_t size) {
  return size <= ULONG_MAX && SystemFunction036(buffer, static_cast<ULONG>(size)) != FALSE;
}

}  // namespace zm
