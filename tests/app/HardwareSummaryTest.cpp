#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "app/HardwareSummary.h"
#include "app/InstanceRegistry.h"
#include "app/ZoltApp.h"
#include "common/GuiTest.h"
#include "common/LogLines.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "devices/DeviceAccessors.h"
#include "devices/DummyElectronics.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspAccessors.h"
#include "dsp/DspFactory.h"
#include "foundation/Logger.h"
#include "platform/ui/MessagePump.h"
#include "platform/win/Registry.h"

namespace
{
namespace fs = std::filesystem;

constexpr int PROBE_RESULT = 10060;

int BoardAnswers(BOOL* pbFound)
{
    *pbFound = TRUE;
    return PROBE_RESULT;
}
int BoardSilent(BOOL* pbFound)
{
    *pbFound = FALSE;
    return PROBE_RESULT;
}

// A PCI device list as the system writes it: a folder per device with its two id files.
void AddPciDevice(const fs::path& root, const char* pszSlot, const char* pszVendor, const char* pszDevice)
{
    fs::create_directories(root / pszSlot);
    std::ofstream(root / pszSlot / "vendor") << pszVendor << "\n";
    std::ofstream(root / pszSlot / "device") << pszDevice << "\n";
}

// A system with a graphics card, a network card and, when asked, the older DSP board.
fs::path MakePciTree(const fs::path& folder, bool bWithBoard)
{
    const fs::path root = folder / (bWithBoard ? "pci-with-board" : "pci-without-board");
    AddPciDevice(root, "0000:00:02.0", "0x8086", "0x3e92");
    AddPciDevice(root, "0000:02:00.0", "0x10ec", "0x8168");
    if (bWithBoard)
        AddPciDevice(root, "0000:03:00.0", "0x104c", "0xa001");
    return root;
}
} // namespace

TEST(HardwareSummaryTest, PciIdsAreReadAsHexadecimalPairs)
{
    const struct
    {
        const char* pszText;
        std::vector<std::pair<WORD, WORD>> arrExpected;
    } cases[] = {
        {"104C:A001", {{0x104C, 0xA001}}},
        {" 104c : a001 , 0x10B5:0x9050", {{0x104C, 0xA001}, {0x10B5, 0x9050}}},
        {"", {}},
        {" , ,10b5:1", {{0x10B5, 0x0001}}},
        // Not pairs of 16-bit numbers: left out.
        {"junk, 104C, 1:2:3, 10000:1, 104C:, :A001, 104C:A001", {{0x104C, 0xA001}}},
    };
    for (const auto& entry : cases)
    {
        std::vector<std::pair<WORD, WORD>> arrRead;
        for (const PciId_t& id : ParsePciIds(entry.pszText))
            arrRead.emplace_back(id.wVendorId, id.wDeviceId);
        EXPECT_EQ(arrRead, entry.arrExpected) << entry.pszText;
    }
}

TEST(HardwareSummaryTest, TheBoardsFoundMakeTheDspWordsOneAndFive)
{
    CLogger logger;
    ASSERT_EQ(GetLogger(), &logger);
    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const CString strWith = MakePciTree(folder.Path(), true).string().c_str();
    const CString strWithout = MakePciTree(folder.Path(), false).string().c_str();
    const struct
    {
        const CString* pstrRoot;
        const char* pszIds;
        C6678BoardCheck pfnCheck;
        int iExpected;
    } cases[] = {
        {&strWith, "104C:A001", &BoardSilent, 1},     {&strWith, "10B5:9050, 104C:A001", &BoardAnswers, 5},
        {&strWithout, "104C:A001", &BoardAnswers, 4}, {&strWith, "", &BoardSilent, 0},
        {&strWith, "104C:A002", &BoardSilent, 0},     {&strWith, "104C:A001", nullptr, 1},
    };
    for (const auto& entry : cases)
    {
        int iResult = -1;
        EXPECT_EQ(DetectDspBoardBits(*entry.pstrRoot, entry.pszIds, entry.pfnCheck, &iResult),
                  entry.iExpected)
            << entry.pszIds;
        EXPECT_EQ(iResult, entry.pfnCheck ? PROBE_RESULT : 0);
    }
    EXPECT_EQ(DetectDspBoardBits(strWith, "104C:A001", &BoardAnswers, nullptr), 5);
    EXPECT_TRUE(LogContains("[DSP detected] M6701"));
    EXPECT_TRUE(LogContains("[DSP detected] C6678"));
    // The networked board's own check is not built yet: it finds nothing.
    BOOL bFound = TRUE;
    EXPECT_EQ(DetectC6678Board(&bFound), 0);
    EXPECT_FALSE(bFound);
}

