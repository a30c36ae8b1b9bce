// The two writers of the uninstall entry's values, and its removal.
#pragma once

#include <windows.h>

#include <cstdint>

// The key is opened or created for each value and closed again, in the 32-bit view of the
// registry in both builds. True when the key could be opened or created; whether the value
// itself could be set is not looked at.
bool write_registry_dword(HKEY root, const char* key_path, const char* value_name,
                          std::uint32_t value);
// REG_SZ with its terminating zero byte.
bool write_registry_string(HKEY root, const char* key_path, const char* value_name,
                           const char* text);

// Deletes the key (it has no subkeys) from the 32-bit view and returns the system's answer:
// ERROR_ACCESS_DENIED without the rights. The release program is a 32-bit process and works there
// by itself; only the 64-bit build names the view.
LSTATUS delete_registry_key(HKEY root, const char* key_path);
