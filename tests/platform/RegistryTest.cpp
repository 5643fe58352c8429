#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/Environment.h"
#include "common/FileSizeLimit.h"
#include "common/TemporaryFolder.h"
#include "platform/win/Registry.h"

namespace
{
class RegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.IsValid());
        m_strStore = (m_folder.Path() / "config" / "registry.ini").string();
        SetRegistryStorePath(m_strStore.c_str());
    }
    void TearDown() override { SetRegistryStorePath(""); }

    std::string StoreText() const
    {
        std::ifstream in(m_strStore, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    HKEY Create(const char* path, REGSAM access = KEY_READ | KEY_WRITE, DWORD* pDisposition = nullptr)
    {
        HKEY hKey = nullptr;
        EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                                  nullptr, &hKey, pDisposition),
                  ERROR_SUCCESS)
            << path;
        return hKey;
    }

    static std::string Query(HKEY hKey, const char* name, DWORD* pType = nullptr)
    {
        DWORD dwSize = 0;
        if (RegQueryValueExA(hKey, name, nullptr, nullptr, nullptr, &dwSize) != ERROR_SUCCESS)
            return "<missing>";
        std::string data(dwSize, '\0');
        EXPECT_EQ(
            RegQueryValueExA(hKey, name, nullptr, pType, reinterpret_cast<LPBYTE>(data.data()), &dwSize),
            ERROR_SUCCESS);
        return data;
    }

    static LSTATUS Set(HKEY hKey, const char* name, DWORD type, const std::string& data)
    {
        return RegSetValueExA(hKey, name, 0, type, reinterpret_cast<const BYTE*>(data.data()),
                              static_cast<DWORD>(data.size()));
    }

    CTemporaryFolder m_folder;
    std::string m_strStore;
};

// The same store read again from its file, as another process would read it.
void Reload(const std::string& store)
{
    SetRegistryStorePath("");
    SetRegistryStorePath(store.c_str());
}
} // namespace

TEST_F(RegistryTest, FreshStoreHasOnlySoftwareAndOpeningWritesNothing)
{
    HKEY hKey = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &hKey), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(hKey), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Missing", 0, KEY_READ, &hKey),
              ERROR_FILE_NOT_FOUND);
    HKEY hUser = nullptr;
    ASSERT_EQ(RegOpenCurrentUser(KEY_READ, &hUser), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKeyExA(hUser, "sOFTWARE", 0, KEY_READ, &hKey), ERROR_SUCCESS);
    RegCloseKey(hKey);
    RegCloseKey(hUser);
    EXPECT_FALSE(std::filesystem::exists(m_strStore));
}

TEST_F(RegistryTest, CreatedKeysAndValuesLiveInTheUsersFile)
{
    DWORD dwDisposition = 0;
    HKEY hKey = Create("Software\\Zolt solutions\\Zolt\\Filters", KEY_READ | KEY_WRITE, &dwDisposition);
    EXPECT_EQ(dwDisposition, REG_CREATED_NEW_KEY);
    const DWORD dwValue = 0x0A;
    EXPECT_EQ(RegSetValueExA(hKey, "Plane", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue), 4),
              ERROR_SUCCESS);
    EXPECT_EQ(Set(hKey, "Path", REG_SZ, std::string("C:\\Videos", 10)), ERROR_SUCCESS);
    RegCloseKey(hKey);

    EXPECT_EQ(StoreText(), "; Zolt settings of this user\n"
                           "[Software]\n"
                           "[Software\\Zolt solutions]\n"
                           "[Software\\Zolt solutions\\Zolt]\n"
                           "[Software\\Zolt solutions\\Zolt\\Filters]\n"
                           "\"Plane\"=dword:0000000a\n"
                           "\"Path\"=\"C:\\\\Videos\"\n");
    // Only the store and its lock are left in the folder: no temporary file stays behind.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_folder.Path() / "config"))
        ++files;
    EXPECT_EQ(files, 2);

    Reload(m_strStore);
    hKey = Create("SOFTWARE\\zolt SOLUTIONS\\Zolt\\filters", KEY_READ, &dwDisposition);
    EXPECT_EQ(dwDisposition, REG_OPENED_EXISTING_KEY);
    DWORD dwType = 0;
    EXPECT_EQ(Query(hKey, "PLANE", &dwType), std::string("\x0A\0\0\0", 4));
    EXPECT_EQ(dwType, REG_DWORD);
    EXPECT_EQ(Query(hKey, "path", &dwType), std::string("C:\\Videos", 10));
    EXPECT_EQ(dwType, REG_SZ);
    RegCloseKey(hKey);
}