TEST(HardwareSummaryTest, TheAcquisitionsHardwareMakesItsWords)
{
    EXPECT_EQ(GetDspWord(true, true, false), DSP_BOARD_M6X);
    EXPECT_EQ(GetDspWord(true, false, true), DSP_BOARD_C6678);
    EXPECT_EQ(GetDspWord(true, false, false), 0u);
    EXPECT_EQ(GetDspWord(false, true, true), 0u);
    const struct
    {
        const char* pszUnit;
        int nLockIns;
        int iModel;
        DWORD dwExpected;
    } units[] = {
        {"Tessarel", 2, 0, 8}, {"Tessarel", 1, 2, 4}, {"Tessarel", 0, 2, 2},
        {"Tessarel", 3, 0, 2}, {"Ampliq", 0, 2, 64},  {"Ampliq", 2, 1, 32},
        {"Ampliq", 2, 0, 16},  {"tessarel", 2, 0, 0}, {"", 2, 2, 0},
    };
    for (const auto& entry : units)
        EXPECT_EQ(GetControlUnitWord(entry.pszUnit, entry.nLockIns, entry.iModel), entry.dwExpected)
            << entry.pszUnit << " " << entry.nLockIns << " " << entry.iModel;
}

using HardwareSummaryAppTest = ZoltAppTest;

TEST_F(HardwareSummaryAppTest, WithoutARegistryThereIsNoSummaryAndNothingIsWritten)
{
    EXPECT_EQ(m_pApp->GetHardwareSummary(), nullptr);
    m_pApp->UpdateSharedHardwareInfo(TRUE);
    m_pApp->UpdateSharedHardwareInfo(FALSE);
    // No settings name the older board, and the networked one does not answer.
    int iResult = -1;
    EXPECT_EQ(m_pApp->DetectDspBoards(&iResult), 0);
    EXPECT_EQ(iResult, 0);
}

namespace
{
// A whole start-up in a program folder whose settings name the older board, on a system tree
// that holds it, with the networked board answering.
class AppHardwareTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        CopyShippedIni(m_folder.Path());
        std::ofstream(m_folder.Path() / "Ini" / "Zolt.ini")
            << "[PCI Devices]\r\n\r\n    M6x DSP Board: 10B5:9050, 104C:A001\r\n";
        SetRegistryStorePath((m_folder.Path() / "registry.ini").string().c_str());
        ZoltStartupOptions_t options = TestStartupOptions(m_folder.Path(), "HardwareTest");
        options.strPciDevicesRoot = MakePciTree(m_folder.Path(), true).string().c_str();
        options.pfnC6678BoardCheck = &BoardAnswers;
        m_pApp = std::make_unique<CZoltApp>();
        m_pApp->SetStartupOptions(options);
        ASSERT_TRUE(m_pApp->InitInstance());
        PumpPendingMessages();
    }
    void TearDown() override
    {
        if (m_pApp)
        {
            m_pApp->ExitInstance();
            m_pApp.reset();
        }
        PumpPendingMessages();
        SetRegistryStorePath("");
        GuiTest::TearDown();
    }

    CTemporaryFolder m_folder;
    std::unique_ptr<CZoltApp> m_pApp;
};
} // namespace

