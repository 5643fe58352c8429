#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <mutex>
#include <thread>

#include "common/VrpnTestClient.h"
#include "platform/kits/VrpnConnection.h"
#include "remote/LoopbackClient.h"
#include "remote/ManipulationInstrument.h"
#include "remote/NmbMicroscopeKorvane.h"

namespace
{
constexpr const char* SCAN_TO = "nmm Microscope ScanTo";

// An instrument that records what the device asks of it; its scan is 200 nm wide at (50, 60) and a
// move reads the values 1, 2, 3.
class CRecordingInstrument : public CManipulationInstrument
{
public:
    void GetScanRegion(double* plfXMin, double* plfXMax, double* plfYMin, double* plfYMax) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        *plfXMin = m_lfCX - m_lfSize / 2;
        *plfXMax = m_lfCX + m_lfSize / 2;
        *plfYMin = m_lfCY - m_lfSize / 2;
        *plfYMax = m_lfCY + m_lfSize / 2;
    }
    double GetScanRate() override { return m_lfSize * 2.0; }
    void SetScanRegion(double lfXMin, double lfXMax, double lfYMin, double) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_lfSize = lfXMax - lfXMin;
            m_lfCX = lfXMin + m_lfSize / 2;
            m_lfCY = lfYMin + m_lfSize / 2;
        }
        Record("region");
    }
    BOOL SetScanRate(double) override
    {
        Record("rate");
        return TRUE;
    }
    void SetSetPoint(double lfSetPoint) override
    {
        m_lfSetPoint = lfSetPoint;
        Record("set point");
    }
    void SetGains(double lfP, double lfI) override
    {
        m_lfP = lfP;
        m_lfI = lfI;
        Record("gains");
    }
    void StopScanning() override {}
    void StartScanning() override { Record("start"); }
    void PrepareContactMode() override { Record("contact"); }
    BOOL PrepareOscillatingMode() override
    {
        Record("oscillating");
        return TRUE;
    }
    void ApplyTopography() override {}
    ManipulationFeedback_t ReadFeedbackValues(bool) override
    {
        ManipulationFeedback_t values;
        values.lfP = m_lfP;
        values.lfI = m_lfI;
        values.lfSetPoint = m_lfSetPoint;
        return values;
    }
    BOOL MoveTipTo(float fX, float fY, float, float* pfValues, int iCount) override
    {
        if (!m_bMovesWork)
            return FALSE;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_arrMoves.emplace_back(fX, fY);
        }
        for (int i = 0; i < iCount; ++i)
            pfValues[i] = static_cast<float>(i + 1);
        return TRUE;
    }
    CString GetScannerDescription() override { return m_strDescription; }
    void FillScanDataSets(CHapticSetOfDataSets* pSets) override
    {
        pSets->m_iCount = 6;
        for (int i = 0; i < 6; ++i)
            std::snprintf(pSets->m_arrDataSets[i].m_szName, HAPTIC_NAME_SIZE, "Set %d", i);
    }
    void FillPointDataSets(CHapticSetOfPointSets* pSets) override
    {
        pSets->m_iCount = 3;
        for (int i = 0; i < 3; ++i)
            std::snprintf(pSets->m_arrNames[i], HAPTIC_NAME_SIZE, "Point %d", i);
    }
    int GetLineResolution() override { return m_iResolution; }
    bool IsDynamicMode() override { return m_bDynamic; }
    int GetStabilizationTime() override { return m_iStabilization; }
    void SetClientConnected(bool bConnected) override { Record(bConnected ? "connected" : "not connected"); }
    bool IsStopping() override { return false; }

    void Record(const std::string& strWhat)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_arrCalls.push_back(strWhat);
    }
    std::vector<std::pair<float, float>> Moves()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_arrMoves;
    }
    std::vector<std::string> Calls()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_arrCalls;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_arrMoves.clear();
        m_arrCalls.clear();
    }

    std::atomic<bool> m_bDynamic{false};
    std::atomic<bool> m_bMovesWork{true};
    std::atomic<int> m_iResolution{128};
    std::atomic<int> m_iStabilization{0};
    CString m_strDescription = "Korvane: AFM - Medium_1";

