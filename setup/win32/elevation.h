// Starting the program again with administrator rights, for work that the rights of this
// process do not allow; the chain of such starts ends after one.
#pragma once

inline constexpr int EXIT_ELEVATION_REQUESTED = 1; // the work was handed to an elevated copy

// False for a process that already runs elevated, or that was itself started by a request for
// elevation which gave it no higher rights; so the chain of elevated starts ends after one.
bool may_request_elevation();

// Starts program with the verb "runas" and parameters, unless may_request_elevation says no;
// true when it asked. Whether the start succeeded, or the user agreed, is not looked at.
bool request_elevated_start(const char* program, const char* parameters);