TEST_F(AppHardwareTest, TheSummaryCarriesTheBoardsTheSystemHolds)
{
    int iResult = -1;
    EXPECT_EQ(m_pApp->DetectDspBoards(&iResult), 5);
    EXPECT_EQ(iResult, PROBE_RESULT);
    const std::unique_ptr<AppSharedMemory_t> pSummary(m_pApp->GetHardwareSummary());
    ASSERT_NE(pSummary, nullptr);
    EXPECT_EQ(pSummary->dwDsp, 5u);
    EXPECT_EQ(pSummary->dwElectronics, 0u);
    EXPECT_EQ(pSummary->iYear, 0);
    EXPECT_EQ(m_pApp->GetInstanceRegistry()->GetRecord()->dwDsp, 5u);
    EXPECT_EQ(m_pApp->GetInstanceRegistry()->GetOldRecord()->dwDsp, 5u);

    // The DSP factory tries the board the application detects; none answers on its connections
    // here, so the simulated board takes its place.
    int iError = -1;
    const std::unique_ptr<CDsp> pDsp(GetDspFactory(DSP_MODEL_C6678, FALSE, &iError));
    ASSERT_NE(pDsp, nullptr);
    EXPECT_TRUE(pDsp->IsSimulation());
    EXPECT_EQ(iError, 20);
}

TEST_F(AppHardwareTest, OnlyTheAcquisitionFaceAndTheEndOfAnAcquisitionWriteTheRecord)
{
    CInstanceRegistry* pRegistry = m_pApp->GetInstanceRegistry();
    pRegistry->SetAcquisitionOwner(ACQUISITION_OWNER_HELD);
    const int iYearBefore = pRegistry->GetRecord()->iYear;
    m_pApp->UpdateSharedHardwareInfo(FALSE);
    EXPECT_EQ(pRegistry->GetRecord()->iYear, iYearBefore);
    EXPECT_EQ(pRegistry->GetRecord()->iAcquisitionOwner, ACQUISITION_OWNER_HELD);

    m_pApp->UpdateSharedHardwareInfo(TRUE);
    EXPECT_EQ(pRegistry->GetRecord()->iAcquisitionOwner, ACQUISITION_OWNER_FINISHED);
    EXPECT_EQ(pRegistry->GetOldRecord()->iAcquisitionOwner, ACQUISITION_OWNER_FINISHED);
    EXPECT_EQ(pRegistry->IsAcquisitionRunningInAnyInstance(), 2);
}

namespace
{
// A simulated unit under another name, with the lock-in boards the test gives it.
class CNamedUnit : public CDummyElectronics
{
public:
    CNamedUnit(const char* pszName, int nLockIns) : m_strName(pszName)
    {
        for (int i = 0; i < nLockIns; ++i)
            AddLockIn(i, std::unique_ptr<CCommonLockIn>(CreateLockIn(i)));
    }
    CString GetModelName() override { return m_strName; }

private:
    CString m_strName;
};
} // namespace

TEST_F(AppHardwareTest, AnAcquisitionsControlUnitIsWrittenByItsNameAndLockInBoards)
{
    const struct
    {
        const char* pszUnit;
        int nLockIns;
        DWORD dwWord;
    } cases[] = {
        {"Tessarel", 1, 4},
        {"Tessarel", 2, 8},
        {"Ampliq", 1, 64},
        {"Tessarel (SIM)", 2, 0},
        // Without its first lock-in board the unit is not asked: the word stays as it was.
        {"Tessarel", 0, 99},
    };
    CHeadSettings head;
    SetHeadSettings(&head);
    CDADoc document;
    SetDADoc(&document);
    CDPRam dpram;
    SetDPRam(&dpram);
    CInstanceRegistry* pRegistry = m_pApp->GetInstanceRegistry();
    for (const auto& c : cases)
    {
        CNamedUnit unit(c.pszUnit, c.nLockIns);
        SetElectronics(&unit);
        const DWORD dwUnset = 99;
        ASSERT_TRUE(pRegistry->UpdateSharedTimeStamp(FALSE, nullptr, &dwUnset));
        m_pApp->UpdateSharedHardwareInfo(TRUE);
        SetElectronics(nullptr);
        EXPECT_EQ(pRegistry->GetRecord()->dwElectronics, c.dwWord) << c.pszUnit << " " << c.nLockIns;
        EXPECT_EQ(pRegistry->GetOldRecord()->iAcquisitionOwner, ACQUISITION_OWNER_FINISHED);
    }
    // No real board is present: the DSP word says none.
    EXPECT_EQ(pRegistry->GetRecord()->dwDsp, 0u);
    SetDPRam(nullptr);
    SetDADoc(nullptr);
    SetHeadSettings(nullptr);
}