private:
    std::mutex m_mutex;
    double m_lfSize = 200;
    double m_lfCX = 50;
    double m_lfCY = 60;
    double m_lfP = 0.5;
    double m_lfI = 0.25;
    double m_lfSetPoint = 100;
    std::vector<std::pair<float, float>> m_arrMoves;
    std::vector<std::string> m_arrCalls;
};

// A device on a connection of a free port, turned on a thread of its own as the server's worker
// turns it; work given to RunOnWorker runs there between two turns.
class NmbMicroscopeKorvaneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pConnection = std::make_unique<CVrpnConnection>(0);
        ASSERT_TRUE(m_pConnection->DoingOkay());
        m_pDevice = std::make_unique<CNmbMicroscopeKorvane>(CNmbMicroscopeKorvane::DEVICE_NAME,
                                                            m_pConnection.get(), &m_instrument);
        m_thread = std::thread(
            [this]
            {
                while (!m_bStop)
                {
                    m_pDevice->mainloop();
                    std::function<void()> work;
                    {
                        std::lock_guard<std::mutex> lock(m_mutexWork);
                        work.swap(m_work);
                    }
                    if (work)
                    {
                        work();
                        m_bWorkDone = true;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            });
    }
    void TearDown() override
    {
        m_bStop = true;
        m_thread.join();
        m_pDevice.reset();
    }
    void RunOnWorker(std::function<void()> work)
    {
        m_bWorkDone = false;
        {
            std::lock_guard<std::mutex> lock(m_mutexWork);
            m_work = std::move(work);
        }
        const ULONGLONG ulEnd = GetTickCount64() + VRPN_TEST_BOUND_MS;
        while (!m_bWorkDone && GetTickCount64() < ulEnd)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A client past its initial reports.
    void Open(CVrpnTestClient& client)
    {
        ASSERT_TRUE(client.Open(m_pConnection->GetListeningPort()));
        ASSERT_TRUE(client.WaitFor("nmm Microscope ScanrateParameter"));
        Fence(client);
        client.Forget();
        m_instrument.Clear();
    }
    // A message the server answers at once, to know that what came before has been handled.
    void Fence(CVrpnTestClient& client)
    {
        const std::size_t nEchoes = client.MessagesOf("nmm Microscope AFM InImgMode").size();
        client.SendMessage("nmm Microscope MarkImage", "");
        ASSERT_TRUE(client.WaitFor("nmm Microscope AFM InImgMode", VRPN_TEST_BOUND_MS, nEchoes + 1));
    }

    CRecordingInstrument m_instrument;
    std::unique_ptr<CVrpnConnection> m_pConnection;
    std::unique_ptr<CNmbMicroscopeKorvane> m_pDevice;
    std::thread m_thread;
    std::atomic<bool> m_bStop{false};
    std::mutex m_mutexWork;
    std::function<void()> m_work;
    std::atomic<bool> m_bWorkDone{false};
};
} // namespace

