#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "common/VrpnTestClient.h"
#include "platform/kits/VrpnConnection.h"
#include "platform/kits/VrpnReader.h"
#include "platform/kits/VrpnWriter.h"
#include "remote/ManipulationInstrument.h"
#include "remote/NmbMicroscopeKorvane.h"
#include "remote/NmmPayloads.h"

namespace
{
// An instrument that records what the device asks of it; its moves succeed unless told not to.
class CRecordingInstrument : public CManipulationInstrument
{
public:
    void GetScanRegion(float tfRegion[4]) override
    {
        for (int i = 0; i < 4; ++i)
            tfRegion[i] = m_tfRegion[i];
    }
    double GetScanRate() override { return m_lfRate; }
    bool SetScanRegion(float fXMin, float fXMax, float fYMin, float fYMax) override
    {
        if (!m_bRegionInReach)
            return false;
        m_calls.push_back("region");
        m_tfApplied[0] = fXMin;
        m_tfApplied[1] = fXMax;
        m_tfApplied[2] = fYMin;
        m_tfApplied[3] = fYMax;
        return true;
    }
    bool SetScanRate(double lfRate) override
    {
        m_calls.push_back("rate");
        m_lfRate = lfRate;
        return true;
    }
    bool AreFeedbackValuesAllowed(double, double, double) override { return m_bFeedbackAllowed; }
    void SetSetPoint(double lfSetPoint) override
    {
        m_calls.push_back("set point");
        m_feedback.fSetPoint = static_cast<float>(lfSetPoint);
    }
    void SetGains(double lfP, double lfI) override
    {
        m_calls.push_back("gains");
        m_feedback.fP = static_cast<float>(lfP);
        m_feedback.fI = static_cast<float>(lfI);
    }
    void StopScanning() override {}
    void StartScanning() override { m_calls.push_back("start"); }
    void PrepareContactMode() override { m_calls.push_back("contact"); }
    bool PrepareOscillatingMode() override
    {
        m_calls.push_back("oscillating");
        return m_bLockIn;
    }
    void ApplyTopography() override {}
    NmmFeedback_t ReadFeedbackValues(bool) override { return m_feedback; }
    bool IsDynamicMode() override { return m_bDynamic; }
    std::string GetScannerDescription() override { return m_strDescription; }
    int GetLineResolution() override { return m_iResolution; }
    void FillScanDataSets(CHapticSetOfDataSets* pSets) override
    {
        *pSets = CHapticSetOfDataSets();
        for (const char* pName :
             {"Topography-Forward", "Topography-Reverse", "Internal Sensor-Forward",
              "Internal Sensor-Reverse", "Lateral Force-Forward", "Lateral Force-Reverse"})
            pSets->tDataSets[pSets->iCount++] = {pName, "nm", 0.5f, 1.0f};
    }
    void FillPointDataSets(CHapticSetOfPointSets* pSets) override
    {
        *pSets = CHapticSetOfPointSets();
        pSets->iCount = 3;
        const char* NAMES[] = {"Topography", "Internal Sensor", "Lateral Force"};
        for (int i = 0; i < 3; ++i)
        {
            pSets->tstrNames[i] = NAMES[i];
            pSets->tstrUnits[i] = "V";
            pSets->tiSamples[i] = i == 0 ? 90 : 10;
        }
    }
    bool MoveTipTo(double lfX, double lfY, float, float* pfValues, int iCount) override
    {
        if (!m_bMoves)
            return false;
        m_visited.emplace_back(static_cast<float>(lfX), static_cast<float>(lfY));
        for (int i = 0; i < iCount; ++i)
            pfValues[i] = static_cast<float>(i + 1);
        return true;
    }
    int GetStabilizationTime() override { return m_iStabilization; }
    bool IsStopping() override { return false; }
    void SetClientConnected(bool bConnected) override { m_connected.push_back(bConnected); }

