#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "AtomTrackingFixture.h"
#include "common/TemporaryFolder.h"
#include "console/DialogAtomTracking.h"
#include "controls/NumericEdit.h"
#include "data/Curve.h"
#include "files/GraphReader.h"
#include "foundation/ZoltStream.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"

namespace
{
// The panel made from its template over the tracking bench, with the acquisition paused so that
// its ON button may start the tracking; every box is answered and kept.
class DialogAtomTrackingTest : public AtomTrackingTest
{
protected:
    void SetUp() override
    {
        AtomTrackingTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        SetMessageBoxTestHook(
            [this](const MessageBoxParams_t& params)
            {
                m_arrBoxes.push_back(params.strText);
                return IDOK;
            });
        m_pMicro->SetAcquisitionStopped(TRUE);
        m_pData->m_lfFrequency = 50.0;
        m_pPanel = std::make_unique<CDialogAtomTracking>();
        ASSERT_TRUE(m_pPanel->Create(IDD_DIALOG_ATOM_TRACKING));
        m_pPanel->ShowWindow(SW_SHOW);
        SetDialogAtomTracking(m_pPanel.get());
    }
    void TearDown() override
    {
        SetDialogAtomTracking(nullptr);
        if (m_pPanel && m_pPanel->GetSafeHwnd())
            m_pPanel->DestroyWindow();
        m_pPanel.reset();
        SetFileDialogTestHook({});
        SetMessageBoxTestHook({});
        AtomTrackingTest::TearDown();
    }
    void Press(UINT nID) { m_pPanel->SendMessage(WM_COMMAND, nID, 0); }
    bool IsPressed() const
    {
        return m_pPanel->GetDlgItem(IDC_BUTTON_AT_ACTIVE)->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    bool Shown(UINT nID) const
    {
        return m_pPanel->GetDlgItem(static_cast<int>(nID))->IsWindowVisible() != FALSE;
    }
    // Steps 0 .. n-1 at X = Y = j DAC units and j seconds, offsets 2j and 3j.
    void Record(int n)
    {
        for (int j = 0; j < n; ++j)
            m_pData->AddPoint(j, j, 1000 * j, 2 * j, 3 * j);
    }
    // The record time of each point of the X(t) curve, which is the index of its step.
    std::vector<int> StepsShown() const
    {
        const CCurve* pCurve = m_pPanel->GetCurve(CDialogAtomTracking::CURVE_XT);
        std::vector<int> arrSteps;
        for (int i = 0; i < pCurve->GetNumberOfPoints(0); ++i)
            arrSteps.push_back(static_cast<int>(pCurve->GetX(0, i)));
        return arrSteps;
    }
    int LastAction() const
    {
        int iAction = -1;
        for (const auto& [iWord, iValue] : m_pScripted->GetTransfers())
            if (iWord == DPRAM_WORD_ACTION)
                iAction = iValue;
        return iAction;
    }

    std::unique_ptr<CDialogAtomTracking> m_pPanel;
    std::vector<CString> m_arrBoxes;
};

std::unique_ptr<CCurve> ReadCurveFile(const std::filesystem::path& path)
{
    CZoltStream stream;
    EXPECT_TRUE(stream.Open(path.string().c_str())) << path;
    const CGraphReader reader;
    CGraph* pGraph = nullptr;
    EXPECT_EQ(reader.ReadSingleGraph(&stream, &pGraph, nullptr, GRAPH_FILE_TYPE_NONE), GRAPH_READ_OK);
    std::unique_ptr<CGraph> pOwned(pGraph);
    if (!pGraph || !pGraph->IsCurve())
        return nullptr;
    return std::unique_ptr<CCurve>(static_cast<CCurve*>(pOwned.release()));
}
} // namespace

TEST_F(DialogAtomTrackingTest, OnStartsTheBoardsTrackingAndStoppingGivesItsActionBackAndFoldsTheTrack)
{
    m_pDPRam->SetActionAndWait(DO_SCANXY, 5);
    m_offsets.SetXYOffsetValues(10.0, 20.0);
    Press(IDC_BUTTON_AT_ACTIVE);
    EXPECT_TRUE(m_pData->m_bTrackingOn);
    EXPECT_TRUE(IsPressed());
    EXPECT_EQ(LastAction(), DO_ATOM_TRACKING);
    // The path is fixed while tracking; the parameters are not.
    m_pPanel->UpdateDialogControls(m_pPanel.get(), FALSE);
    EXPECT_FALSE(m_pPanel->GetDlgItem(IDC_RADIO_CIRCLE)->IsWindowEnabled());
    EXPECT_TRUE(m_pPanel->GetDlgItem(IDC_EDIT_RADIUS)->IsWindowEnabled());

    Record(3);
    m_drift.m_bContinuousXY = true;
    m_drift.m_iXYCountdown = 2;
    Press(IDC_BUTTON_AT_ACTIVE);
    EXPECT_FALSE(m_pData->m_bTrackingOn);
    // A continuous XY correction stays on and takes a new reference after the next image.
    EXPECT_TRUE(m_drift.m_bContinuousXY);
    EXPECT_EQ(m_drift.m_iXYCountdown, 1);
    EXPECT_FALSE(IsPressed());
    EXPECT_EQ(LastAction(), DO_SCANXY);
    // The offsets moved from 0 to 4 X and 6 Y units over the record.
    EXPECT_NEAR(m_offsets.GetXOffset(), 10.0 + 4 * X_NM_PER_UNIT, 1e-9);
    EXPECT_NEAR(m_offsets.GetYOffset(), 20.0 + 6 * Y_NM_PER_UNIT, 1e-9);

    // While curves hold the tracking the button does nothing.
    m_pData->SetLockedByCurves(true, false);
    Press(IDC_BUTTON_AT_ACTIVE);
    EXPECT_FALSE(m_pData->m_bTrackingOn);
}

TEST_F(DialogAtomTrackingTest, TheLiveCurvesShowEveryStepUpToAHundredAndAHundredSpreadOverLongerRecords)
{
    Press(IDC_BUTTON_AT_ACTIVE);
    const struct
    {
        int iSteps;
        int iFirst;
        int iLast;
    } cases[] = {{99, 0, 98}, {100, 0, 99}, {250, 2, 249}};
    for (const auto& c : cases)
    {
        m_pData->Reset(false, true);
        Record(c.iSteps);
        m_pPanel->SendMessage(WM_TIMER, CDialogAtomTracking::TIMER_ID, 0);
        const std::vector<int> arrSteps = StepsShown();
        ASSERT_EQ(arrSteps.size(), static_cast<std::size_t>(std::min(c.iSteps, 100))) << c.iSteps;
        EXPECT_EQ(arrSteps.front(), c.iFirst) << c.iSteps;
        EXPECT_EQ(arrSteps.back(), c.iLast) << c.iSteps;
        for (std::size_t i = 1; i < arrSteps.size(); ++i)
        {
            const int iGap = arrSteps[i] - arrSteps[i - 1];
            EXPECT_TRUE(c.iSteps > 100 ? iGap == 2 || iGap == 3 : iGap == 1) << c.iSteps << " at " << i;
        }
        const CCurve* pXY = m_pPanel->GetCurve(CDialogAtomTracking::CURVE_XY);
        EXPECT_DOUBLE_EQ(pXY->GetX(0, 1), arrSteps[1] * X_NM_PER_UNIT);
        EXPECT_DOUBLE_EQ(pXY->GetY(0, 1), arrSteps[1] * Y_NM_PER_UNIT);
    }
    Press(IDC_BUTTON_AT_ACTIVE);
}

TEST_F(DialogAtomTrackingTest, AForeignActionStopsTheTrackingOnceAndSaysSoAfterTheUpdate)
{
    Press(IDC_BUTTON_AT_ACTIVE);
    ASSERT_TRUE(m_pData->m_bTrackingOn);
    m_pDPRam->SetActionAndWait(DO_SCANXY, 5);
    m_pPanel->UpdateDialogControls(m_pPanel.get(), FALSE);
    EXPECT_FALSE(m_pData->m_bTrackingOn);
    EXPECT_TRUE(m_arrBoxes.empty()) << "no box inside the update pass";
    m_pPanel->UpdateDialogControls(m_pPanel.get(), FALSE);
    EXPECT_TRUE(PumpMessagesUntil([this] { return !m_arrBoxes.empty(); }, TEST_BOUND_MS));
    PumpPendingMessages();
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], CDialogAtomTracking::STOPPED_BY_ANOTHER_ACTION);

    // While the drift correction switches off it moves the board itself: nothing is stopped.
    Press(IDC_BUTTON_AT_ACTIVE);
    m_pData->m_bWatchAction = false;
    m_pDPRam->SetActionAndWait(DO_SCANXY, 5);
    m_pPanel->UpdateDialogControls(m_pPanel.get(), FALSE);
    EXPECT_TRUE(m_pData->m_bTrackingOn);
    m_pData->m_bWatchAction = true;
    Press(IDC_BUTTON_AT_ACTIVE);
}