TEST_F(NmbMicroscopeKorvaneTest, ANewClientGetsTheNamesThenTheInitialReportsInOrder)
{
    for (const bool bDynamic : {false, true})
    {
        m_instrument.m_bDynamic = bDynamic;
        CVrpnTestClient client;
        ASSERT_TRUE(client.Open(m_pConnection->GetListeningPort()));
        ASSERT_TRUE(client.WaitFor("nmm Microscope ScanrateParameter"));
        const char* pszMode =
            bDynamic ? "nmm Microscope AFM InOscillatingMode" : "nmm Microscope AFM InContactMode";
        EXPECT_EQ(client.ReportOrder(),
                  (std::vector<std::string>{"nmm Microscope HelloMessage", "nmm Microscope ScanDataset",
                                            "nmm Microscope ReportGridSize",
                                            "nmm Microscope SetRegionClipped", "nmm Microscope PointDataset",
                                            pszMode, "nmm Microscope ScanrateParameter"}));
        const std::vector<std::string>& arrNames = client.DescribedNames();
        ASSERT_EQ(arrNames.size(), 4u + 1 + 2 + 7 + 1 + 10 + 23 + 7 + 31);
        EXPECT_EQ(arrNames[4], "nmm_Microscope");
        EXPECT_EQ(arrNames[5], "nmb Device RequestSynchronization");
        EXPECT_EQ(arrNames[7], "vrpn_Mutex Request Index");
        EXPECT_EQ(arrNames[14], "nmm Microscope PointResultData");
        EXPECT_EQ(arrNames[15], "nmm Microscope AFM InContactMode");
        EXPECT_EQ(arrNames[25], "nmm Microscope HelloMessage");
        EXPECT_EQ(arrNames[48], "nmm Microscope AFM EnterDynamicMode");
        EXPECT_EQ(arrNames[55], "nmm Microscope GetNewPointDatasets");
        EXPECT_EQ(arrNames.back(), "nmm Microscope MarkFinishFreehand");

        const std::string strHello = client.MessagesOf("nmm Microscope HelloMessage").front().strPayload;
        ASSERT_EQ(strHello.size(), 76u);
        EXPECT_EQ(strHello.substr(0, 4), std::string("nM!\0", 4));
        EXPECT_EQ(std::string(strHello.c_str() + 4), "Korvane: AFM - Medium_1");
        EXPECT_EQ(GetBE32(strHello, 68), 11);
        EXPECT_EQ(GetBE32(strHello, 72), 1);
        EXPECT_EQ(client.MessagesOf("nmm Microscope ScanDataset").front().strPayload.size(), 820u);
        EXPECT_EQ(client.MessagesOf("nmm Microscope PointDataset").front().strPayload.size(), 424u);
        const std::string strGrid = client.MessagesOf("nmm Microscope ReportGridSize").front().strPayload;
        EXPECT_EQ(GetBE32(strGrid, 0), 128);
        EXPECT_EQ(GetBE32(strGrid, 4), 128);
        const std::string strRegion = client.MessagesOf("nmm Microscope SetRegionClipped").front().strPayload;
        EXPECT_EQ(GetBEFloat(strRegion, 0), -50.0f);
        EXPECT_EQ(GetBEFloat(strRegion, 4), -40.0f);
        EXPECT_EQ(GetBEFloat(strRegion, 8), 150.0f);
        EXPECT_EQ(GetBEFloat(strRegion, 12), 160.0f);
        EXPECT_EQ(client.MessagesOf(pszMode).front().strPayload.size(), bDynamic ? 38u : 16u);
        EXPECT_EQ(GetBEFloat(client.MessagesOf("nmm Microscope ScanrateParameter").front().strPayload, 0),
                  400.0f);
        client.Close();
        ASSERT_TRUE(CameTrue([&] { return !CNmbMicroscopeKorvane::IsClientConnected(); }));
    }
}