TEST_F(RegistryTest, EveryNameAndValueSurvivesTheFile)
{
    const struct
    {
        const char* name;
        DWORD type;
        std::string data;
    } values[] = {
        {"quote \" and \\ backslash", REG_SZ, std::string("say \"\xB5m\"\\\n\tend", 15)},
        {"", REG_SZ, std::string("default value", 14)},
        {"line\nfeed", REG_DWORD, std::string("\x01\x02\x03\x04", 4)},
        {"short dword", REG_DWORD, std::string("\x01\x02\x03", 3)},
        {"inner zero", REG_SZ, std::string("a\0b\0", 4)},
        {"no terminator", REG_SZ, std::string("abc", 3)},
        {"empty", REG_SZ, std::string()},
        {"binary", 3, std::string("\x00\xFF\x7F[=]", 6)},
    };
    HKEY hKey = Create("Software\\Odd ] names");
    for (const auto& value : values)
        EXPECT_EQ(Set(hKey, value.name, value.type, value.data), ERROR_SUCCESS) << value.name;
    RegCloseKey(hKey);

    Reload(m_strStore);
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Odd ] names", 0, KEY_READ, &hKey), ERROR_SUCCESS);
    for (const auto& value : values)
    {
        DWORD dwType = 0;
        EXPECT_EQ(Query(hKey, value.name, &dwType), value.data) << value.name;
        EXPECT_EQ(dwType, value.type) << value.name;
    }
    RegCloseKey(hKey);
}