    float m_tfRegion[4] = {-50, -50, 50, 50};
    float m_tfApplied[4] = {};
    double m_lfRate = 200;
    NmmFeedback_t m_feedback{1.5f, 0.25f, 0, 0.75f};
    bool m_bLockIn = true;
    bool m_bFeedbackAllowed = true;
    bool m_bDynamic = false;
    bool m_bMoves = true;
    bool m_bRegionInReach = true;
    std::string m_strDescription = "Korvane: AFM - Medium_1";
    int m_iResolution = 256;
    int m_iStabilization = 0;
    std::vector<std::string> m_calls;
    std::vector<std::pair<float, float>> m_visited;
    std::vector<bool> m_connected;
};

std::string Floats(std::initializer_list<float> values)
{
    CVrpnWriter writer;
    for (float fValue : values)
        writer.Float32(fValue);
    return writer.GetBytes();
}

std::vector<float> ReadFloats(const std::string& payload, int iOffset, int iCount)
{
    CVrpnReader reader(payload.data() + iOffset, static_cast<int>(payload.size()) - iOffset);
    std::vector<float> values;
    for (int i = 0; i < iCount; ++i)
        values.push_back(reader.Float32());
    return values;
}

std::int32_t Int32At(const std::string& payload, int iOffset)
{
    CVrpnReader reader(payload.data() + iOffset, 4);
    return reader.Int32();
}

// The device on a server connection of a free port, a client connected that has had the initial
// reports; the device's main loop runs whenever the client waits.
class NmbMicroscopeKorvaneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pConnection = std::make_unique<CVrpnConnection>(0);
        ASSERT_TRUE(m_pConnection->IsWorking());
        m_pDevice =
            std::make_unique<CNmbMicroscopeKorvane>(NMM_SENDER_NAME, m_pConnection.get(), &m_instrument);
        m_client.SetIdle([this] { m_pDevice->mainloop(); });
    }
    void TearDown() override
    {
        m_client.Close();
        ServeFor(20);
        m_pDevice->ClientLost(false);
        m_pDevice.reset();
    }
    void Connect()
    {
        ASSERT_TRUE(m_client.Connect(m_pConnection->GetPort()));
        ASSERT_TRUE(m_client.WaitForType("nmm Microscope ScanrateParameter"));
    }
    void ServeFor(DWORD dwTime)
    {
        const ULONGLONG ulEnd = GetTickCount64() + dwTime;
        while (GetTickCount64() < ulEnd)
            m_pDevice->mainloop();
    }
    // The message sent, then the device's loop run until the client has an answer or a short
    // while passed.
    void SendAndServe(const std::string& strType, const std::string& payload)
    {
        ASSERT_TRUE(m_client.Send(strType, payload));
        m_client.ReadFor(60);
    }

    CRecordingInstrument m_instrument;
    std::unique_ptr<CVrpnConnection> m_pConnection;
    std::unique_ptr<CNmbMicroscopeKorvane> m_pDevice;
    CVrpnTestClient m_client;
};
} // namespace

