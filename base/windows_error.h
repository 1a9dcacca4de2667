#pragma once
// Windows only: a Windows error code (GetLastError) in words for the user,
// ours for the errors a file operation meets, the system's for the rest.

#include <string>

namespace zm {

std::string DescribeWindowsError(unsigned long error);

}  // namespace zm
