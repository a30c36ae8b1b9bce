// The uninstall entry's value writers, against the registry of the throwaway prefix and as
// advapi32 receives their calls.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "setup/win32/registry.h"
#include "tests/common/import_hook.h"

namespace {

// The writers are always given HKEY_LOCAL_MACHINE and this subpath; its parent exists only for
// these tests, so both can be removed afterwards.
constexpr char TEST_KEY[] = "SOFTWARE\\QuandorTest\\Writers";

// The child key goes first, since RegDeleteKeyExA does not remove a key that still has subkeys.
// Failures such as an absent key are ignored, so the same call works before and after a test.
void delete_test_key(REGSAM view) {
    RegDeleteKeyExA(HKEY_LOCAL_MACHINE, TEST_KEY, view, 0);
    RegDeleteKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\QuandorTest", view, 0);
}

// found stays false when either the key or the value is missing. bytes holds the raw data,
// including a string's terminator.
struct StoredValue {
    bool found = false;
    DWORD type = 0;
    std::string bytes;
};

// Opens the test key read-only in the given view. Any failure gives the default StoredValue, so a
// missing key and a missing value read alike.
StoredValue read_value(REGSAM view, const char* name) {
    StoredValue value;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, TEST_KEY, 0, KEY_READ | view, &key) != ERROR_SUCCESS) {
        return value;
    }
    // A value larger than 1024 bytes makes the query fail and reads as not found; every value
    // written here is far smaller.
    char data[1024];
    DWORD size = sizeof data;
    if (RegQueryValueExA(key, name, nullptr, &value.type, reinterpret_cast<BYTE*>(data), &size) ==
        ERROR_SUCCESS) {
        value.found = true;
        // The query sets size to the byte count stored, so exactly the value is copied: 18 bytes
        // for "Quandor (Ombrisk)" with its terminator.
        value.bytes.assign(data, size);
    }
    RegCloseKey(key);
    return value;
}

// Both views are cleared before and after each test, so a value from an earlier run, or one left
// in the other view, cannot make a check pass.
class RegistryWriters : public testing::Test {
  protected:
    void SetUp() override {
        delete_test_key(KEY_WOW64_32KEY);
        delete_test_key(KEY_WOW64_64KEY);
    }
    void TearDown() override { SetUp(); }
};

// number picks the DWORD writer, which uses value; otherwise the string writer uses text. bytes is
// the raw data expected back.
struct WriteCase {
    const char* name;
    bool number;
    const char* text;
    std::uint32_t value;
    DWORD type;
    std::string bytes; // as stored
};

// DWORDs come back little-endian: 0x01000000 reads as 00 00 00 01, and 64 as 40 00 00 00. An empty
// string still stores its one terminating byte.
TEST_F(RegistryWriters, StoreTypeAndDataInThe32BitView) {
    const WriteCase cases[] = {
        {"DisplayName", false, "Quandor (Ombrisk)", 0, REG_SZ,
         std::string("Quandor (Ombrisk)\0", 18)},
        {"Empty", false, "", 0, REG_SZ, std::string("\0", 1)},
        {"Version", true, nullptr, 0x01000000, REG_DWORD, std::string("\0\0\0\1", 4)},
        {"EstimatedSize", true, nullptr, 64, REG_DWORD, std::string("\x40\0\0\0", 4)},
        {"Zero", true, nullptr, 0, REG_DWORD, std::string("\0\0\0\0", 4)},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        const bool opened =
            c.number ? write_registry_dword(HKEY_LOCAL_MACHINE, TEST_KEY, c.name, c.value)
                     : write_registry_string(HKEY_LOCAL_MACHINE, TEST_KEY, c.name, c.text);
        EXPECT_TRUE(opened);
        const StoredValue stored = read_value(KEY_WOW64_32KEY, c.name);
        ASSERT_TRUE(stored.found);
        EXPECT_EQ(stored.type, c.type);
        EXPECT_EQ(stored.bytes, c.bytes);
        // Only a 64-bit build has a separate 64-bit view to leak into, so this check is made there
        // alone.
        if constexpr (sizeof(void*) == 8) {
            EXPECT_FALSE(read_value(KEY_WOW64_64KEY, c.name).found)
                << "the 64-bit build must write the 32-bit program's key";
        }
    }
}

// The shorter second text leaves exactly 7 bytes, with nothing of the longer first one behind it.
TEST_F(RegistryWriters, AWrittenValueIsReplaced) {
    write_registry_string(HKEY_LOCAL_MACHINE, TEST_KEY, "Publisher", "first, and longer");
    write_registry_string(HKEY_LOCAL_MACHINE, TEST_KEY, "Publisher", "Halvex");
    EXPECT_EQ(read_value(KEY_WOW64_32KEY, "Publisher").bytes, std::string("Halvex\0", 7));
    write_registry_dword(HKEY_LOCAL_MACHINE, TEST_KEY, "NoRepair", 7);
    write_registry_dword(HKEY_LOCAL_MACHINE, TEST_KEY, "NoRepair", 1);
    EXPECT_EQ(read_value(KEY_WOW64_32KEY, "NoRepair").bytes, std::string("\1\0\0\0", 4));
}

