#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

#include "acquisition/ApproachMotor.h"
#include "acquisition/ApproachMultipleDCMotor.h"
#include "acquisition/ApproachMultipleStepMotor.h"
#include "acquisition/ApproachPellumar.h"
#include "acquisition/ApproachSingleMotor.h"
#include "acquisition/ChannelInputPrimary.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsVirtualData.h"
#include "acquisition/CurveAccessors.h"
#include "acquisition/CurveAcqSettings.h"
#include "acquisition/DADoc.h"
#include "acquisition/FZDAData.h"
#include "acquisition/FZSavingOptions.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/SavingOptions.h"
#include "common/ProgramFolderTest.h"
#include "common/TestChannels.h"
#include "common/ZoltAppTest.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "data/ImageSTMAcquired.h"
#include "devices/Electronics.h"
#include "dsp/DPRam.h"
#include "foundation/CommonThread.h"
#include "platform/win/Time.h"

namespace
{
// Every accessor of an object the document makes, with whether it answered.
struct Accessor_t
{
    const char* pszName;
    bool (*pfnPresent)();
};
const Accessor_t DOCUMENT_ACCESSORS[] = {
    {"GetDADoc", [] { return GetDADoc() != nullptr; }},
    {"GetThreadDSP", [] { return GetThreadDSP() != nullptr; }},
    {"GetSavingOptions", [] { return GetSavingOptions() != nullptr; }},
    {"GetMicro", [] { return GetMicro() != nullptr; }},
    {"GetScanningOffsets", [] { return GetScanningOffsets() != nullptr; }},
    {"GetTopo", [] { return GetTopo() != nullptr; }},
    {"GetDsp", [] { return GetDsp() != nullptr; }},
    {"GetDPRam", [] { return GetDPRam() != nullptr; }},
    {"GetPio", [] { return GetPio() != nullptr; }},
    {"GetElectronics", [] { return GetElectronics() != nullptr; }},
    {"GetScanOptions", [] { return GetScanOptions() != nullptr; }},
    {"GetAtomTrackingData", [] { return GetAtomTrackingData() != nullptr; }},
    {"GetIVVariableGainSettings", [] { return GetIVVariableGainSettings() != nullptr; }},
    {"GetChannelsManagerInput", [] { return GetChannelsManagerInput() != nullptr; }},
    {"GetChannelsManagerOutput", [] { return GetChannelsManagerOutput() != nullptr; }},
    {"GetFeedback", [] { return GetFeedback() != nullptr; }},
    {"Get2ndFeedback(0)", [] { return Get2ndFeedback(0) != nullptr; }},
    {"Get2ndFeedback(2)", [] { return Get2ndFeedback(2) != nullptr; }},
    {"GetDriftCorrectionSettings", [] { return GetDriftCorrectionSettings() != nullptr; }},
    {"GetManipulationSettings", [] { return GetManipulationSettings() != nullptr; }},
    {"GetEFMData", [] { return GetEFMData() != nullptr; }},
    {"GetJumpingSettings", [] { return GetJumpingSettings() != nullptr; }},
    {"GetMFMSettings", [] { return GetMFMSettings() != nullptr; }},
    {"GetPiezoresponseSettings", [] { return GetPiezoresponseSettings() != nullptr; }},
    {"GetSnomSettings", [] { return GetSnomSettings() != nullptr; }},
    {"GetDynamicImpedanceData", [] { return GetDynamicImpedanceData() != nullptr; }},
    {"GetElectrochemistryData", [] { return GetElectrochemistryData() != nullptr; }},
    {"GetChannelsVirtualData", [] { return GetChannelsVirtualData() != nullptr; }},
    {"GetCurveDAData(FZ)", [] { return GetCurveDAData(CURVE_KIND_FZ) != nullptr; }},
    {"GetCurveDAData(GC)", [] { return GetCurveDAData(CURVE_KIND_GC) != nullptr; }},
    {"GetCurveSavingOptions(FZ)", [] { return GetCurveSavingOptions(CURVE_KIND_FZ) != nullptr; }},
    {"GetCurveSavingOptions(GC)", [] { return GetCurveSavingOptions(CURVE_KIND_GC) != nullptr; }}};

// Accessors answering null for an index outside their table, whatever exists.
void ExpectIndicesOutOfRangeNull()
{
    for (int iIndex : {-1, 3, 1000})
    {
        EXPECT_EQ(Get2ndFeedback(iIndex), nullptr) << iIndex;
        EXPECT_EQ(GetDialogFeedbackAuxiliarPageWindow(iIndex), nullptr) << iIndex;
    }
    for (int iIndex : {-1, 2})
    {
        EXPECT_EQ(GetLockIn(iIndex), nullptr) << iIndex;
        EXPECT_EQ(GetDialogDynamicSmallWindow(iIndex), nullptr) << iIndex;
    }
    if (const CDADoc* pDoc = GetDADoc())
        for (int iIndex : {-1, DADOC_DATA_INDICES})
        {
            EXPECT_EQ(pDoc->GetAcquiredImage(true, iIndex), nullptr) << iIndex;
            EXPECT_EQ(pDoc->GetAcquiredImage(false, iIndex), nullptr) << iIndex;
        }
    for (int iKind : {-1, static_cast<int>(CURVE_KIND_COUNT)})
    {
        EXPECT_EQ(GetCurveDAData(iKind), nullptr) << iKind;
        EXPECT_EQ(GetCurveSavingOptions(iKind), nullptr) << iKind;
    }
}

// A worker that runs until it is told to stop.
UINT RunUntilStopped(CCommonThread* pThread)
{
    while (!pThread->m_bStopThread)
    {
        pThread->KeepAlive();
        ::Sleep(1);
    }
    return 0;
}

// The program on the simulated board and unit.
class DADocStartupTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        WriteSimulatedHardwareIni();
        // The finish's question is answered Yes.
        SetMessageBoxTestHook([](const MessageBoxParams_t&) { return IDYES; });
    }
};

