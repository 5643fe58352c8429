#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/GuiTest.h"
#include "common/TemporaryFolder.h"
#include "foundation/ExceptionState.h"
#include "foundation/SystemHelpers.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/LastError.h"
#include "platform/win/Registry.h"

namespace
{
constexpr char PRODUCT_KEY[] = "Software\\Zolt solutions\\Zolt";
constexpr char FILTERS_KEY[] = "Software\\Zolt solutions\\Zolt\\BrowserFiltersForDLL";
constexpr char VIDEOS_KEY[] = "Software\\Zolt solutions\\Zolt\\AcquisitionWizardVideos";

// A registry of the test's own in a temporary folder.
class RegistryHelpersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.IsValid());
        m_strStore = (m_folder.Path() / "registry.ini").string();
        SetRegistryStorePath(m_strStore.c_str());
    }
    void TearDown() override { SetRegistryStorePath(""); }

    static void CreateKey(const char* path)
    {
        HKEY hKey = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                                  nullptr, &hKey, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(hKey);
    }
    static void SetValue(const char* path, const char* name, DWORD type, const std::string& data)
    {
        CreateKey(path);
        HKEY hKey = nullptr;
        ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_WRITE, &hKey), ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueExA(hKey, name, 0, type, reinterpret_cast<const BYTE*>(data.data()),
                                 static_cast<DWORD>(data.size())),
                  ERROR_SUCCESS);
        RegCloseKey(hKey);
    }
    static bool KeyExists(const char* path)
    {
        HKEY hKey = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
            return false;
        RegCloseKey(hKey);
        return true;
    }
    std::string StoreText() const
    {
        std::ifstream in(m_strStore, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    CTemporaryFolder m_folder;
    std::string m_strStore;
};

std::string Dword(DWORD value)
{
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

using ClipboardHelpersTest = GuiTest;

CString ReadClipboard(std::size_t* pSize = nullptr)
{
    CString text = "<none>";
    if (!OpenClipboard(nullptr))
        return "<not opened>";
    if (HANDLE hData = GetClipboardData(CF_TEXT))
    {
        text = static_cast<const char*>(GlobalLock(hData));
        GlobalUnlock(hData);
        if (pSize)
            *pSize = GlobalSize(hData);
    }
    CloseClipboard();
    return text;
}
} // namespace

TEST_F(RegistryHelpersTest, FilterMaskRoundTripsThroughFiveDwordValues)
{
    CreateKey(PRODUCT_KEY);
    EXPECT_EQ(WriteBrowserFiltersForDll(0x0A), 0);
    HKEY hKey = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, FILTERS_KEY, 0, KEY_READ, &hKey), ERROR_SUCCESS);
    const struct
    {
        const char* name;
        DWORD value;
    } expected[] = {{"Plane", 0}, {"Derivative", 1}, {"Reverse", 0}, {"Flatten", 1}, {"Equalize", 0}};
    for (const auto& value : expected)
    {
        DWORD dwValue = 7;
        DWORD dwType = 0;
        DWORD dwSize = sizeof dwValue;
        ASSERT_EQ(
            RegQueryValueExA(hKey, value.name, nullptr, &dwType, reinterpret_cast<LPBYTE>(&dwValue), &dwSize),
            ERROR_SUCCESS)
            << value.name;
        EXPECT_EQ(dwType, REG_DWORD);
        EXPECT_EQ(dwValue, value.value) << value.name;
    }
    RegCloseKey(hKey);

    unsigned int mask = 0;
    EXPECT_EQ(ReadBrowserFiltersForDll(&mask), 0);
    EXPECT_EQ(mask, 0x0Au);
    // Reading only adds bits.
    mask = 0x11;
    EXPECT_EQ(ReadBrowserFiltersForDll(&mask), 0);
    EXPECT_EQ(mask, 0x1Bu);
}

