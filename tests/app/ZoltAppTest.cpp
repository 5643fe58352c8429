#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "app/ZoltApp.h"
#include "common/OtherThread.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/Curve.h"
#include "data/CurveFZ.h"
#include "data/CurveHistogram.h"
#include "data/CurveIV.h"
#include "data/CurveIZ.h"
#include "data/CurveProfile.h"
#include "data/CurveZV.h"
#include "dsp/TFTPThread.h"
#include "foundation/Logger.h"
#include "foundation/MutexNamePrefix.h"
#include "foundation/SystemHelpers.h"
#include "foundation/ThreadManager.h"
#include "platform/win/Registry.h"
#include "platform/win/Synchronization.h"

TEST(ZoltAppTest, AccessorsFollowTheOneApplicationObject)
{
    ASSERT_EQ(GetZoltApp(), nullptr);
    EXPECT_EQ(GetThreadManager(), nullptr);
    EXPECT_EQ(GetLogger(), nullptr);
    {
        CZoltApp app;
        EXPECT_EQ(GetZoltApp(), &app);
        EXPECT_NE(GetThreadManager(), nullptr);
        EXPECT_NE(GetLogger(), nullptr);
        // The font cache is made by the start-up, not before.
        EXPECT_EQ(app.GetFontManager(), nullptr);
        // Shared with every instance of the user, so another test process may hold it a moment.
        EXPECT_EQ(app.WaitMutex(0, 10000), 0);
        EXPECT_TRUE(app.ReleaseMutex(0));
    }
    EXPECT_EQ(GetZoltApp(), nullptr);
    EXPECT_EQ(GetThreadManager(), nullptr);
    EXPECT_EQ(GetLogger(), nullptr);
}