TEST_F(DADocStartupTest, AccessorsFollowTheFrameAndTheDocument)
{
    // No frame yet: nothing answers.
    EXPECT_EQ(GetMainDAFrame(), nullptr);
    EXPECT_EQ(GetAcquisitionSettings(), nullptr);
    for (const Accessor_t& accessor : DOCUMENT_ACCESSORS)
        EXPECT_FALSE(accessor.pfnPresent()) << accessor.pszName;
    ExpectIndicesOutOfRangeNull();

    ASSERT_TRUE(StartProgram("DADocStartup"));
    CMainDAFrame* pFrame = m_pApp->GetMainDAFrame();
    ASSERT_NE(pFrame, nullptr);
    // The frame's own objects answer, the document's do not.
    EXPECT_EQ(GetMainDAFrame(), pFrame);
    EXPECT_EQ(GetAcquisitionSettings(), pFrame->GetAcquisitionSettingsObject());
    for (const Accessor_t& accessor : DOCUMENT_ACCESSORS)
        EXPECT_FALSE(accessor.pfnPresent()) << accessor.pszName;
    ExpectIndicesOutOfRangeNull();

    for (int iRound = 0; iRound < 2; ++iRound)
    {
        ASSERT_TRUE(pFrame->StartAcquisition(TRUE, "")) << iRound;
        EXPECT_EQ(GetDADoc(), pFrame->GetDADocument());
        for (const Accessor_t& accessor : DOCUMENT_ACCESSORS)
            EXPECT_TRUE(accessor.pfnPresent()) << accessor.pszName;
        ExpectIndicesOutOfRangeNull();
        EXPECT_EQ(GetChannelsManagerInput(), GetDADoc()->m_pChannelsManagerInput.get());
        EXPECT_EQ(Get2ndFeedback(1), GetDADoc()->m_tp2ndFeedback[1].get());
        // The scan control bar, docked in the frame and answering for itself.
        CTopoDlgBar* pBar = pFrame->m_pTopoDlgBar;
        ASSERT_NE(pBar, nullptr);
        EXPECT_EQ(GetTopoDlgBar(), pBar);
        ASSERT_NE(pBar->GetSafeHwnd(), nullptr);
        EXPECT_EQ(pBar->GetParent(), pFrame);
        CString strCaption;
        pBar->GetWindowText(strCaption);
        EXPECT_EQ(strCaption, CTopoDlgBar::CAPTION);
        EXPECT_EQ(pFrame->m_arrayDialogBar[0], pBar);
        const HWND hBar = pBar->GetSafeHwnd();
        // The electrochemistry bar, made with the others whatever the hardware.
        ASSERT_NE(pFrame->m_pDialogElectrochemistry, nullptr);
        EXPECT_EQ(GetDialogElectrochemistry(), pFrame->m_pDialogElectrochemistry);

        ASSERT_TRUE(pFrame->FinishAcquisition());
        for (const Accessor_t& accessor : DOCUMENT_ACCESSORS)
            EXPECT_FALSE(accessor.pfnPresent()) << accessor.pszName;
        EXPECT_EQ(pFrame->m_pTopoDlgBar, nullptr);
        EXPECT_EQ(GetTopoDlgBar(), nullptr);
        EXPECT_FALSE(::IsWindow(hBar));
        EXPECT_EQ(GetDialogElectrochemistry(), nullptr);
        EXPECT_EQ(GetMainDAFrame(), pFrame);
    }
}

