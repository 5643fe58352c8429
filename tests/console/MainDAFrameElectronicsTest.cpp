#include <gtest/gtest.h>

#include <atomic>

#include "AcquisitionFrameBench.h"
#include "acquisition/GlobalAccessors.h"
#include "devices/FactoryBench.h"
#include "devices/TessarelBench.h"
#include "dsp/DspFirmware.h"

// The acquisition frame's control unit: the frame makes the unit the user chose and the document
// starts and ends it.
namespace
{
class FactoryTest : public AcquisitionFrameBench<FactoryBench>
{
};

class UnitTest : public AcquisitionFrameBench<ElectronicsTest>
{
};

class TessarelTest : public AcquisitionFrameBench<TessarelBench>
{
};

TEST_F(FactoryTest, TheDocumentWarnsOfSimulationWithTheReason)
{
    struct Case_t
    {
        const char* pszChoice;
        int iMask;
        bool bWizard;
        const char* pszText;
        const char* pszCaption;
    };
    const Case_t cases[] = {
        {"Auto", 0x00, false, "Control Unit not present. Acquisition will work on SIMULATION mode !!!",
         "Error"},
        {"Tessarel", 0x40, false,
         "Tessarel Control Unit not found.\nControl Unit not present. Acquisition will work on SIMULATION "
         "mode !!!",
         "Error"},
        {"Ampliq", 0x08, true,
         "Ampliq not found.\nControl Unit not present. Acquisition will work on SIMULATION mode !!!",
         "Acquisition Wizard - Warning"},
        {"Simulation", 0x0E, false, "Control Unit not present. Acquisition will work on SIMULATION mode !!!",
         "Error"},
    };
    InstallDocument();
    for (const Case_t& test : cases)
    {
        m_arrBoxes.clear();
        s_iMask = test.iMask;
        m_pFrame->m_strSelectedElectronics = test.pszChoice;
        m_pFrame->m_bIsWizardDAFrame = test.bWizard;
        m_pDocument->InitElectronics();
        ASSERT_EQ(Boxes().size(), 1u) << test.pszChoice;
        EXPECT_EQ(Boxes()[0].strText, test.pszText);
        EXPECT_EQ(Boxes()[0].strCaption, test.pszCaption);
        EXPECT_EQ(Boxes()[0].uType & MB_ICONMASK, MB_ICONERROR);
        // The simulated unit was started: the gains stand at 1.0.
        ASSERT_NE(GetElectronics(), nullptr);
        EXPECT_EQ(GetElectronics()->GetXGain(), 17);
    }
    // The document's end shuts the unit down and the frame lets it go.
    m_pDocument.reset();
    SetDADoc(nullptr);
    EXPECT_EQ(m_pFrame->GetElectronicsUnit(), nullptr);
    EXPECT_EQ(GetElectronics(), nullptr);
}

TEST_F(UnitTest, TheFrameFindsTheSimulatedUnitAsATextCommandUnit)
{
    m_pFrame->m_strSelectedElectronics = "Simulation";
    EXPECT_EQ(m_pFrame->CreateElectronics(), ELECTRONICS_ERROR_NONE);
    ASSERT_NE(m_pFrame->GetElectronicsUnit(), nullptr);
    EXPECT_EQ(GetElectronics(), m_pFrame->GetElectronicsUnit());
    EXPECT_EQ(static_cast<CElectronics*>(m_pFrame->GetTessarel()), m_pFrame->GetElectronicsUnit());
    EXPECT_EQ(m_pFrame->GetAmpliq(), nullptr);
    m_pFrame->DeleteElectronics();
    EXPECT_EQ(GetElectronics(), nullptr);
}

TEST_F(TessarelTest, DocumentShutsTheUnitDownInOrder)
{
    static std::atomic<int> s_iMask{0x02};
    SetElectronicsUnitsDetector([] { return s_iMask.load(); });
    CControlUnitSimulator& simulator = AddWorkingUnit();
    m_pFrame->m_strSelectedElectronics = "Tessarel";
    InstallDocument();
    m_pDocument->InitElectronics();
    SetElectronicsUnitsDetector(nullptr);
    ASSERT_NE(m_pFrame->GetTessarel(), nullptr);
    EXPECT_EQ(m_pFrame->GetTessarel()->GetModelName(), "Tessarel");
    EXPECT_TRUE(Boxes().empty());
    m_pFrame->GetTessarel()->SetLaser(true, false, false);
    EXPECT_EQ(m_pio.GetDigitalSignals(), 1 << 26);
    Settle(simulator, "BNCD 5");
    m_pScriptedBoard->ClearTransfers();

    m_pDocument.reset();
    SetDADoc(nullptr);
    EXPECT_EQ(m_pFrame->GetElectronicsUnit(), nullptr);
    EXPECT_EQ(Wire(simulator, 3), Lines({"HV:BS 1", Row(9, "Zolt shutdown received"), "HV:ON 0"}));
    // The laser line is off on the board.
    EXPECT_EQ(m_pio.GetDigitalSignals(), 0);
    EXPECT_EQ(m_pScriptedBoard->CountTransfers(DPRAM_FIRST_INT_PARAMETER + 1, 0), 1);
    EXPECT_EQ(m_pScriptedBoard->CountTransfers(DPRAM_WORD_ACTION, DO_SET_DIGITAL_SIGNAL), 1);
}

TEST_F(TessarelTest, ChosenSimulationNeverReachesAPort)
{
    CControlUnitSimulator& first = AddWorkingUnit(1);
    CControlUnitSimulator& second = AddWorkingUnit(2);
    m_pFrame->m_strSelectedElectronics = "Simulation";
    InstallDocument();
    m_pDocument->InitElectronics();
    CElectronics* pUnit = m_pFrame->GetElectronicsUnit();
    ASSERT_NE(pUnit, nullptr);
    EXPECT_EQ(pUnit->GetModelName(), "Tessarel (SIM)");
    EXPECT_EQ(pUnit->GetLockInCount(), 2);
    EXPECT_FALSE(pUnit->IsSecureButtonPressed());
    pUnit->SetXGain(40, false, false);
    m_pDocument.reset();
    SetDADoc(nullptr);
    EXPECT_TRUE(first.GetChunks().empty());
    EXPECT_TRUE(second.GetChunks().empty());
}

} // namespace