TEST_F(NmbMicroscopeKorvaneTest, TheDrawingRoutinesVisitTheirPointsAndRefuseBadParameters)
{
    CVrpnTestClient client;
    Open(client);
    using Points = std::vector<std::pair<float, float>>;
    const struct
    {
        const char* pszCase;
        const char* pszType;
        std::vector<float> arrValues;
        Points visited;
    } cases[] = {
        {"a sharp line of step 3",
         "nmm Microscope DrawSharpLine",
         {0, 0, 10, 0, 3},
         {{0, 0}, {3, 0}, {6, 0}, {10, 0}}},
        {"a sharp line of step 0", "nmm Microscope DrawSharpLine", {0, 0, 10, 0, 0}, {}},
        {"a sharp line of equal points", "nmm Microscope DrawSharpLine", {5, 5, 5, 5, 1}, {}},
        {"a sharp line of more than 10000 points", "nmm Microscope DrawSharpLine", {0, 0, 20000, 0, 1}, {}},
        {"an arc of equal angles", "nmm Microscope DrawSweepArcCenter", {0, 0, 1, 2, 1, 2, 1}, {}},
        // Shorter than a step: the final sweep only, from the last point (10, 0).
        {"a sweep line without a whole step",
         "nmm Microscope DrawSweepLineCenter",
         {0, 0, 0, 2, 2, 0, 0, 2, 5},
         {{7, 0}, {5, 0}, {2, 0}}},
    };
    for (const auto& drawing : cases)
    {
        m_instrument.Clear();
        ASSERT_TRUE(client.SendFloats(drawing.pszType, drawing.arrValues));
        Fence(client);
        EXPECT_EQ(m_instrument.Moves(), drawing.visited) << drawing.pszCase;
        EXPECT_EQ(client.MessagesOf("nmm Microscope PointResultData").size(), drawing.visited.size())
            << drawing.pszCase;
        client.Forget();
    }
}

TEST_F(NmbMicroscopeKorvaneTest, ScanToBurstsMoveOnceAndAFailedMoveReportsNothing)
{
    CVrpnTestClient client;
    Open(client);
    std::string strBurst;
    for (const float f : {1.0f, 2.0f, 3.0f})
    {
        std::string payload;
        PutBEFloat(payload, f);
        PutBEFloat(payload, f * 10);
        strBurst += CVrpnTestClient::Frame(client.DescribeType(SCAN_TO), 0, payload);
    }
    ASSERT_TRUE(client.SendRaw(strBurst));
    ASSERT_TRUE(client.WaitFor("nmm Microscope PointResultData"));
    Fence(client);
    EXPECT_EQ(m_instrument.Moves(), (std::vector<std::pair<float, float>>{{3.0f, 30.0f}}));
    const auto arrResults = client.MessagesOf("nmm Microscope PointResultData");
    ASSERT_EQ(arrResults.size(), 1u);
    const std::string& strResult = arrResults.front().strPayload;
    ASSERT_EQ(strResult.size(), 20u + 4 * 3);
    EXPECT_EQ(GetBEFloat(strResult, 0), 3.0f);
    EXPECT_EQ(GetBEFloat(strResult, 4), 30.0f);
    EXPECT_EQ(GetBE32(strResult, 16), 3);
    EXPECT_EQ(GetBEFloat(strResult, 20), 1.0f);
    EXPECT_EQ(GetBEFloat(strResult, 28), 3.0f);

    m_instrument.m_bMovesWork = false;
    client.Forget();
    ASSERT_TRUE(client.SendFloats(SCAN_TO, {7, 8}));
    Fence(client);
    EXPECT_TRUE(client.MessagesOf("nmm Microscope PointResultData").empty());
    EXPECT_EQ(m_pDevice->GetLastX(), 3.0f) << "a failed move keeps the last point";
}