TEST_F(DADocStartupTest, TheDocumentMakesTheCurveObjectsOfTheFiveKindsAndTheirRunsCount)
{
    ASSERT_TRUE(StartProgram("DADocCurves"));
    CMainDAFrame* pFrame = m_pApp->GetMainDAFrame();
    ASSERT_NE(pFrame, nullptr);
    ASSERT_TRUE(pFrame->StartAcquisition(TRUE, ""));
    CDADoc* pDoc = GetDADoc();
    ASSERT_NE(pDoc, nullptr);
    const struct
    {
        CFZDAData* pData;
        CFZSavingOptions* pOptions;
        const char* pszKind;
    } tKinds[CURVE_KIND_COUNT] = {
        {pDoc->m_pFZDAData.get(), pDoc->m_pFZSavingOptions.get(), "FZ Acquisition"},
        {pDoc->m_pIZDAData.get(), pDoc->m_pIZSavingOptions.get(), "IZ Acquisition"},
        {pDoc->m_pIVDAData.get(), pDoc->m_pIVSavingOptions.get(), "IV Acquisition"},
        {pDoc->m_pZVDAData.get(), pDoc->m_pZVSavingOptions.get(), "ZV Acquisition"},
        {pDoc->m_pGCDAData.get(), pDoc->m_pGCSavingOptions.get(), "Generic Curves Acquisition"}};
    for (int iKind = 0; iKind < CURVE_KIND_COUNT; ++iKind)
    {
        const auto& kind = tKinds[iKind];
        ASSERT_NE(kind.pData, nullptr) << iKind;
        ASSERT_NE(kind.pOptions, nullptr) << iKind;
        EXPECT_EQ(GetCurveDAData(iKind), kind.pData) << iKind;
        EXPECT_EQ(GetCurveSavingOptions(iKind), kind.pOptions) << iKind;
        EXPECT_EQ(kind.pData->GetKind(), kind.pszKind);
        EXPECT_EQ(kind.pData->GetKindNumber(), iKind);
        // The saving choices reach the display data of their own kind.
        EXPECT_EQ(kind.pOptions->GetDAData(), kind.pData) << iKind;
        for (CCurveAcqSettings* pSettings :
             {kind.pData->m_pBasicSettings, kind.pData->m_pSettings, kind.pData->m_pExtraSettings})
        {
            ASSERT_NE(pSettings, nullptr) << iKind;
            EXPECT_EQ(pSettings->GetKindNumber(), iKind);
        }
    }

    // Only the Advanced-level settings of a kind count as a run.
    EXPECT_FALSE(IsAnyCurveAcquisitionRunning());
    for (CCurveAcqSettings* pSettings : {pDoc->m_pGCDAData->m_pBasicSettings, pDoc->m_pGCDAData->m_pSettings})
    {
        pSettings->m_pThread->SetFunction(RunUntilStopped, nullptr);
        ASSERT_TRUE(pSettings->m_pThread->Start());
        EXPECT_EQ(IsAnyCurveAcquisitionRunning(), pSettings == pDoc->m_pGCDAData->m_pSettings);
        ASSERT_TRUE(pSettings->m_pThread->Stop(TRUE));
        EXPECT_FALSE(IsAnyCurveAcquisitionRunning());
    }

    ASSERT_TRUE(pFrame->FinishAcquisition());
    for (int iKind = 0; iKind < CURVE_KIND_COUNT; ++iKind)
    {
        EXPECT_EQ(GetCurveDAData(iKind), nullptr) << iKind;
        EXPECT_EQ(GetCurveSavingOptions(iKind), nullptr) << iKind;
    }
    EXPECT_FALSE(IsAnyCurveAcquisitionRunning());
}