TEST_F(DialogAtomTrackingTest, ThePanelStaysWhileTrackingAndEditsAndPathsReachTheData)
{
    // Typed values reach the data; a count keeps its whole part.
    m_pPanel->GetEdit(CDialogAtomTracking::EDIT_POINTS)->SetValue(12.0);
    m_pPanel->SendMessage(WM_NUMERIC_CHANGED, 0,
                          reinterpret_cast<LPARAM>(m_pPanel->GetEdit(CDialogAtomTracking::EDIT_POINTS)));
    EXPECT_EQ(m_pData->m_iPoints, 12);
    m_pPanel->GetEdit(CDialogAtomTracking::EDIT_CIRCLE)->SetValue(-2.5);
    m_pPanel->SendMessage(WM_NUMERIC_CHANGED, 0,
                          reinterpret_cast<LPARAM>(m_pPanel->GetEdit(CDialogAtomTracking::EDIT_CIRCLE)));
    EXPECT_EQ(m_pData->m_lfCircleCteProp, -2.5);

    EXPECT_TRUE(Shown(IDC_EDIT_POINTS_NUM));
    EXPECT_FALSE(Shown(IDC_EDIT_CIRCLE));
    Press(IDC_RADIO_CIRCLE);
    EXPECT_TRUE(m_pData->m_bAlgorithm);
    EXPECT_FALSE(Shown(IDC_EDIT_POINTS_NUM));
    EXPECT_FALSE(Shown(IDC_STATIC_MAX_STEP));
    EXPECT_TRUE(Shown(IDC_EDIT_CIRCLE));
    EXPECT_TRUE(Shown(IDC_RADIO_SEARCH_MIN));
    Press(IDC_RADIO_SEARCH_MIN);
    EXPECT_TRUE(m_pData->m_bAlgorithmCircleSign);

    Press(IDC_BUTTON_AT_ACTIVE);
    m_pPanel->SendMessage(WM_CLOSE, 0, 0);
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], CDialogAtomTracking::STOP_BEFORE_CLOSING);
    EXPECT_TRUE(m_pPanel->IsWindowVisible());
    Press(IDC_BUTTON_AT_ACTIVE);
}