TEST(ZoltAppTest, TheFirmwareServerRunsFromTheConstructionUntilItIsStopped)
{
    CZoltApp app;
    CTFTPThread* pServer = app.GetTFTPThread();
    ASSERT_NE(pServer, nullptr);
    EXPECT_EQ(pServer->m_strName, "C6678 TFTP");
    ASSERT_NE(pServer->GetThreadHandle(), nullptr);
    EXPECT_EQ(WaitForSingleObject(pServer->GetThreadHandle(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(pServer->GetMsSinceLastRequest(), -1);
    // A second start keeps the one server.
    app.StartTFTPThread();
    EXPECT_EQ(app.GetTFTPThread(), pServer);
    app.StopTFTPThread();
    EXPECT_EQ(app.GetTFTPThread(), nullptr);
    app.StopTFTPThread();
    app.StartTFTPThread();
    EXPECT_NE(app.GetTFTPThread(), nullptr);
}

TEST(ZoltAppTest, SecondApplicationObjectIsRefusedAndLeavesTheFirstIntact)
{
    CZoltApp first;
    CLogger* pLogger = GetLogger();
    CThreadManager* pManager = GetThreadManager();
    {
        CZoltApp second;
        EXPECT_EQ(GetZoltApp(), &first);
        EXPECT_EQ(GetLogger(), pLogger);
    }
    EXPECT_EQ(GetZoltApp(), &first);
    EXPECT_EQ(GetLogger(), pLogger);
    EXPECT_EQ(GetThreadManager(), pManager);
    CArray<CString> lines;
    pLogger->CopyLines(&lines);
    int iRefusals = 0;
    for (const CString& line : lines)
        if (line.Find("[CZoltApp::CZoltApp] An application object exists already") >= 0)
            ++iRefusals;
    EXPECT_EQ(iRefusals, 1);
}

TEST(MutexNamePrefixTest, IsTheGeneratorsFirstNumberUnderItsDefaultSeedAndABlank)
{
    const CString prefix = GetMutexNamePrefix();
    ASSERT_GE(prefix.GetLength(), 2);
    EXPECT_EQ(prefix.Right(1), " ");
    // The generator's default seed is 1; nothing in this program draws from it before.
    std::srand(1);
    CString expected;
    expected.Format("%d ", std::rand());
    EXPECT_EQ(prefix, expected);
    const auto other = [] { return GetMutexNamePrefix() == GetMutexNamePrefix() ? DWORD{1} : DWORD{0}; };
    EXPECT_EQ(RunOnOtherThread(other), 1u);
    EXPECT_EQ(GetMutexNamePrefix(), prefix);
}

TEST(ZoltAppTest, ApplicationMutexIsNamedZoltSpecificFree)
{
    CZoltApp app;
    HANDLE hSame = CreateMutexA(nullptr, FALSE, GetMutexNamePrefix() + " ZoltSpecificFree (0)");
    ASSERT_EQ(WaitForSingleObject(hSame, 10000), WAIT_OBJECT_0);
    EXPECT_EQ(RunOnOtherThread(
                  [&]
                  {
                      const int result = app.WaitMutex(0, 0);
                      if (result == 0)
                          app.ReleaseMutex(0);
                      return static_cast<DWORD>(result);
                  }),
              WAIT_TIMEOUT);
    ReleaseMutex(hSame);
    CloseHandle(hSame);
}

// A fresh store: the program's own key exists from start-up on, so its helpers can write below it.
TEST(ZoltAppTest, StartUpMakesTheProfileKey)
{
    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    SetRegistryStorePath((folder.Path() / "registry.ini").string().c_str());
    {
        CZoltApp app;
        app.SetStartupOptions(TestStartupOptions(folder.Path(), "ProfileKey"));
        app.InitApplicationObjects();
        HKEY hKey = nullptr;
        EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, ZOLT_PROFILE_KEY, 0, KEY_READ, &hKey), ERROR_SUCCESS);
        RegCloseKey(hKey);
        EXPECT_EQ(WriteBrowserFiltersForDll(0x01), 0);
        app.ExitInstance();
    }
    SetRegistryStorePath("");
}

TEST(ZoltAppTest, EachCurveKindFindsTheTemplateOfItsKind)
{
    CZoltApp app;
    EXPECT_EQ(app.GetCurveDocTemplate(nullptr), nullptr);
    // Stand-ins that only their addresses tell apart.
    char arrMarkers[7] = {};
    const auto Marker = [&arrMarkers](int i)
    { return reinterpret_cast<CZoltMultiDocTemplate*>(&arrMarkers[i]); };
    CZoltMultiDocTemplate** arrTemplates[] = {
        &app.m_pDocTemplateCurve,   &app.m_pDocTemplateCurveFZ, &app.m_pDocTemplateCurveHistogram,
        &app.m_pDocTemplateCurveIV, &app.m_pDocTemplateCurveIZ, &app.m_pDocTemplateCurveProfile,
        &app.m_pDocTemplateCurveZV};
    for (int i = 0; i < 7; ++i)
        *arrTemplates[i] = Marker(i);
    CCurve plain("s", "mV", 0);
    CCurveFZ fz("nm", "V", 0);
    CCurveHistogram histogram("nm", "events", 0);
    CCurveIV iv("V", "nA", 0);
    CCurveIZ iz("nm", "nA", 0);
    CCurveProfile profile("nm", "nm", 0);
    CCurveZV zv("V", "nm", 0);
    const CGraph* arrCurves[] = {&plain, &fz, &histogram, &iv, &iz, &profile, &zv};
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ(app.GetCurveDocTemplate(arrCurves[i]), Marker(i)) << i;
        EXPECT_EQ(app.GetDocTemplateOfGraph(arrCurves[i]), Marker(i)) << i;
    }
    for (CZoltMultiDocTemplate** ppTemplate : arrTemplates)
        *ppTemplate = nullptr;
    // Without frames there is no status bar, and so no font.
    EXPECT_EQ(app.GetStatusBarFont(), nullptr);
}