TEST_F(NmbMicroscopeKorvaneTest, SetRegionNMSetsTheSquareAndReportsItBackExactly)
{
    CVrpnTestClient client;
    Open(client);
    ASSERT_TRUE(client.SendFloats("nmm Microscope SetRegionNM", {100, 200, 300, 350}));
    ASSERT_TRUE(client.WaitFor("nmm Microscope SetRegionClipped"));
    std::string strExpected;
    for (const float f : {100.0f, 200.0f, 300.0f, 350.0f})
        PutBEFloat(strExpected, f);
    EXPECT_EQ(client.MessagesOf("nmm Microscope SetRegionClipped").front().strPayload, strExpected);
    double lfXMin = 0, lfXMax = 0, lfYMin = 0, lfYMax = 0;
    m_instrument.GetScanRegion(&lfXMin, &lfXMax, &lfYMin, &lfYMax);
    EXPECT_EQ((std::vector<double>{lfXMin, lfXMax, lfYMin, lfYMax}),
              (std::vector<double>{100, 300, 200, 400}))
        << "a 200 nm square centred at (200, 300)";

    // An empty region applies nothing and reports the current one.
    client.Forget();
    m_instrument.Clear();
    ASSERT_TRUE(client.SendFloats("nmm Microscope SetRegionNM", {300, 200, 300, 350}));
    ASSERT_TRUE(client.WaitFor("nmm Microscope SetRegionClipped"));
    EXPECT_TRUE(m_instrument.Calls().empty());
    EXPECT_EQ(GetBEFloat(client.MessagesOf("nmm Microscope SetRegionClipped").front().strPayload, 8), 300.0f);
}

TEST_F(NmbMicroscopeKorvaneTest, EnterContactModeAnswersAfterTheStabilizationTimeWithoutD)
{
    CVrpnTestClient client;
    Open(client);
    m_instrument.m_iStabilization = 500;
    const ULONGLONG ulSent = GetTickCount64();
    ASSERT_TRUE(client.SendFloats("nmm Microscope AFM EnterContactMode", {2, 3, 4, 50}));
    ASSERT_TRUE(client.WaitFor("nmm Microscope AFM InContactMode"));
    const ULONGLONG ulTook = GetTickCount64() - ulSent;
    EXPECT_GE(ulTook, 490u);
    EXPECT_LT(ulTook, 5000u);
    const std::string strMode = client.MessagesOf("nmm Microscope AFM InContactMode").front().strPayload;
    EXPECT_EQ(GetBEFloat(strMode, 0), 2.0f);
    EXPECT_EQ(GetBEFloat(strMode, 4), 3.0f);
    EXPECT_EQ(GetBEFloat(strMode, 8), 0.0f);
    EXPECT_EQ(GetBEFloat(strMode, 12), 50.0f);
    EXPECT_EQ(m_pDevice->GetMode(), 2);
}

TEST_F(NmbMicroscopeKorvaneTest, ShortPayloadsNaNsAndImpossibleCountsApplyNothing)
{
    CVrpnTestClient client;
    Open(client);
    const struct
    {
        const char* pszName;
        std::size_t nLength;
    } controls[] = {
        {"nmm Microscope AFM EnterOscillatingMode", 38},
        {"nmm Microscope AFM EnterContactMode", 16},
        {"nmm Microscope GetNewPointDatasets", 4},
        {"nmm Microscope GetNewScanDatasets", 4},
        {"nmm Microscope DrawSharpLine", 20},
        {"nmm Microscope DrawSweepLineCenter", 36},
        {"nmm Microscope DrawSweepArcCenter", 28},
        {"nmm Microscope ScanTo", 8},
        {"nmm Microscope SetRegionNM", 16},
        {"nmm Microscope SetRateNM", 4},
        {"nmm Microscope ZagToCenter", 20},
        {"nmm Microscope SetScanAngle", 4},
    };
    for (const auto& control : controls)
    {
        std::string payload;
        for (std::size_t i = 0; i < control.nLength / 4; ++i)
            PutBEFloat(payload, 1.0f + static_cast<float>(i));
        payload.resize(control.nLength - 1);
        ASSERT_TRUE(client.SendMessage(control.pszName, payload)) << control.pszName;
    }
    const float fNaN = std::nanf("");
    ASSERT_TRUE(client.SendFloats(SCAN_TO, {fNaN, 1}));
    ASSERT_TRUE(client.SendFloats("nmm Microscope DrawSharpLine", {0, 0, fNaN, 0, 1}));
    ASSERT_TRUE(client.SendFloats("nmm Microscope AFM EnterContactMode", {1, 1, 1, fNaN}));
    std::string strHuge;
    PutBE32(strHuge, 0x7FFFFFFF);
    strHuge.append(64, 'n');
    ASSERT_TRUE(client.SendMessage("nmm Microscope GetNewScanDatasets", strHuge));
    ASSERT_TRUE(client.SendMessage("nmm Microscope GetNewPointDatasets", strHuge));
    Fence(client);
    EXPECT_TRUE(m_instrument.Moves().empty());
    EXPECT_EQ(m_instrument.Calls(), std::vector<std::string>{});
    EXPECT_EQ(m_pDevice->GetRequestedScanSets().m_iCount, 0);
    EXPECT_EQ(m_pDevice->GetRequestedPointSets().m_iCount, 4) << "the sets of the initial reports";
    const std::vector<std::string> arrReports = client.ReportOrder();
    EXPECT_EQ(arrReports, std::vector<std::string>{"nmm Microscope AFM InImgMode"});

    // More names than the record holds: the first 18 are kept.
    std::string strMany;
    PutBE32(strMany, 20);
    for (int i = 0; i < 20; ++i)
    {
        char name[64] = {};
        std::snprintf(name, sizeof name, "Set %d", i);
        strMany.append(name, sizeof name);
    }
    ASSERT_TRUE(client.SendMessage("nmm Microscope GetNewScanDatasets", strMany));
    Fence(client);
    EXPECT_EQ(m_pDevice->GetRequestedScanSets().m_iCount, 18);
    EXPECT_STREQ(m_pDevice->GetRequestedScanSets().m_arrNames[17], "Set 17");
}