TEST_F(RegistryHelpersTest, FilterReadSetsBitsOnlyForDwordOnes)
{
    CreateKey(PRODUCT_KEY);
    ASSERT_EQ(WriteBrowserFiltersForDll(0x1F), 0);
    // A short text where a number belongs sets no bit, and the read still succeeds.
    SetValue(FILTERS_KEY, "Flatten", REG_SZ, std::string("1\0", 2));
    SetValue(FILTERS_KEY, "Plane", REG_DWORD, Dword(2));
    unsigned int mask = 0;
    EXPECT_EQ(ReadBrowserFiltersForDll(&mask), 0);
    EXPECT_EQ(mask, 0x16u);

    // A text longer than a number cannot be read: the read fails, the other bits still count.
    SetValue(FILTERS_KEY, "Flatten", REG_SZ, std::string("true\0", 5));
    mask = 0;
    EXPECT_EQ(ReadBrowserFiltersForDll(&mask), -1);
    EXPECT_EQ(mask, 0x16u);
    EXPECT_EQ(ReadBrowserFiltersForDll(nullptr), -1);
}

TEST_F(RegistryHelpersTest, MissingKeyReadOnlyGivesNullAndCreatesNothing)
{
    unsigned int mask = 0x04;
    EXPECT_EQ(ReadBrowserFiltersForDll(&mask), -1);
    EXPECT_EQ(mask, 0x04u);
    EXPECT_EQ(OpenProductRegistryKey(true, "Missing"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(m_strStore));

    CreateKey(PRODUCT_KEY);
    const std::string before = StoreText();
    EXPECT_EQ(OpenProductRegistryKey(true, "Missing"), nullptr);
    EXPECT_EQ(StoreText(), before);

    HKEY hKey = OpenProductRegistryKey(false, "Missing");
    ASSERT_NE(hKey, nullptr);
    EXPECT_TRUE(KeyExists("Software\\Zolt solutions\\Zolt\\Missing"));
    EXPECT_EQ(RegCloseKey(hKey), ERROR_SUCCESS);
}

TEST_F(RegistryHelpersTest, WithoutTheProductKeyNothingIsCreatedAndTheWriteFails)
{
    EXPECT_EQ(OpenProductRegistryKey(false, "BrowserFiltersForDLL"), nullptr);
    EXPECT_EQ(WriteBrowserFiltersForDll(0x01), -1);
    EXPECT_FALSE(KeyExists("Software\\Zolt solutions"));
    EXPECT_FALSE(std::filesystem::exists(m_strStore));
}

TEST_F(RegistryHelpersTest, WizardVideoPathIsReadUpToItsLimit)
{
    EXPECT_EQ(GetAcquisitionWizardVideoPath(), "");
    CreateKey(PRODUCT_KEY);
    EXPECT_EQ(GetAcquisitionWizardVideoPath(), "");
    const struct
    {
        DWORD type;
        std::string data;
        CString expected;
    } cases[] = {
        {REG_SZ, std::string("C:\\Videos\\Wizard\0", 17), "C:\\Videos\\Wizard"},
        // The type is not checked: any value is its bytes up to the first zero.
        {REG_DWORD, Dword(0x41), "A"},
        // A value filling the limit stays terminated.
        {REG_SZ, std::string(200, 'v'), CString(std::string(200, 'v'))},
        {REG_SZ, std::string(201, 'v'), ""},
    };
    for (const auto& testCase : cases)
    {
        SetValue(VIDEOS_KEY, "AcquisitionWizardVideoPath", testCase.type, testCase.data);
        EXPECT_EQ(GetAcquisitionWizardVideoPath(), testCase.expected) << testCase.data.size();
    }
}

TEST(SystemHelpersTest, WindowsVersionIsALaterNt)
{
    EXPECT_EQ(GetWindowsVersion(), WINDOWS_VERSION_LATER_NT);
}

TEST(SystemHelpersTest, CapturedExceptionGoesToTheApplicationsExceptionState)
{
    EXCEPTION_RECORD record{};
    record.ExceptionCode = 0xC0000005u;
    record.NumberParameters = 2;
    record.ExceptionInformation[1] = 0x1234;
    CONTEXT context{};
    context.Rip = 0x400000;
    EXCEPTION_POINTERS pointers{&record, &context};
    EXPECT_EQ(CaptureExceptionInfo(0xC0000005u, &pointers), EXCEPTION_EXECUTE_HANDLER);

    CExceptionState* pState = GetExceptionState();
    EXPECT_EQ(pState->GetExceptionCode(), 0xC0000005u);
    EXCEPTION_RECORD recordCopy{};
    CONTEXT contextCopy{};
    pState->GetExceptionInfo(&contextCopy, &recordCopy);
    EXPECT_EQ(recordCopy.ExceptionCode, 0xC0000005u);
    EXPECT_EQ(recordCopy.ExceptionInformation[1], 0x1234u);
    EXPECT_EQ(contextCopy.Rip, 0x400000u);

    // A missing part leaves the one kept before.
    EXCEPTION_RECORD other{};
    other.ExceptionCode = 0xC0000094u;
    EXCEPTION_POINTERS recordOnly{&other, nullptr};
    CaptureExceptionInfo(0xC0000094u, &recordOnly);
    CaptureExceptionInfo(0xC0000094u, nullptr);
    pState->GetExceptionInfo(&contextCopy, nullptr);
    pState->GetExceptionInfo(nullptr, &recordCopy);
    EXPECT_EQ(contextCopy.Rip, 0x400000u);
    EXPECT_EQ(recordCopy.ExceptionCode, 0xC0000094u);
    EXPECT_EQ(pState->GetExceptionCode(), 0xC0000094u);
}

TEST_F(ClipboardHelpersTest, TextRoundTripsThroughTheClipboard)
{
    EXPECT_EQ(CopyTextToClipboard("Z range 1.5 \xB5m"), 0);
    EXPECT_EQ(ReadClipboard(), "Z range 1.5 \xB5m");

    std::size_t size = 0;
    EXPECT_EQ(CopyTextToClipboard(""), 0);
    EXPECT_EQ(ReadClipboard(&size), "");
    EXPECT_EQ(size, 1u);
}

TEST_F(ClipboardHelpersTest, ClipboardHeldByAnotherThreadIsReported)
{
    ASSERT_EQ(CopyTextToClipboard("before"), 0);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(RunOnWorkerWithEvents([] { return static_cast<DWORD>(CopyTextToClipboard("lost")); }),
              static_cast<DWORD>(-3));
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(ReadClipboard(), "before");
}

TEST_F(ClipboardHelpersTest, ErrorMessageQuotesTheSystemsTextOfTheLastError)
{
    MessageBoxParams_t asked;
    SetMessageBoxTestHook(
        [&](const MessageBoxParams_t& params)
        {
            asked = params;
            return (params.uType & MB_TYPEMASK) == MB_OKCANCEL ? IDCANCEL : IDOK;
        });
    const CString systemText = CString(std::strerror(ENOENT)) + "\r\n";

    SetLastError(ENOENT);
    EXPECT_EQ(ShowErrorMessage("Cannot open the file: ", "(Scan.stp)", true, false), IDOK);
    EXPECT_EQ(asked.strText, "Cannot open the file: " + systemText + "(Scan.stp)");
    EXPECT_EQ(asked.strCaption, "Error");
    EXPECT_EQ(asked.uType, MB_ICONHAND | MB_OK | MB_NORESOURCE);

    SetLastError(ENOENT);
    EXPECT_EQ(ShowErrorMessage("Cannot open", ".", false, true), IDCANCEL);
    EXPECT_EQ(asked.strText, "Cannot open.");
    EXPECT_EQ(asked.uType, MB_ICONHAND | MB_OKCANCEL | MB_NORESOURCE);
}