TEST_F(DADocStartupTest, TheSimulatedBoardGivesOrdinarySimulationImages)
{
    ASSERT_TRUE(StartProgram("DADocSimulation"));
    ASSERT_TRUE(m_pApp->GetMainDAFrame()->StartAcquisition(TRUE, ""));
    const CDADoc* pDoc = GetDADoc();
    ASSERT_NE(pDoc, nullptr);
    ASSERT_NE(GetDPRam(), nullptr);
    EXPECT_FALSE(GetDPRam()->IsWorking());
    int iPairs = 0;
    for (int i = 0; i < DADOC_DATA_INDICES; ++i)
    {
        const CImageSTMAcquired* pForward = pDoc->m_ppDataFwd[i];
        const CImageSTMAcquired* pBackward = pDoc->m_ppDataBck[i];
        ASSERT_EQ(pForward != nullptr, pBackward != nullptr) << i;
        if (!pForward)
            continue;
        ++iPairs;
        EXPECT_TRUE(pForward->m_bMirrorX);
        EXPECT_FALSE(pBackward->m_bMirrorX);
        for (const CImageSTMAcquired* pImage : {pForward, pBackward})
        {
            EXPECT_EQ(pImage->m_iLineKind, CImageSTMAcquired::LINE_KIND_ORDINARY) << i;
            EXPECT_EQ(pImage->GetAcquisitionChannel(), "Simulation") << i;
            EXPECT_EQ(pImage->GetAcquisitionPrimaryChannel(), "Simulation") << i;
        }
    }
    // Slots 0 to 23 and 48 to 71 are acquired with any head.
    for (int i : {0, 23, 48, 71})
        EXPECT_NE(pDoc->m_ppDataFwd[i], nullptr) << i;
    EXPECT_GE(iPairs, 48);
    ASSERT_TRUE(m_pApp->GetMainDAFrame()->FinishAcquisition());
}

// A document without the program: the head, the unit and the channels set by the test.
class DADocCreationTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        SetHeadSettings(&m_head);
        SetElectronics(&m_unit);
    }
    void TearDown() override
    {
        SetElectronics(nullptr);
        SetHeadSettings(nullptr);
        ZoltAppTest::TearDown();
    }
    void AddPrimary(CDADoc& doc, const char* pszName, const char* pszGroup)
    {
        AddTestInputChannel(*doc.m_pChannelsManagerInput, pszName, 0, -1, pszName, pszGroup);
    }

    CHeadSettings m_head;
    CElectronics m_unit;
};

TEST_F(DADocCreationTest, TheApproachTypeChoosesTheEngine)
{
    const struct
    {
        const char* pszApproach;
        bool bSingleMotor;
        bool bMultipleDCMotor = false;
        bool bPellumar = false;
        bool bStepMotor = false;
    } cases[] = {{"DC Motor", true},
                 {"Burleigh", true},
                 {"Molecular Imaging Interface", true},
                 {"Molecular Imaging Interface Steps", true},
                 {"Veeco", true},
                 {"Multiple DC Motor", false, true},
                 {"Multiple DC Motor B", false, true},
                 {"Pellumar", false, true, true},
                 {"Multiple Motor", false, false, false, true},
                 {"Multiple Piezomotor", false, false, false, true},
                 // No engine for a name outside the table.
                 {"Beetle", false},
                 {"DC MotorBurleigh", false},
                 {"veeco", false},
                 {"", false}};
    for (const auto& test : cases)
    {
        m_head.m_strApproach = test.pszApproach;
        const std::unique_ptr<CApproachMotor> pMotor = CDADoc::CreateApproachMotor();
        EXPECT_EQ(dynamic_cast<CApproachSingleMotor*>(pMotor.get()) != nullptr, test.bSingleMotor)
            << test.pszApproach;
        EXPECT_EQ(dynamic_cast<CApproachMultipleDCMotor*>(pMotor.get()) != nullptr, test.bMultipleDCMotor)
            << test.pszApproach;
        EXPECT_EQ(dynamic_cast<CApproachPellumar*>(pMotor.get()) != nullptr, test.bPellumar)
            << test.pszApproach;
        EXPECT_EQ(dynamic_cast<CApproachMultipleStepMotor*>(pMotor.get()) != nullptr, test.bStepMotor)
            << test.pszApproach;
        EXPECT_EQ(pMotor != nullptr, test.bSingleMotor || test.bMultipleDCMotor || test.bStepMotor)
            << test.pszApproach;
    }
    SetHeadSettings(nullptr);
    EXPECT_EQ(CDADoc::CreateApproachMotor(), nullptr);
}