TEST_F(NmbMicroscopeKorvaneTest, ANewClientGetsTheNamesThenTheInitialReportsInOrder)
{
    Connect();
    const std::vector<std::string>& names = m_client.DescribedNames();
    ASSERT_GE(names.size(), 4u + 1 + 2 + 7 + 1 + 10 + 23 + 7 + 31);
    EXPECT_EQ(names[4], "nmm_Microscope");
    EXPECT_EQ(names[5], "nmb Device RequestSynchronization");
    EXPECT_EQ(names[6], "nmb Device Synchronization");
    EXPECT_EQ(names[7], "vrpn_Mutex Request Index");
    EXPECT_EQ(names[13], "vrpn_Mutex Initialize");
    EXPECT_EQ(names[14], "nmm Microscope PointResultData");
    EXPECT_EQ(names[15], "nmm Microscope AFM InContactMode");
    EXPECT_EQ(names[25], "nmm Microscope HelloMessage");
    EXPECT_EQ(names[48], "nmm Microscope AFM EnterDynamicMode");
    EXPECT_EQ(names[55], "nmm Microscope GetNewPointDatasets");
    EXPECT_EQ(names.back(), "nmm Microscope MarkFinishFreehand");

    std::vector<std::string> order;
    for (const VrpnReceived_t& message : m_client.Received())
        order.push_back(message.strType);
    const std::vector<std::string> expected = {
        "nmm Microscope HelloMessage",     "nmm Microscope ScanDataset",  "nmm Microscope ReportGridSize",
        "nmm Microscope SetRegionClipped", "nmm Microscope PointDataset", "nmm Microscope AFM InContactMode",
        "nmm Microscope ScanrateParameter"};
    EXPECT_EQ(order, expected);

    const std::string hello = m_client.Of("nmm Microscope HelloMessage")[0].payload;
    ASSERT_EQ(hello.size(), 76u);
    EXPECT_EQ(hello.substr(0, 4), std::string("nM!\0", 4));
    EXPECT_EQ(hello.substr(4, 24), std::string("Korvane: AFM - Medium_1\0", 24));
    EXPECT_EQ(Int32At(hello, 68), 11);
    EXPECT_EQ(Int32At(hello, 72), 1);
    const std::string scanSets = m_client.Of("nmm Microscope ScanDataset")[0].payload;
    EXPECT_EQ(scanSets.size(), 820u);
    EXPECT_EQ(Int32At(scanSets, 0), 6);
    EXPECT_EQ(scanSets.substr(4, 19), std::string("Topography-Forward\0", 19));
    // Offset before scale.
    EXPECT_EQ(ReadFloats(scanSets, 4 + 128, 2), (std::vector<float>{1.0f, 0.5f}));
    EXPECT_EQ(m_client.Of("nmm Microscope PointDataset")[0].payload.size(), 424u);
    const std::string grid = m_client.Of("nmm Microscope ReportGridSize")[0].payload;
    EXPECT_EQ(Int32At(grid, 0), 256);
    EXPECT_EQ(Int32At(grid, 4), 256);
    EXPECT_EQ(ReadFloats(m_client.Of("nmm Microscope SetRegionClipped")[0].payload, 0, 4),
              (std::vector<float>{-50, -50, 50, 50}));
    EXPECT_EQ(ReadFloats(m_client.Of("nmm Microscope AFM InContactMode")[0].payload, 0, 4),
              (std::vector<float>{1.5f, 0.25f, 0, 0.75f}));
    EXPECT_EQ(ReadFloats(m_client.Of("nmm Microscope ScanrateParameter")[0].payload, 0, 1),
              (std::vector<float>{200}));
    EXPECT_EQ(m_instrument.m_connected, (std::vector<bool>{true}));
    EXPECT_TRUE(IsManipulationClientConnected());
}

TEST_F(NmbMicroscopeKorvaneTest, InDynamicModeTheClientHearsOfTheOscillatingModeAndALongDescriptionIsCut)
{
    m_instrument.m_bDynamic = true;
    m_instrument.m_strDescription = "Korvane: " + std::string(80, 'x');
    Connect();
    EXPECT_TRUE(m_client.Of("nmm Microscope AFM InContactMode").empty());
    ASSERT_EQ(m_client.Of("nmm Microscope AFM InOscillatingMode").size(), 1u);
    EXPECT_EQ(m_client.Of("nmm Microscope AFM InOscillatingMode")[0].payload.size(), 38u);
    const std::string hello = m_client.Of("nmm Microscope HelloMessage")[0].payload;
    ASSERT_EQ(hello.size(), 76u);
    EXPECT_EQ(hello.substr(4, 64), m_instrument.m_strDescription.substr(0, 63) + std::string(1, '\0'));
}

TEST_F(NmbMicroscopeKorvaneTest, SynchronizationRequestsAreAnsweredWithTheirValuesAndComment)
{
    Connect();
    SendAndServe(NMB_REQUEST_SYNCHRONIZATION, EncodeSynchronization(7, -9, ""));
    ASSERT_TRUE(m_client.WaitForType(NMB_SYNCHRONIZATION));
    EXPECT_EQ(m_client.Of(NMB_SYNCHRONIZATION)[0].payload, EncodeSynchronization(7, -9, ""));
    EXPECT_EQ(m_client.Of(NMB_SYNCHRONIZATION)[0].payload.size(), 12u);
    SendAndServe(NMB_REQUEST_SYNCHRONIZATION, EncodeSynchronization(1, 2, "tick"));
    ASSERT_TRUE(m_client.WaitForType(NMB_SYNCHRONIZATION, 2));
    EXPECT_EQ(m_client.Of(NMB_SYNCHRONIZATION)[1].payload, EncodeSynchronization(1, 2, "tick"));
    // A comment longer than what came is not answered.
    CVrpnWriter longer;
    longer.Int32(1);
    longer.Int32(2);
    longer.Int32(100);
    longer.Bytes("abc", 3);
    SendAndServe(NMB_REQUEST_SYNCHRONIZATION, longer.GetBytes());
    EXPECT_EQ(m_client.Of(NMB_SYNCHRONIZATION).size(), 2u);
}