TEST_F(DialogAtomTrackingTest, ASavedCurveHoldsTheWholeRecordAndACancelledSaveWritesNothing)
{
    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    Press(IDC_BUTTON_AT_ACTIVE);
    Record(150);
    const std::filesystem::path path = folder.Path() / "track.cur";
    CString strOfferedName;
    SetFileDialogTestHook(
        [&](const CFileDialog& dialog)
        {
            strOfferedName = dialog.GetInitialFileName();
            return CString(path.string().c_str());
        });
    Press(ID_ATOM_TRACKING_SAVE_CURVE_YT);
    EXPECT_EQ(strOfferedName, "AtomTrackingGenericCurveYT");
    std::unique_ptr<CCurve> pRead = ReadCurveFile(path);
    ASSERT_TRUE(pRead);
    EXPECT_EQ(pRead->GetXUnit(), "s");
    EXPECT_EQ(pRead->GetYUnit(), "nm");
    ASSERT_EQ(pRead->GetNumberOfPoints(0), 150);
    for (int j = 0; j < 150; ++j)
    {
        EXPECT_DOUBLE_EQ(pRead->GetX(0, j), m_pData->m_arrTime[j]);
        EXPECT_NEAR(pRead->GetY(0, j), m_pData->m_arrY[j], 1e-12);
    }

    SetFileDialogTestHook([](const CFileDialog&) { return CString(); });
    Press(ID_ATOM_TRACKING_SAVE_CURVE_XY);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
    Press(IDC_BUTTON_AT_ACTIVE);
}