TEST_F(DADocCreationTest, AWorkingBoardNamesTheImagesAfterThePrimaryChannels)
{
    const struct
    {
        const char* pszType;
        bool bLockIn0;
        bool bLockIn1;
        std::vector<int> arrUsed;
        std::vector<int> arrUnused;
    } cases[] = {// STM: no group 1, no AFM slots; lock-in 0 without its non-STM slot.
                 {"STM", true, false, {0, 23, 48, 71, 73, 83}, {24, 47, 72, 77, 78, 74, 79}},
                 {"AFM", false, true, {0, 24, 47, 72, 77, 82, 74, 79}, {73, 78, 83}},
                 {"MFM", false, false, {72, 77, 82}, {73, 74, 80, 86}},
                 {"Tuning Fork", true, true, {24, 73, 78, 83, 76, 81, 86}, {72, 77, 82}}};
    for (const auto& test : cases)
    {
        m_head.m_strType = test.pszType;
        m_unit.SetLockInPresent(0, test.bLockIn0);
        m_unit.SetLockInPresent(1, test.bLockIn1);
        CDADoc doc;
        doc.m_pDPRam = std::make_unique<CDPRam>();
        doc.m_pDPRam->SetWorking("", TRUE);
        AddPrimary(doc, "Topography", "Standard");
        AddPrimary(doc, "Topography Retrace", "Retrace");
        AddPrimary(doc, "Normal Force Jumping+", "Jumping+");
        doc.CreateAcquiredImages();
        for (int i : test.arrUsed)
        {
            EXPECT_NE(doc.m_ppDataFwd[i], nullptr) << test.pszType << " " << i;
            EXPECT_NE(doc.m_ppDataBck[i], nullptr) << test.pszType << " " << i;
        }
        for (int i : test.arrUnused)
        {
            EXPECT_EQ(doc.m_ppDataFwd[i], nullptr) << test.pszType << " " << i;
            EXPECT_EQ(doc.m_ppDataBck[i], nullptr) << test.pszType << " " << i;
        }
        // The n-th acquired slot takes the n-th primary channel: here slots 0, 1 and 2.
        const struct
        {
            int iSlot;
            const char* pszName;
            int iKind;
        } images[] = {{0, "Topography", CImageSTMAcquired::LINE_KIND_ORDINARY},
                      {1, "Topography Retrace", CImageSTMAcquired::LINE_KIND_RETRACE},
                      {2, "Normal Force Jumping+", CImageSTMAcquired::LINE_KIND_JUMPING_PLUS},
                      {3, "", CImageSTMAcquired::LINE_KIND_ORDINARY}};
        for (const auto& image : images)
            for (const CImageSTMAcquired* pImage :
                 {doc.m_ppDataFwd[image.iSlot], doc.m_ppDataBck[image.iSlot]})
            {
                ASSERT_NE(pImage, nullptr);
                EXPECT_EQ(pImage->GetAcquisitionChannel(), image.pszName) << image.iSlot;
                EXPECT_EQ(pImage->GetAcquisitionPrimaryChannel(), image.pszName) << image.iSlot;
                EXPECT_EQ(pImage->m_iLineKind, image.iKind) << image.iSlot;
            }
        doc.m_pDPRam.reset();
    }
}

TEST_F(DADocCreationTest, TheNthAcquiredSlotTakesTheNthPrimaryChannel)
{
    // With an STM head slots 24 to 47 are skipped, so the 25th primary goes to slot 48.
    m_head.m_strType = "STM";
    CDADoc doc;
    doc.m_pDPRam = std::make_unique<CDPRam>();
    doc.m_pDPRam->SetWorking("", TRUE);
    for (int i = 0; i < 25; ++i)
    {
        CString strName;
        strName.Format("Channel %d", i);
        AddPrimary(doc, strName, "Standard");
    }
    doc.CreateAcquiredImages();
    ASSERT_NE(doc.m_ppDataFwd[23], nullptr);
    EXPECT_EQ(doc.m_ppDataFwd[23]->GetAcquisitionChannel(), "Channel 23");
    ASSERT_NE(doc.m_ppDataFwd[48], nullptr);
    EXPECT_EQ(doc.m_ppDataFwd[48]->GetAcquisitionChannel(), "Channel 24");
    ASSERT_NE(doc.m_ppDataFwd[49], nullptr);
    EXPECT_EQ(doc.m_ppDataFwd[49]->GetAcquisitionChannel(), "");
    doc.m_pDPRam.reset();
}
} // namespace