TEST_F(NmbMicroscopeKorvaneTest, DrawingRoutinesVisitTheirPointsAndRefuseBadParameters)
{
    Connect();
    struct Case_t
    {
        const char* pName;
        const char* pType;
        std::string payload;
        std::vector<std::pair<float, float>> visited;
    };
    const float fHalf = std::sqrt(0.5f) * 0.5f;
    const std::vector<Case_t> cases = {
        {"a sharp line of step 3",
         "nmm Microscope DrawSharpLine",
         Floats({0, 0, 10, 0, 3}),
         {{0, 0}, {3, 0}, {6, 0}, {10, 0}}},
        {"a sharp line of step 0", "nmm Microscope DrawSharpLine", Floats({0, 0, 10, 0, 0}), {}},
        {"a sharp line between equal points", "nmm Microscope DrawSharpLine", Floats({4, 4, 4, 4, 1}), {}},
        {"a sharp line of more than 10000 points",
         "nmm Microscope DrawSharpLine",
         Floats({0, 0, 1e6f, 0, 1}),
         {}},
        {"an arc between equal angles",
         "nmm Microscope DrawSweepArcCenter",
         Floats({0, 0, 1, 2, 1, 2, 1}),
         {}},
        // From the last point (10, 0): the far points of the step at its middle, then the end.
        {"a sweep line without points between its ends",
         "nmm Microscope DrawSweepLineCenter",
         Floats({10, 0, 0, 1, 10, 1, 0.785398163f, 1, 5}),
         {{10 + fHalf, 0.5f + fHalf}, {10 - fHalf, 0.5f - fHalf}, {10, 1}}},
    };
    for (const Case_t& entry : cases)
    {
        SCOPED_TRACE(entry.pName);
        m_instrument.m_visited.clear();
        SendAndServe(entry.pType, entry.payload);
        ASSERT_EQ(m_instrument.m_visited.size(), entry.visited.size());
        for (std::size_t i = 0; i < entry.visited.size(); ++i)
        {
            EXPECT_NEAR(m_instrument.m_visited[i].first, entry.visited[i].first, 1e-5);
            EXPECT_NEAR(m_instrument.m_visited[i].second, entry.visited[i].second, 1e-5);
        }
    }
    EXPECT_EQ(m_pDevice->GetLastX(), 10);
    EXPECT_EQ(m_pDevice->GetLastY(), 1);
}

TEST_F(NmbMicroscopeKorvaneTest, ABurstOfScanToMovesOnceToItsLastPointAndAFailedMoveReportsNothing)
{
    Connect();
    m_client.ClearReceived();
    for (float fX : {1.0f, 2.0f, 3.0f})
        ASSERT_TRUE(m_client.Send("nmm Microscope ScanTo", Floats({fX, fX * 2})));
    ASSERT_TRUE(m_client.WaitForType(NMM_POINT_RESULT_DATA));
    m_client.ReadFor(60);
    ASSERT_EQ(m_instrument.m_visited.size(), 1u);
    EXPECT_EQ(m_instrument.m_visited[0], std::make_pair(3.0f, 6.0f));
    ASSERT_EQ(m_client.Of(NMM_POINT_RESULT_DATA).size(), 1u);
    const std::string point = m_client.Of(NMM_POINT_RESULT_DATA)[0].payload;
    ASSERT_EQ(point.size(), 32u);
    EXPECT_EQ(ReadFloats(point, 0, 2), (std::vector<float>{3, 6}));
    EXPECT_EQ(Int32At(point, 16), 3);
    EXPECT_EQ(ReadFloats(point, 20, 3), (std::vector<float>{1, 2, 3}));

    m_instrument.m_bMoves = false;
    SendAndServe("nmm Microscope ScanTo", Floats({9, 9}));
    EXPECT_EQ(m_client.Of(NMM_POINT_RESULT_DATA).size(), 1u);
    EXPECT_EQ(m_pDevice->GetLastX(), 3);
    EXPECT_EQ(m_pDevice->GetLastY(), 6);
}

