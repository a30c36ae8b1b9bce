// The rights of the setup's process: starting the program again with administrator rights, for
// work that the rights of this process do not allow, where the chain of such starts ends after
// one; and no redirection of its writes into the user's VirtualStore.
#pragma once

#include "setup/text_buffer.h"

inline constexpr int EXIT_ELEVATION_REQUESTED = 1; // the work was handed to an elevated copy

// False for a process that already runs elevated, or that was itself started by a request for
// elevation which gave it no higher rights; so the chain of elevated starts ends after one.
bool may_request_elevation();

// Starts program (argument 0) with the verb "runas" and parameters, unless may_request_elevation
// says no; true when it asked. Where the ANSI code page cannot name the program's folder, the start
// names the program's UTF-16 path instead. Whether the start succeeded, or the user agreed, is not
// looked at.
bool request_elevated_start(const PathBuffer& program, const char* parameters);

// Windows gives a 32-bit program without a manifest, run without administrator rights, the
// user's VirtualStore in place of the programs folder and HKEY_LOCAL_MACHINE\Software: folders
// made there would stay behind for good, and a write that seems to succeed hides the missing
// rights. The setup and the uninstallation switch that off for this process before their first
// write; where Windows refuses, nothing changes.
void switch_off_virtualization();