TEST_F(RegistryWriters, AKeyThatCannotBeOpenedGivesFalse) {
    // A handle value that names no open key, so opening the subkey beneath it fails and both
    // writers give false.
    const HKEY no_key = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x7654));
    EXPECT_FALSE(write_registry_string(no_key, TEST_KEY, "DisplayName", "x"));
    EXPECT_FALSE(write_registry_dword(no_key, TEST_KEY, "Version", 1));
}

// The calls as advapi32 receives them.
struct RegistryCall {
    // For a create this is the handle it gave back, or null when it failed. For set and close it
    // is the handle the writer passed in.
    std::string what;
    HKEY key = nullptr;
    std::string text;   // key path or value name
    std::string detail; // the rest of the arguments, spelled out
};
// The replacements are plain functions with fixed signatures and no context, so the hooks and the
// record are reached through globals, which the test sets before any write.
std::vector<RegistryCall> registry_calls;
ImportHook<decltype(&RegCreateKeyExA)>* create_hook = nullptr;
ImportHook<decltype(&RegSetValueExA)>* set_hook = nullptr;
ImportHook<decltype(&RegCloseKey)>* close_hook = nullptr;

// The arguments are formatted first and the real call is made so that the key truly exists. The
// entry is pushed afterwards because the new handle is known only then. Security attributes and
// the disposition pointer are recorded only as present or absent.
LSTATUS WINAPI recorded_create(HKEY root, LPCSTR path, DWORD reserved, LPSTR key_class,
                               DWORD options, REGSAM access, LPSECURITY_ATTRIBUTES security,
                               PHKEY result, LPDWORD disposition) {
    char detail[160];
    std::snprintf(detail, sizeof detail,
                  "reserved=%lu class='%s' options=%lu access=0x%lX sa=%d disp=%d", reserved,
                  key_class != nullptr ? key_class : "(null)", options, access, security != nullptr,
                  disposition != nullptr);
    const LSTATUS status = create_hook->original()(root, path, reserved, key_class, options, access,
                                                   security, result, disposition);
    registry_calls.push_back({"create", status == ERROR_SUCCESS ? *result : nullptr, path, detail});
    return status;
}

// Only the type and size are recorded, not the data.
LSTATUS WINAPI recorded_set(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data,
                            DWORD size) {
    char detail[64];
    std::snprintf(detail, sizeof detail, "reserved=%lu type=%lu size=%lu", reserved, type, size);
    registry_calls.push_back({"set", key, name, detail});
    return set_hook->original()(key, name, reserved, type, data, size);
}

LSTATUS WINAPI recorded_close(HKEY key) {
    registry_calls.push_back({"close", key, "", ""});
    return close_hook->original()(key);
}

// The hooks live for this test only. The assertion comes before the globals point at them, so a
// missing hook is never called through.
TEST_F(RegistryWriters, OpenSetAndCloseTheKeyForEachValue) {
    ImportHook<decltype(&RegCreateKeyExA)> create("advapi32.dll", "RegCreateKeyExA",
                                                  recorded_create);
    ImportHook<decltype(&RegSetValueExA)> set("advapi32.dll", "RegSetValueExA", recorded_set);
    ImportHook<decltype(&RegCloseKey)> close("advapi32.dll", "RegCloseKey", recorded_close);
    ASSERT_TRUE(create.installed() && set.installed() && close.installed());
    create_hook = &create;
    set_hook = &set;
    close_hook = &close;
    registry_calls.clear();

    write_registry_string(HKEY_LOCAL_MACHINE, TEST_KEY, "DisplayVersion", "v1.0.0.0");
    write_registry_dword(HKEY_LOCAL_MACHINE, TEST_KEY, "NoModify", 1);

    // Each open passes no class, no options, no security attributes and no disposition output, and
    // asks for the same access mask.
    const std::string opened = "reserved=0 class='' options=0 access=0xF023F sa=0 disp=0";
    ASSERT_EQ(registry_calls.size(), 6u);
    const struct {
        const char* what;
        std::string text;
        std::string detail;
    } expected[] = {
        {"create", TEST_KEY, opened},
        {"set", "DisplayVersion", "reserved=0 type=1 size=9"},
        {"close", "", ""},
        {"create", TEST_KEY, opened},
        {"set", "NoModify", "reserved=0 type=4 size=4"},
        {"close", "", ""},
    };
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(registry_calls[i].what, expected[i].what);
        EXPECT_EQ(registry_calls[i].text, expected[i].text);
        EXPECT_EQ(registry_calls[i].detail, expected[i].detail);
    }
    // Each value uses the handle its own opening gave, and closes it.
    for (std::size_t first : {0u, 3u}) {
        ASSERT_NE(registry_calls[first].key, nullptr);
        EXPECT_EQ(registry_calls[first + 1].key, registry_calls[first].key);
        EXPECT_EQ(registry_calls[first + 2].key, registry_calls[first].key);
    }
    // No value is set when the key cannot be opened.
    registry_calls.clear();
    // With a root that cannot be opened, only the create is seen: no handle was given, so nothing
    // is set or closed.
    write_registry_dword(reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x7654)), TEST_KEY, "v", 1);
    ASSERT_EQ(registry_calls.size(), 1u);
    EXPECT_EQ(registry_calls[0].what, "create");
}

} // namespace