TEST_F(RegistryTest, QueryGivesTheSizeAndRefusesASmallBuffer)
{
    HKEY hKey = Create("Software\\Sizes");
    ASSERT_EQ(Set(hKey, "Text", REG_SZ, std::string("abcd", 5)), ERROR_SUCCESS);
    DWORD dwSize = 0;
    EXPECT_EQ(RegQueryValueExA(hKey, "Text", nullptr, nullptr, nullptr, &dwSize), ERROR_SUCCESS);
    EXPECT_EQ(dwSize, 5u);
    char buffer[4] = {'x', 'x', 'x', 'x'};
    dwSize = sizeof buffer;
    EXPECT_EQ(RegQueryValueExA(hKey, "Text", nullptr, nullptr, reinterpret_cast<LPBYTE>(buffer), &dwSize),
              ERROR_MORE_DATA);
    EXPECT_EQ(dwSize, 5u);
    EXPECT_EQ(RegQueryValueExA(hKey, "Text", nullptr, nullptr, reinterpret_cast<LPBYTE>(buffer), nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueExA(hKey, "Other", nullptr, nullptr, nullptr, &dwSize), ERROR_FILE_NOT_FOUND);
    RegCloseKey(hKey);
}

TEST_F(RegistryTest, AccessIsWhatTheKeyWasOpenedFor)
{
    HKEY hWriter = Create("Software\\Rights", KEY_WRITE);
    EXPECT_EQ(Set(hWriter, "Value", REG_SZ, std::string("x", 2)), ERROR_SUCCESS);
    DWORD dwSize = 0;
    EXPECT_EQ(RegQueryValueExA(hWriter, "Value", nullptr, nullptr, nullptr, &dwSize), ERROR_ACCESS_DENIED);

    HKEY hReader = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Rights", 0, KEY_READ, &hReader), ERROR_SUCCESS);
    EXPECT_EQ(Set(hReader, "Value", REG_SZ, std::string("y", 2)), ERROR_ACCESS_DENIED);
    HKEY hSub = nullptr;
    EXPECT_EQ(RegCreateKeyExA(hReader, "Sub", 0, nullptr, 0, KEY_READ, nullptr, &hSub, nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegCreateKeyExA(hWriter, "Sub", 0, nullptr, 0, KEY_READ, nullptr, &hSub, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(hSub);
    // An existing sub-key opens through a key that may not create.
    EXPECT_EQ(RegCreateKeyExA(hReader, "Sub", 0, nullptr, 0, KEY_READ, nullptr, &hSub, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(hSub);
    EXPECT_EQ(Query(hReader, "Value"), std::string("x", 2));
    RegCloseKey(hReader);
    RegCloseKey(hWriter);
}

TEST_F(RegistryTest, BadHandlesAndNamesAreRefused)
{
    HKEY hKey = Create("Software\\Handles");
    EXPECT_EQ(RegCloseKey(hKey), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(hKey), ERROR_INVALID_HANDLE);
    EXPECT_EQ(Set(hKey, "Value", REG_SZ, "x"), ERROR_INVALID_HANDLE);
    HKEY hResult = nullptr;
    EXPECT_EQ(RegOpenKeyExA(hKey, "Sub", 0, KEY_READ, &hResult), ERROR_INVALID_HANDLE);
    for (const char* path : {"Software\\", "Software\\\\Two", "\\Software", "Software\\Line\nFeed"})
        EXPECT_EQ(
            RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_WRITE, nullptr, &hResult, nullptr),
            ERROR_INVALID_PARAMETER)
            << path;
}

TEST_F(RegistryTest, LinesTheStoreCannotReadAreSkipped)
{
    std::filesystem::create_directories(m_folder.Path() / "config");
    std::ofstream(m_strStore, std::ios::binary) << "garbage before any key\r\n"
                                                   "[Software\\Kept]\r\n"
                                                   "\"Good\"=dword:00000001\r\n"
                                                   "\"Bad dword\"=dword:xyz\r\n"
                                                   "\"Bad hex\"=hex(3):1,2\r\n"
                                                   "\"Unclosed=\"text\r\n"
                                                   "[Software\\\\Broken]\r\n"
                                                   "\"Lost\"=dword:00000002\r\n"
                                                   "[Software\\Kept\r\n"
                                                   "\"Also lost\"=dword:00000003\r\n";
    HKEY hKey = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Kept", 0, KEY_READ, &hKey), ERROR_SUCCESS);
    EXPECT_EQ(Query(hKey, "Good"), std::string("\x01\0\0\0", 4));
    for (const char* name : {"Bad dword", "Bad hex", "Unclosed", "Lost", "Also lost"})
        EXPECT_EQ(Query(hKey, name), "<missing>") << name;
    RegCloseKey(hKey);
}

TEST_F(RegistryTest, FailedSaveIsReportedAndLeavesTheStore)
{
    HKEY hKey = Create("Software\\Saved");
    ASSERT_EQ(Set(hKey, "Value", REG_SZ, std::string("old", 4)), ERROR_SUCCESS);
    const std::string before = StoreText();
    // A store whose folder is a file cannot be written, nor read.
    const std::string blocked = m_folder.WriteFile("not a folder", "x") + "/registry.ini";
    SetRegistryStorePath(blocked.c_str());
    EXPECT_EQ(Set(hKey, "Value", REG_SZ, std::string("new", 4)), ERROR_REGISTRY_IO_FAILED);
    SetRegistryStorePath(m_strStore.c_str());
    EXPECT_EQ(StoreText(), before);
    // A store that cannot be read is never written over.
    std::filesystem::remove(m_strStore);
    std::filesystem::create_directory(m_strStore);
    EXPECT_EQ(Set(hKey, "Value", REG_SZ, std::string("new", 4)), ERROR_REGISTRY_IO_FAILED);
    EXPECT_TRUE(std::filesystem::is_directory(m_strStore));
    RegCloseKey(hKey);
}

TEST_F(RegistryTest, WriteFailingHalfWayLeavesThePreviousStoreAndNoTemporaryFile)
{
    HKEY hKey = Create("Software\\Saved");
    ASSERT_EQ(Set(hKey, "Value", REG_SZ, std::string("old", 4)), ERROR_SUCCESS);
    const std::string before = StoreText();
    LSTATUS status = ERROR_SUCCESS;
    {
        CFileSizeLimit limit(before.size());
        ASSERT_TRUE(limit.IsSet());
        status = Set(hKey, "Value", REG_SZ, std::string(256, 'n'));
    }
    EXPECT_EQ(status, ERROR_REGISTRY_IO_FAILED);
    EXPECT_EQ(StoreText(), before);
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(m_strStore).parent_path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"registry.ini", "registry.ini.lock"}));
    RegCloseKey(hKey);
}

TEST_F(RegistryTest, StoreStaysTheUsersAloneAcrossSaves)
{
    HKEY hKey = Create("Software\\Private");
    ASSERT_EQ(Set(hKey, "Value", REG_SZ, std::string("1", 2)), ERROR_SUCCESS);
    const auto mode = [this]
    { return std::filesystem::status(m_strStore).permissions() & std::filesystem::perms::all; };
    EXPECT_EQ(mode(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // A store that someone opened to others is closed again by the next save.
    std::filesystem::permissions(m_strStore,
                                 std::filesystem::perms::group_read | std::filesystem::perms::others_read,
                                 std::filesystem::perm_options::add);
    ASSERT_EQ(Set(hKey, "Value", REG_SZ, std::string("2", 2)), ERROR_SUCCESS);
    EXPECT_EQ(mode(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    RegCloseKey(hKey);
}

TEST_F(RegistryTest, StoreInAHomeFolderNamedInCyrillicSavesAndLoads)
{
    // A home folder named in Cyrillic ("Domashnyaya"), which Windows-1252 cannot hold.
    const std::filesystem::path home =
        m_folder.Path() / "\xD0\x94\xD0\xBE\xD0\xBC\xD0\xB0\xD1\x88\xD0\xBD\xD1\x8F\xD1\x8F";
    std::filesystem::create_directory(home);
    CEnvironment noConfigHome("XDG_CONFIG_HOME", nullptr);
    CEnvironment homeVariable("HOME", home.c_str());
    SetRegistryStorePath("");
    const std::filesystem::path store = home / ".config" / "Zolt" / "registry.ini";
    EXPECT_EQ(std::string(GetRegistryStorePath().GetString()), store.string());

    HKEY hKey = Create("Software\\Zolt");
    EXPECT_EQ(Set(hKey, "Language", REG_SZ, std::string("de", 3)), ERROR_SUCCESS);
    // The second save starts from the first one read back.
    EXPECT_EQ(Set(hKey, "Units", REG_SZ, std::string("nm", 3)), ERROR_SUCCESS);
    RegCloseKey(hKey);
    EXPECT_TRUE(std::filesystem::is_regular_file(store));
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Zolt", 0, KEY_READ, &hKey), ERROR_SUCCESS);
    EXPECT_EQ(Query(hKey, "Language"), std::string("de", 3));
    EXPECT_EQ(Query(hKey, "Units"), std::string("nm", 3));
    RegCloseKey(hKey);
}