TEST_F(NmbMicroscopeKorvaneTest, TheRegionTheClientSetsIsAppliedAsASquareAndReportedAsItCame)
{
    Connect();
    m_client.ClearReceived();
    SendAndServe("nmm Microscope SetRegionNM", Floats({100, 200, 300, 350}));
    ASSERT_TRUE(m_client.WaitForType("nmm Microscope SetRegionClipped"));
    EXPECT_EQ(ReadFloats(m_client.Of("nmm Microscope SetRegionClipped")[0].payload, 0, 4),
              (std::vector<float>{100, 200, 300, 350}));
    EXPECT_EQ(std::vector<float>(m_instrument.m_tfApplied, m_instrument.m_tfApplied + 4),
              (std::vector<float>{100, 300, 200, 350}));

    // A region without width, or a rate that is not positive, applies nothing: the current values
    // go back.
    m_instrument.m_calls.clear();
    m_client.ClearReceived();
    SendAndServe("nmm Microscope SetRegionNM", Floats({300, 0, 100, 50}));
    SendAndServe("nmm Microscope SetRateNM", Floats({0}));
    EXPECT_TRUE(m_instrument.m_calls.empty());
    ASSERT_TRUE(m_client.WaitForType("nmm Microscope ScanrateParameter"));
    EXPECT_EQ(ReadFloats(m_client.Of("nmm Microscope SetRegionClipped")[0].payload, 0, 4),
              (std::vector<float>{-50, -50, 50, 50}));
    SendAndServe("nmm Microscope SetRateNM", Floats({500}));
    EXPECT_EQ(m_instrument.m_lfRate, 500);

    // A region the instrument cannot reach is not kept: the current one goes back.
    m_instrument.m_bRegionInReach = false;
    m_client.ClearReceived();
    SendAndServe("nmm Microscope SetRegionNM", Floats({1e6f, 1e6f, 1e6f + 100, 1e6f + 100}));
    ASSERT_TRUE(m_client.WaitForType("nmm Microscope SetRegionClipped"));
    EXPECT_EQ(ReadFloats(m_client.Of("nmm Microscope SetRegionClipped")[0].payload, 0, 4),
              (std::vector<float>{-50, -50, 50, 50}));
}

