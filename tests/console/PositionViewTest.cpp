#include <gtest/gtest.h>

#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/Position.h"
#include "acquisition/ScanningOffsets.h"
#include "acquisition/Topo.h"
#include "common/SimulatedFrameTest.h"
#include "console/ButtonXYPosition.h"
#include "console/ButtonZPosition.h"
#include "console/LayerPositionImage.h"
#include "console/MainDAFrame.h"
#include "console/PositionSettings.h"
#include "console/PositionView.h"
#include "controls/ZoltStatusBar.h"
#include "data/ImageSTMTrans.h"
#include "data/STMPalette.h"
#include "devices/DeviceAccessors.h"
#include "devices/Electronics.h"
#include "foundation/IniFile.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MessagePump.h"
#include "platform/win/Rect.h"
#include "resources/Resource.h"
#include "shell/SystemCondition.h"

TEST(ButtonZPositionState, DangerNearTheWindowsTopOutranksAnOffsetOutOfRange)
{
    const struct
    {
        double lfOffset;
        double lfUpper;
        bool bOutOfRange;
        int iState;
    } CASES[] = {
        {0, 0.85, false, CButtonZPosition::Z_SAFE},
        {0, 0.95, false, CButtonZPosition::Z_DANGER},
        {0, 0.85, true, CButtonZPosition::Z_INCORRECT},
        {0, 0.95, true, CButtonZPosition::Z_DANGER},
        {0, 0.899, false, CButtonZPosition::Z_SAFE},
        {0, 0.901, false, CButtonZPosition::Z_DANGER},
        // The offset moves band and window alike.
        {5, 0.4, false, CButtonZPosition::Z_SAFE},
        {-3, 0.95, false, CButtonZPosition::Z_DANGER},
    };
    for (const auto& c : CASES)
    {
        CButtonZPosition::ZFigures_t figures;
        figures.lfOffsetVolts = c.lfOffset;
        figures.lfHalfWindow = 10;
        figures.lfLower = -0.5;
        figures.lfUpper = c.lfUpper;
        figures.bOffsetOutOfRange = c.bOutOfRange;
        EXPECT_EQ(CButtonZPosition::ComputeZState(figures), c.iState) << c.lfOffset << " " << c.lfUpper;
    }
}

TEST(PositionSettingsTest, TheSquareKeepsItsRatioOnlyWithTheZBar)
{
    CPositionSettings settings;
    EXPECT_DOUBLE_EQ(settings.GetXYProportion(), 0.92);
    settings.SetShowZBar(false);
    EXPECT_DOUBLE_EQ(settings.GetXYProportion(), 1.0);
    EXPECT_EQ(settings.GetColor(CPositionSettings::COLOR_DANGER), RGB(252, 150, 150));
    EXPECT_EQ(settings.GetColor(7), RGB(0, 0, 0));
}

namespace
{
// View > Position of the program on the simulated hardware.
class PositionViewTest : public SimulatedFrameTest
{
protected:
    void SetUp() override
    {
        SimulatedFrameTest::SetUp();
        StartShownFrame("PositionWindow");
    }
    CPositionView* Toggle() const { return ToggleWindow(ID_POSITION, &CMainDAFrame::m_pPositionView); }
    // The XY picture of the window opened on a started acquisition; null when either fails.
    CButtonXYPosition* StartWithPicture()
    {
        if (!m_pFrame->StartAcquisition(TRUE, ""))
            return nullptr;
        CPositionView* pView = Toggle();
        return pView ? &pView->GetXYButton() : nullptr;
    }
};
} // namespace