TEST_F(NmbMicroscopeKorvaneTest, SynchronizationIsAnsweredWithTheSameValues)
{
    CVrpnTestClient client;
    Open(client);
    std::string strRequest;
    for (const std::uint32_t u : {5u, 9u, 0u})
        PutBE32(strRequest, u);
    ASSERT_TRUE(client.SendMessage("nmb Device RequestSynchronization", strRequest));
    ASSERT_TRUE(client.WaitFor("nmb Device Synchronization"));
    EXPECT_EQ(client.MessagesOf("nmb Device Synchronization").front().strPayload, strRequest);
    // A comment longer than the payload is not answered.
    client.Forget();
    std::string strLying;
    for (const std::uint32_t u : {1u, 2u, 40u})
        PutBE32(strLying, u);
    ASSERT_TRUE(client.SendMessage("nmb Device RequestSynchronization", strLying + "ab"));
    Fence(client);
    EXPECT_TRUE(client.MessagesOf("nmb Device Synchronization").empty());
}

TEST_F(NmbMicroscopeKorvaneTest, AResolutionChangeIsReportedBeforeTheNextLine)
{
    CVrpnTestClient client;
    Open(client);
    m_instrument.m_iResolution = 4;
    std::vector<std::vector<float>> arrBuffers(6, std::vector<float>{1, 2, 3, 4});
    RunOnWorker([&] { m_pDevice->OnLineAcquired(arrBuffers, 1); });
    ASSERT_TRUE(client.WaitFor("nmm Microscope WindowLineData"));
    EXPECT_EQ(client.ReportOrder(),
              (std::vector<std::string>{"nmm Microscope ReportGridSize", "nmm Microscope WindowLineData"}));
    const std::string strLine = client.MessagesOf("nmm Microscope WindowLineData").front().strPayload;
    ASSERT_EQ(strLine.size(), 32u + 4 * 4 * 6);
    EXPECT_EQ(GetBE32(strLine, 4), 2) << "y = res - 1 - row";
    EXPECT_EQ(GetBE32(strLine, 16), 4);
    EXPECT_EQ(GetBE32(strLine, 20), 6);
    EXPECT_EQ(GetBEFloat(strLine, 32 + 4 * 6), 2.0f) << "the fields of the second point";
}