TEST_F(NmbMicroscopeKorvaneTest, ContactModeIsReportedAfterTheStabilizationTime)
{
    Connect();
    m_client.ClearReceived();
    m_instrument.m_iStabilization = 500;
    const ULONGLONG ulStart = GetTickCount64();
    ASSERT_TRUE(m_client.Send("nmm Microscope AFM EnterContactMode", Floats({2, 3, 4, 0.5f})));
    ASSERT_TRUE(m_client.WaitForType("nmm Microscope AFM InContactMode"));
    EXPECT_GE(GetTickCount64() - ulStart, 500u);
    EXPECT_EQ(ReadFloats(m_client.Of("nmm Microscope AFM InContactMode")[0].payload, 0, 4),
              (std::vector<float>{2, 3, 0, 0.5f}));
    EXPECT_EQ(m_pDevice->GetMode(), 2);

    // Without a lock-in the oscillating mode falls back to reporting contact.
    m_instrument.m_iStabilization = 0;
    m_instrument.m_bLockIn = false;
    SendAndServe("nmm Microscope AFM EnterOscillatingMode",
                 Floats({1, 1, 1, 1, 1, 1, 0, 0, 1}) + std::string("\0\0", 2));
    EXPECT_TRUE(m_client.WaitForType("nmm Microscope AFM InContactMode", 2));
    EXPECT_EQ(m_pDevice->GetMode(), 2);
    m_instrument.m_bLockIn = true;
    SendAndServe("nmm Microscope AFM EnterOscillatingMode",
                 Floats({1, 1, 1, 1, 1, 1, 0, 0, 1}) + std::string("\0\0", 2));
    EXPECT_TRUE(m_client.WaitForType("nmm Microscope AFM InOscillatingMode"));
    EXPECT_EQ(m_pDevice->GetMode(), 1);

    // Gains or a set point the bars would refuse (judged in the unit the switched mode gives): the
    // mode switches as the Dynamic button would, but neither gains nor set point are applied, and
    // the client hears the switched mode with the values in force.
    m_instrument.m_bFeedbackAllowed = false;
    m_instrument.m_calls.clear();
    SendAndServe("nmm Microscope AFM EnterContactMode", Floats({2, 3, 4, 1e9f}));
    EXPECT_TRUE(m_client.WaitForType("nmm Microscope AFM InContactMode", 3));
    EXPECT_EQ(m_pDevice->GetMode(), 2);
    SendAndServe("nmm Microscope AFM EnterOscillatingMode",
                 Floats({1, 1, 1, 1e9f, 1, 1, 0, 0, 1}) + std::string("\0\0", 2));
    EXPECT_TRUE(m_client.WaitForType("nmm Microscope AFM InOscillatingMode", 2));
    EXPECT_EQ(m_instrument.m_calls, (std::vector<std::string>{"contact", "oscillating"}));
    EXPECT_EQ(m_pDevice->GetMode(), 1);
    EXPECT_EQ(ReadFloats(m_client.Of("nmm Microscope AFM InOscillatingMode").back().payload, 0, 4),
              ReadFloats(m_client.Of("nmm Microscope AFM InOscillatingMode").front().payload, 0, 4));
}

TEST_F(NmbMicroscopeKorvaneTest, BrokenControlMessagesApplyNothing)
{
    Connect();
    m_instrument.m_calls.clear();
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case_t
    {
        const char* pType;
        std::string payload;
    };
    const std::vector<Case_t> full = {
        {"nmm Microscope AFM EnterOscillatingMode",
         Floats({1, 1, 1, 1, 1, 1, 0, 0, 1}) + std::string("\0\0", 2)},
        {"nmm Microscope AFM EnterContactMode", Floats({1, 1, 1, 1})},
        {"nmm Microscope DrawSharpLine", Floats({0, 0, 5, 0, 1})},
        {"nmm Microscope DrawSweepLineCenter", Floats({0, 0, 0, 1, 5, 0, 0, 1, 1})},
        {"nmm Microscope DrawSweepArcCenter", Floats({0, 0, 0, 1, 1, 1, 0.5f})},
        {"nmm Microscope ScanTo", Floats({1, 1})},
        {"nmm Microscope SetRegionNM", Floats({0, 0, 10, 10})},
        {"nmm Microscope SetRateNM", Floats({10})},
        {"nmm Microscope ZagToCenter", Floats({1, 1, 0, 1, 0})},
    };
    for (const Case_t& entry : full)
    {
        SCOPED_TRACE(entry.pType);
        // One byte short, and whole but with a coordinate that is not a number.
        SendAndServe(entry.pType, entry.payload.substr(0, entry.payload.size() - 1));
        std::string nan = entry.payload;
        const std::string nanBytes = Floats({fNaN});
        nan.replace(0, 4, nanBytes);
        SendAndServe(entry.pType, nan);
    }
    // Every control message whose layout reads something, one byte short of it.
    constexpr int AFM_LENGTHS[7] = {20, 38, 16, 44, 20, 28, 68};
    constexpr int SPM_LENGTHS[31] = {4, 4, 0, 0,  0,  20, 36, 28, 36, 28, 8,  12, 28, 16, 4, 16,
                                     4, 0, 0, 20, 20, 8,  8,  4,  4,  4,  48, 4,  0,  2,  0};
    for (int i = 0; i < 7; ++i)
        ASSERT_TRUE(m_client.Send(NMM_AFM_CONTROL_NAMES[i], std::string(AFM_LENGTHS[i] - 1, '\1')));
    for (int i = 0; i < 31; ++i)
    {
        if (SPM_LENGTHS[i] > 0)
        {
            ASSERT_TRUE(m_client.Send(NMM_SPM_CONTROL_NAMES[i], std::string(SPM_LENGTHS[i] - 1, '\1')));
        }
    }
    m_client.ReadFor(100);
    EXPECT_TRUE(m_instrument.m_calls.empty());
    EXPECT_TRUE(m_instrument.m_visited.empty());

    // Data-set requests whose count the payload does not hold are dropped; a count above the
    // record's 18 keeps the first 18.
    CVrpnWriter huge;
    huge.Int32(0x7FFFFFFF);
    huge.FixedText("Topography", 64);
    SendAndServe("nmm Microscope GetNewScanDatasets", huge.GetBytes());
    SendAndServe("nmm Microscope GetNewPointDatasets", huge.GetBytes());
    EXPECT_EQ(m_pDevice->GetRequestedScanSets().iCount, 0);
    EXPECT_EQ(m_pDevice->GetRequestedPointSets().iCount, 4);
    CVrpnWriter twenty;
    twenty.Int32(20);
    for (int i = 0; i < 20; ++i)
        twenty.FixedText(("set " + std::to_string(i)).c_str(), 64);
    SendAndServe("nmm Microscope GetNewScanDatasets", twenty.GetBytes());
    EXPECT_EQ(m_pDevice->GetRequestedScanSets().iCount, 18);
    EXPECT_EQ(m_pDevice->GetRequestedScanSets().tstrNames[17], "set 17");

    // The server still answers.
    m_client.ClearReceived();
    SendAndServe("nmm Microscope MarkModify", "");
    EXPECT_TRUE(m_client.WaitForType("nmm Microscope AFM InModMode"));
}