TEST_F(PositionViewTest, TheWindowOpensWithTheAcquisitionAndKeepsItsWidthAboveTheLeast)
{
    EXPECT_EQ(Toggle(), nullptr) << "no position without an acquisition";
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    CIniFile* pIni = m_pApp->GetIniFile();
    pIni->SetNumber(CPositionView::SIZE_SECTION, CPositionView::SIZE_KEY, 120);
    EXPECT_EQ(CPositionView::GetStoredSide(), CPositionView::MINIMUM_SIDE);
    pIni->SetNumber(CPositionView::SIZE_SECTION, CPositionView::SIZE_KEY, 320);
    EXPECT_EQ(CPositionView::GetStoredSide(), 320);

    CPositionView* pView = Toggle();
    ASSERT_NE(pView, nullptr);
    CFrameWnd* pChild = pView->GetParentFrame();
    ASSERT_NE(pChild, nullptr);
    CString strTitle;
    pChild->GetWindowText(strTitle);
    EXPECT_EQ(strTitle, "Position");
    EXPECT_TRUE(pView->GetZBar().IsWindowVisible());
    CRect rcView;
    pView->GetClientRect(&rcView);
    // The stored width, less what the frame's borders take, at the square's proportion.
    EXPECT_NEAR(rcView.Width(), 320, 12);
    EXPECT_NEAR(rcView.Height(), 0.92 * rcView.Width(), 2);
    // The Z bar's tip tells its state.
    EXPECT_NE(pView->GetToolTipHeader(CPositionView::ID_Z_BAR).Find("Current Z status is: "), -1);
    const CString strState = pView->GetToolTipHeader(CPositionView::ID_Z_BAR);
    const char* const STATES[] = {"Safe ", "Incorrect ", "Danger "};
    EXPECT_NE(strState.Find(CString("<font color=#000000>") + STATES[pView->GetZBar().GetZState()]), -1)
        << strState.GetString();
    // The bar fills what the square leaves.
    CRect rcBar;
    pView->GetZBar().GetWindowRect(&rcBar);
    EXPECT_EQ(rcBar.Width(), rcView.Width() - rcView.Height() - 1);

    // The wizard's square has no Z bar.
    pView->SetShowZBar(false);
    EXPECT_FALSE(pView->GetZBar().IsWindowVisible());
    EXPECT_DOUBLE_EQ(pView->GetSettings().GetXYProportion(), 1.0);

    // A maximised window is restored, its top raised to 50.
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    ASSERT_TRUE(pChild->GetWindowPlacement(&placement));
    placement.rcNormalPosition.top = 10;
    placement.rcNormalPosition.bottom = 400;
    placement.showCmd = SW_SHOWMAXIMIZED;
    pChild->SetWindowPlacement(&placement);
    pView->SetShowZBar(true);
    EXPECT_FALSE(pChild->IsZoomed());
    ASSERT_TRUE(pChild->GetWindowPlacement(&placement));
    EXPECT_GE(placement.rcNormalPosition.top, CPositionView::MINIMUM_TOP);

    // Closed: its placement and width are kept for the next opening.
    EXPECT_EQ(Toggle(), nullptr);
    EXPECT_FALSE(pIni->GetString(CPositionView::PLACEMENT_SECTION, CPositionView::PLACEMENT_KEY).IsEmpty());
    EXPECT_GE(pIni->GetNumber(CPositionView::SIZE_SECTION, CPositionView::SIZE_KEY), 300);
    ASSERT_NE(Toggle(), nullptr);
    // The close box asks the frame's command.
    m_pFrame->m_pPositionView->GetParentFrame()->SendMessage(WM_CLOSE, 0, 0);
    EXPECT_TRUE(PumpMessagesUntil([&] { return m_pFrame->m_pPositionView == nullptr; }, 5000));
}

TEST_F(PositionViewTest, TheAcquisitionsEndClosesTheWindow)
{
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    ASSERT_NE(Toggle(), nullptr);
    FinishAcquisitionQuietly();
    EXPECT_EQ(m_pFrame->m_pPositionView, nullptr);
}

TEST_F(PositionViewTest, APickThatIsCancelledOrNotMovedLeavesTheScanAsItWas)
{
    CButtonXYPosition* pPicture = StartWithPicture();
    ASSERT_NE(pPicture, nullptr);
    CButtonXYPosition& picture = *pPicture;
    CTopo* pTopo = GetTopo();
    ASSERT_NE(pTopo, nullptr);
    const CScanningOffsets* pOffsets = GetScanningOffsets();
    ASSERT_NE(pOffsets, nullptr);
    // Modes outside 1 to 3 start nothing.
    for (const int iMode : {0, 4, -1})
    {
        picture.SetMouseMode(iMode);
        EXPECT_EQ(picture.GetInteraction(), CButtonXYPosition::PICK_NONE) << iMode;
    }
    // The right button gives a centre pick up.
    const double lfX = pOffsets->GetXOffset();
    picture.SetMouseMode(CButtonXYPosition::PICK_CENTRE);
    ASSERT_EQ(picture.GetInteraction(), CButtonXYPosition::PICK_CENTRE);
    picture.TrackTo(CPoint(10, 10));
    EXPECT_TRUE(picture.HasPending());
    picture.SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(picture.GetInteraction(), CButtonXYPosition::PICK_NONE);
    EXPECT_FALSE(picture.HasPending());
    EXPECT_EQ(pOffsets->GetXOffset(), lfX);
    // An angle pick committed where it started keeps the angle.
    const double lfAngle = pTopo->m_lfAngle;
    picture.SetMouseMode(CButtonXYPosition::PICK_ANGLE);
    ASSERT_EQ(picture.GetInteraction(), CButtonXYPosition::PICK_ANGLE);
    EXPECT_TRUE(picture.Commit());
    PumpPendingMessages();
    EXPECT_DOUBLE_EQ(pTopo->m_lfAngle, lfAngle);
    EXPECT_FALSE(picture.Commit()) << "nothing left to commit";
}

