#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "acquisition/ApproachMotor.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/SavingOptions.h"
#include "common/ZoltAppTest.h"
#include "data/ImageSTMAcquired.h"
#include "devices/Electronics.h"
#include "devices/LockIn.h"
#include "devices/PLL.h"

namespace
{
// What still existed when the control unit was called.
struct Call_t
{
    std::string strName;
    bool bImages;
    bool bMicro;
    bool bMotor;
    bool bTopo;
    bool bPLL;
    bool bSettings;
    bool bChannels;
    bool bPio;
    bool bDPRam;
    bool bThread;
};

// A control unit that records its calls, with a lock-in board whose PLL shows when it went.
class CRecordingUnit : public CElectronics
{
public:
    void SetHighVoltageOn(bool bOn) override { Record(bOn ? "high voltage on" : "high voltage off"); }
    void SetLaser(bool, bool, bool) override { Record("output switch"); }
    void SetInputGain(int, double) override { Record("gains at rest"); }
    void SetBiasSwitch(bool bOn) override
    {
        CElectronics::SetBiasSwitch(bOn);
        Record("bias switch");
    }
    void ShowShutdownText() override { Record("shutdown text"); }
    void Close() override
    {
        Record("close");
        CElectronics::Close();
    }

    CDADoc* m_pDoc = nullptr;
    std::vector<Call_t> m_arrCalls;

private:
    void Record(const char* pszName)
    {
        const CCommonLockIn* pLockIn = GetLockIn(0);
        const CDADoc* pDoc = GetDADoc();
        m_arrCalls.push_back({pszName, pDoc && pDoc->m_ppDataFwd[0] != nullptr, GetMicro() != nullptr,
                              GetMotor() != nullptr, GetTopo() != nullptr, pLockIn && pLockIn->m_pPLL,
                              GetSavingOptions() != nullptr || GetScanOptions() != nullptr ||
                                  GetFeedback() != nullptr || Get2ndFeedback(0) != nullptr,
                              GetChannelsManagerInput() != nullptr, GetPio() != nullptr,
                              GetDPRam() != nullptr, GetThreadDSP() != nullptr});
    }
};

class DADocTeardownTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        m_head.m_strType = "AFM";
        m_head.m_strApproach = "DC Motor";
        SetHeadSettings(&m_head);
        ASSERT_TRUE(m_unit.AddLockIn(0, std::make_unique<CLockIn>(0)));
        m_unit.GetLockIn(0)->Initialize();
        SetElectronics(&m_unit);
    }
    void TearDown() override
    {
        SetElectronics(nullptr);
        SetHeadSettings(nullptr);
        ZoltAppTest::TearDown();
    }

    CHeadSettings m_head;
    CRecordingUnit m_unit;
};

TEST_F(DADocTeardownTest, TheHardwareIsLeftSafeInOrder)
{
    auto pDoc = std::make_unique<CDADoc>();
    pDoc->CreateAcquisitionObjects();
    ASSERT_NE(pDoc->m_ppDataFwd[0], nullptr);
    ASSERT_NE(GetMotor(), nullptr);
    const std::size_t iStartCalls = m_unit.m_arrCalls.size();
    pDoc.reset();

    // The start switched the high voltage on and opened the output switches.
    ASSERT_GE(iStartCalls, 2u);
    EXPECT_EQ(m_unit.m_arrCalls[0].strName, "high voltage on");
    EXPECT_EQ(m_unit.m_arrCalls[1].strName, "output switch");

    std::vector<Call_t> arrTeardown(m_unit.m_arrCalls.begin() + static_cast<std::ptrdiff_t>(iStartCalls),
                                    m_unit.m_arrCalls.end());
    std::vector<std::string> arrNames;
    for (const Call_t& call : arrTeardown)
        arrNames.push_back(call.strName);
    EXPECT_EQ(arrNames, (std::vector<std::string>{"gains at rest", "bias switch", "output switch",
                                                  "shutdown text", "close", "high voltage off"}));
    ASSERT_EQ(arrTeardown.size(), 6u);
    // The outputs went to rest after the images, while the objects of the scan still existed.
    const Call_t& rest = arrTeardown[0];
    EXPECT_FALSE(rest.bImages);
    EXPECT_TRUE(rest.bMicro && rest.bMotor && rest.bTopo && rest.bPLL && rest.bSettings && rest.bChannels);
    EXPECT_TRUE(rest.bPio && rest.bDPRam && rest.bThread);
    // The unit's switches opened once everything but the outputs, the mailbox and the DSP thread
    // had gone, the PLL among them.
    for (std::size_t i = 1; i < arrTeardown.size(); ++i)
    {
        const Call_t& call = arrTeardown[i];
        EXPECT_FALSE(call.bImages || call.bMicro || call.bMotor || call.bTopo || call.bPLL ||
                     call.bSettings || call.bChannels)
            << call.strName;
        EXPECT_TRUE(call.bPio && call.bDPRam && call.bThread) << call.strName;
    }
    // Nothing of the document is left to reach.
    EXPECT_EQ(GetDADoc(), nullptr);
    EXPECT_EQ(GetPio(), nullptr);
    EXPECT_EQ(GetDPRam(), nullptr);
    EXPECT_EQ(GetThreadDSP(), nullptr);
    EXPECT_EQ(GetEFMData(), nullptr);
    EXPECT_EQ(GetElectrochemistryData(), nullptr);
    EXPECT_EQ(GetDriftCorrectionSettings(), nullptr);
    EXPECT_EQ(GetJumpingSettings(), nullptr);
    EXPECT_EQ(GetMFMSettings(), nullptr);
    EXPECT_EQ(GetPiezoresponseSettings(), nullptr);
    EXPECT_EQ(GetSnomSettings(), nullptr);
    EXPECT_EQ(GetDynamicImpedanceData(), nullptr);
}

TEST_F(DADocTeardownTest, ADocumentWithoutHardwareLeavesTheUnitAlone)
{
    m_head.m_strApproach = "Beetle";
    {
        CDADoc doc;
        EXPECT_EQ(GetMotor(), nullptr);
        doc.m_ppDataFwd[5] = new CImageSTMAcquired(TRUE, CImageSTMAcquired::LINE_KIND_ORDINARY);
        doc.m_ppDataBck[5] = new CImageSTMAcquired(FALSE, CImageSTMAcquired::LINE_KIND_ORDINARY);
    }
    EXPECT_TRUE(m_unit.m_arrCalls.empty());
    // Its lock-in's PLL still saved its settings and went.
    ASSERT_NE(m_unit.GetLockIn(0), nullptr);
    EXPECT_EQ(m_unit.GetLockIn(0)->m_pPLL, nullptr);
}
} // namespace