TEST_F(NmbMicroscopeKorvaneTest, LinesReachOnlyAClientAndANewResolutionIsReportedFirst)
{
    const std::vector<std::vector<float>> buffers(6, std::vector<float>(128, 1.0f));
    m_pDevice->ReportLine(buffers, 5, 128);
    Connect();
    EXPECT_TRUE(m_client.Of("nmm Microscope WindowLineData").empty());
    m_client.ClearReceived();

    std::vector<std::vector<float>> line(6, std::vector<float>(128));
    for (int iField = 0; iField < 6; ++iField)
        for (int i = 0; i < 128; ++i)
            line[static_cast<std::size_t>(iField)][static_cast<std::size_t>(i)] =
                static_cast<float>(iField * 1000 + i);
    m_pDevice->ReportLine(line, 5, 128);
    ASSERT_TRUE(m_client.WaitForType("nmm Microscope WindowLineData"));
    ASSERT_EQ(m_client.Received().size(), 2u);
    EXPECT_EQ(m_client.Received()[0].strType, "nmm Microscope ReportGridSize");
    EXPECT_EQ(Int32At(m_client.Received()[0].payload, 0), 128);
    const std::string data = m_client.Received()[1].payload;
    ASSERT_EQ(data.size(), 32u + 4 * 128 * 6);
    EXPECT_EQ(Int32At(data, 0), 0);
    EXPECT_EQ(Int32At(data, 4), 128 - 1 - 5);
    EXPECT_EQ(Int32At(data, 8), 1);
    EXPECT_EQ(Int32At(data, 12), 0);
    EXPECT_EQ(Int32At(data, 16), 128);
    EXPECT_EQ(Int32At(data, 20), 6);
    // Point by point, field by field.
    EXPECT_EQ(ReadFloats(data, 32, 7), (std::vector<float>{0, 1000, 2000, 3000, 4000, 5000, 1}));

    m_pDevice->ReportLine(line, 6, 128);
    ASSERT_TRUE(m_client.WaitForType("nmm Microscope WindowLineData", 2));
    EXPECT_EQ(m_client.Of("nmm Microscope ReportGridSize").size(), 1u);
}

TEST_F(NmbMicroscopeKorvaneTest, TheClientsLossIsTheOwnersAndTheNextClientIsServed)
{
    Connect();
    m_client.Close();
    ServeFor(100);
    EXPECT_EQ(m_instrument.m_connected, (std::vector<bool>{true, false}));
    EXPECT_FALSE(IsManipulationClientConnected());
    Connect();
    EXPECT_EQ(m_client.Of("nmm Microscope HelloMessage").size(), 1u);
}