TEST_F(PositionViewTest, AnAnglePickTheRangeRefusesKeepsShowingAndCommitsTheLastAllowedAngle)
{
    CButtonXYPosition* pPicture = StartWithPicture();
    ASSERT_NE(pPicture, nullptr);
    CButtonXYPosition& picture = *pPicture;
    CTopo* pTopo = GetTopo();
    ASSERT_NE(pTopo, nullptr);
    const CElectronics* pUnit = GetElectronics();
    ASSERT_NE(pUnit, nullptr);
    // The largest gain, so that the square fills most of the picture and a turn of a few pixels
    // is a degree or two; the scan at 0 degrees, 98 % of the largest size the range allows.
    pTopo->SetXYGain(pUnit->GetMaxXGainValue());
    pTopo->m_lfAngle = 0.0;
    CPosition area;
    pTopo->GetPosition(&area);
    const double lfMounting = GetActivePiezoSettings()->GetAngle();
    const double lfRadians = lfMounting * 0.017453293;
    const auto Allowed = [&](const char* pszName, double lfValue)
    {
        return CTopo::IsChangeAllowed(pszName, lfValue, area.m_lfSize, area.m_lfXYGain, area.m_lfXOffset,
                                      area.m_lfYOffset, lfRadians);
    };
    double lfLow = 0.0;
    double lfHigh = 1e7;
    for (int i = 0; i < 60; ++i)
        (Allowed("Size", (lfLow + lfHigh) / 2.0) ? lfLow : lfHigh) = (lfLow + lfHigh) / 2.0;
    ASSERT_GT(lfLow, 0.0);
    pTopo->SetSize(lfLow * 0.98);
    pTopo->GetPosition(&area);

    CRect rc;
    picture.GetClientRect(&rc);
    const SIZE client = {rc.Width(), rc.Height()};
    CButtonXYPosition::Geometry_t geometry;
    ASSERT_TRUE(CButtonXYPosition::GetGeometry(area, &geometry));
    const CPoint centre = CButtonXYPosition::GetCentre(geometry, area, client);
    const CPoint handle = CButtonXYPosition::GetScanSquare(geometry, area, client)[2];
    picture.SetMouseMode(CButtonXYPosition::PICK_ANGLE);
    ASSERT_EQ(picture.GetInteraction(), CButtonXYPosition::PICK_ANGLE);

    // A small clockwise turn that the range takes; then one of about 27 degrees, which puts
    // the corners out of the range: the first angle stays, shown and committed.
    const CPoint small(handle.x, handle.y + 2);
    const double lfSmall = CButtonXYPosition::GetTurn(centre, handle, small);
    ASSERT_GT(lfSmall, 0.0);
    ASSERT_TRUE(Allowed("Angle", lfSmall)) << lfSmall;
    picture.TrackTo(small);
    EXPECT_DOUBLE_EQ(picture.GetPending().m_lfAngle, lfSmall);
    // Half as far from the centre, so that the point lies inside the picture: the turn is alike.
    const int dx = handle.x - centre.x;
    const int dy = handle.y - centre.y;
    const CPoint wide(centre.x + (dx - dy / 2) / 2, centre.y + (dy + dx / 2) / 2);
    const double lfWide = CButtonXYPosition::GetTurn(centre, handle, wide);
    ASSERT_GT(lfWide, 20.0);
    ASSERT_FALSE(Allowed("Angle", lfWide)) << lfWide;
    picture.TrackTo(wide);
    EXPECT_DOUBLE_EQ(picture.GetPending().m_lfAngle, lfSmall);
    PumpPendingMessages();
    CString strShown;
    strShown.Format("Angle: %.3lf \xBA", lfSmall);
    ASSERT_NE(m_pFrame->GetStatusBar(), nullptr);
    EXPECT_EQ(m_pFrame->GetStatusBar()->GetPaneText(3), strShown);
    EXPECT_TRUE(picture.Commit());
    PumpPendingMessages();
    EXPECT_NEAR(pTopo->m_lfAngle, lfSmall, 1e-3);
}

TEST_F(PositionViewTest, TheFinishedImagesLieUnderThePictureUntilHiddenOrDiscarded)
{
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    CPositionView* pView = Toggle();
    ASSERT_NE(pView, nullptr);
    CDADoc* pDoc = GetDADoc();
    ASSERT_NE(pDoc, nullptr);
    CImageSTMTrans* pImage = pDoc->m_pPositionBackgroundImage.get();
    ASSERT_NE(pImage, nullptr);
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    ASSERT_NE(pPiezo, nullptr);
    const double lfHalf = GetXYHalfRangeVolts();
    ASSERT_GT(lfHalf, 0.0);
    // An image half the range wide at the centre: highest at its right and bottom quarter (its
    // first columns lie at +X, its first rows at -Y), lowest at its left and top one.
    CMx<double> source;
    source.SetSize(32, 32);
    for (int r = 0; r < 32; ++r)
        for (int c = 0; c < 32; ++c)
            source[r][c] = (c < 16 ? 1.0 : 0.0) + (r < 16 ? 2.0 : 0.0);
    const double lfCentre = pPiezo->m_iXYOffsetDAC / CDADoc::HV_DAC_UNITS_PER_VOLT;
    ASSERT_TRUE(pImage->FillFromImage(&source, CMeasure(lfHalf, "V"), CMeasure(lfHalf, "V"),
                                      CMeasure(lfCentre, "V"), CMeasure(lfCentre, "V"), 0.0, 1.0, 1.0, 1.0));
    EXPECT_TRUE(CSystemCondition(200).IsMet());

    CButtonXYPosition& picture = pView->GetXYButton();
    picture.DrawItem(nullptr);
    const auto* pLayer = dynamic_cast<const CLayerPositionImage*>(picture.FindLayer(0));
    ASSERT_NE(pLayer, nullptr);
    ASSERT_TRUE(pLayer->HasPainted());
    const int w = pLayer->GetWidth();
    const int h = pLayer->GetHeight();
    ASSERT_GT(w, 40);
    const CSTMPalette* pPalette = pImage->GetPalette();
    const auto colour = [pPalette](int index)
    { return CLayerPosition::OpaquePixel(pPalette ? pPalette->GetColor(index) : RGB(index, index, index)); };
    // Rows of the layer count from the bottom.
    EXPECT_EQ(pLayer->GetPixel(w / 2 + w / 8, h / 2 - h / 8), colour(255));
    EXPECT_EQ(pLayer->GetPixel(w / 2 - w / 8, h / 2 + h / 8), colour(0));
    EXPECT_EQ(pLayer->GetPixel(w / 2 + 3 * w / 8, h / 2), 0u) << "beyond the image";
    EXPECT_EQ(pLayer->GetPixel(w / 2, h / 2 + 3 * h / 8), 0u) << "beyond the image";

    // Hidden: the picture shows the plain range, and discarding is not offered.
    pView->SendMessage(WM_COMMAND, ID_POSITION_TOGGLE_BACKGROUND_IMAGE, 0);
    EXPECT_FALSE(pView->IsBackgroundImageShown());
    EXPECT_FALSE(CSystemCondition(200).IsMet());
    picture.DrawItem(nullptr);
    EXPECT_FALSE(pLayer->HasPainted());
    EXPECT_EQ(pLayer->GetPixel(w / 2 + w / 8, h / 2 - h / 8), 0u);
    pView->SendMessage(WM_COMMAND, ID_POSITION_TOGGLE_BACKGROUND_IMAGE, 0);
    EXPECT_TRUE(pView->IsBackgroundImageShown());

    // Discarded: the document's image holds nothing any more.
    pView->SendMessage(WM_COMMAND, ID_POSITION_DISCARD_BACKGROUND_IMAGE, 0);
    EXPECT_FALSE(pImage->IsVisible(256, 256));
    picture.DrawItem(nullptr);
    EXPECT_FALSE(pLayer->HasPainted());
    EXPECT_TRUE(pView->IsBackgroundImageShown());

    // The Z bar's tip carries its picture.
    EXPECT_NE(pView->GetToolTipHeader(CPositionView::ID_Z_BAR).Find("<bmp idres=15230>"), -1);
}
