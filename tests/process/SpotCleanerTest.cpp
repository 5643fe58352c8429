#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <memory>

#include "common/ProcessLogTest.h"
#include "data/ImageSTM.h"
#include "platform/ui/ComboBox.h"
#include "process/ButtonSpotCleaner.h"
#include "process/DialogSpotCleaner.h"
#include "process/FilterDialogTest.h"
#include "process/FilterTestImages.h"
#include "resources/Resource.h"

namespace
{
using SpotCleanerRegionTest = ProcessLogTest;

bool Same(const CImageSTM& a, const CImageSTM& b)
{
    for (int r = 0; r < a.GetRows(); ++r)
        for (int c = 0; c < a.GetColumns(); ++c)
            if (a.m_mxData[r][c] != b.m_mxData[r][c])
                return false;
    return true;
}
} // namespace

TEST_F(SpotCleanerRegionTest, MediumReplacesTheSpikeOfAFlatRegionAndNothingWithCutoffZero)
{
    auto pPatch = MakeFilterImage(5, 5, [](int r, int c) { return r == 2 && c == 1 ? 90.0 : 3.0; });
    auto pUntouched = MakeFilterImage(5, 5, [](int r, int c) { return r == 2 && c == 1 ? 90.0 : 3.0; });
    CDialogSpotCleaner::ReplaceOutliers(pPatch.get(), 0.0);
    EXPECT_TRUE(Same(*pPatch, *pUntouched));
    CDialogSpotCleaner::ReplaceOutliers(pPatch.get(), 2.0);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_DOUBLE_EQ(pPatch->m_mxData[r][c], 3.0) << r << "," << c;
}

TEST_F(SpotCleanerRegionTest, SmoothChangesOnlyTheInteriorAndRefusesFiveRows)
{
    auto pPatch =
        MakeFilterImage(6, 6, [](int r, int c) { return r * 6.0 + c + (r == 2 && c == 3 ? 90.0 : 0.0); });
    auto pBefore =
        MakeFilterImage(6, 6, [](int r, int c) { return r * 6.0 + c + (r == 2 && c == 3 ? 90.0 : 0.0); });
    ASSERT_TRUE(CDialogSpotCleaner::SmoothInterior(pPatch.get()));
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
        {
            const bool bInterior = r > 0 && r < 5 && c > 0 && c < 5;
            double expected = pBefore->m_mxData[r][c];
            if (bInterior)
            {
                expected = 0.0;
                for (int dr = -1; dr <= 1; ++dr)
                    for (int dc = -1; dc <= 1; ++dc)
                        expected += pBefore->m_mxData[r + dr][c + dc] / 9.0;
            }
            EXPECT_NEAR(pPatch->m_mxData[r][c], expected, 1e-12) << r << "," << c;
        }
    auto pSmall = MakeFilterImage(5, 8, [](int r, int c) { return r * c; });
    auto pSmallBefore = MakeFilterImage(5, 8, [](int r, int c) { return r * c; });
    EXPECT_FALSE(CDialogSpotCleaner::SmoothInterior(pSmall.get()));
    EXPECT_TRUE(Same(*pSmall, *pSmallBefore));
}

TEST_F(SpotCleanerRegionTest, ABoxCoversItsCellsAndReadsTheMinimumOutsideTheImage)
{
    auto pImage = MakeFilterImage(10, 10, [](int r, int c) { return 10.0 * r + c; });
    pImage->m_sizeDrawn = SIZE{10, 10};
    // Picture (5, 5) is column 5 and row 4 (rows count from the bottom).
    const SpotRegion_t region = CDialogSpotCleaner::GetRegion(pImage.get(), 5, 5, 4, 2);
    EXPECT_EQ(region.iFirstColumn, 3);
    EXPECT_EQ(region.iEndColumn, 7);
    EXPECT_EQ(region.iFirstRow, 3);
    EXPECT_EQ(region.iEndRow, 5);
    auto pPatch = CDialogSpotCleaner::CopyRegion(pImage.get(), region);
    ASSERT_TRUE(pPatch);
    EXPECT_EQ(pPatch->m_mxData[0][0], 33.0);
    EXPECT_EQ(pPatch->m_mxData[1][3], 46.0);
    const SpotRegion_t corner = CDialogSpotCleaner::GetRegion(pImage.get(), 0, 9, 4, 4);
    auto pCorner = CDialogSpotCleaner::CopyRegion(pImage.get(), corner);
    ASSERT_TRUE(pCorner);
    EXPECT_EQ(pCorner->m_mxData[0][0], pImage->GetMinimum());
    // Writing clips at the image's edges.
    SpotRegion_t edge;
    edge.iFirstRow = 9;
    edge.iFirstColumn = 8;
    CDialogSpotCleaner::PasteRegion(pImage.get(), pPatch.get(), edge);
    EXPECT_EQ(pImage->m_mxData[9][8], 33.0);
    EXPECT_EQ(pImage->m_mxData[9][9], 34.0);
    EXPECT_EQ(pImage->m_mxData[8][8], 88.0);
}

namespace
{
class DialogSpotCleanerTest : public FilterDialogTest
{
protected:
    void Open(std::unique_ptr<CImageSTM> pImage)
    {
        m_pImage = std::move(pImage);
        m_pDialog = std::make_unique<CDialogSpotCleaner>(m_pImage.get());
        ASSERT_TRUE(m_pDialog->Create(IDD_DIALOG_SPOT_CLEANER));
        PumpPendingMessages();
        Pin();
        m_pDialog->SetApertures(20, 20, 50, 50);
        Pin();
    }
    // One picture pixel per image pixel, whatever the previews drew last.
    void Pin()
    {
        for (CImageSTM* pImage : {m_pDialog->GetWork(), m_pDialog->GetZoom()})
            if (pImage)
                pImage->m_sizeDrawn =
                    SIZE{static_cast<LONG>(pImage->GetColumns()), static_cast<LONG>(pImage->GetRows())};
    }
    void TearDown() override
    {
        if (m_pDialog)
            m_pDialog->DestroyWindow();
        m_pDialog.reset();
        FilterDialogTest::TearDown();
    }

    std::unique_ptr<CImageSTM> m_pImage;
    std::unique_ptr<CDialogSpotCleaner> m_pDialog;
};

double Ramp(int r, int c)
{
    return 20.0 * r + c;
}
} // namespace

TEST_F(DialogSpotCleanerTest, OpensLiveWithCopyAndSelectionInTheZoom)
{
    Open(MakeFilterImage(20, 20, Ramp));
    EXPECT_EQ(m_pDialog->GetOption(), CDialogSpotCleaner::OPTION_COPY);
    EXPECT_TRUE(m_pDialog->IsSelectInZoom());
    EXPECT_FALSE(m_pDialog->IsZoomFrozen());
    ASSERT_NE(m_pDialog->GetZoom(), nullptr);
    EXPECT_EQ(m_pDialog->GetZoom()->GetRows(), 4);
    EXPECT_EQ(m_pDialog->GetZoom()->GetColumns(), 4);
}

TEST_F(DialogSpotCleanerTest, CopyMovePasteAndUndo)
{
    Open(MakeFilterImage(20, 20, Ramp));
    m_pDialog->SetSelectInZoom(false);
    Pin();
    m_pDialog->MoveSourceBox(5, 14); // columns 3..6, rows 3..6
    m_pDialog->ClickSource();
    ASSERT_TRUE(m_pDialog->IsPatchHeld());
    m_pDialog->SelectOption(CDialogSpotCleaner::OPTION_PASTE);
    EXPECT_TRUE(m_pDialog->IsPatchHeld());
    Pin();
    m_pDialog->MoveSourceBox(14, 5); // columns 12..15, rows 12..15
    m_pDialog->ClickSource();
    const CImageSTM* pWork = m_pDialog->GetWork();
    EXPECT_EQ(pWork->m_mxData[12][12], Ramp(3, 3));
    EXPECT_EQ(pWork->m_mxData[15][15], Ramp(6, 6));
    EXPECT_EQ(pWork->m_mxData[11][12], Ramp(11, 12)) << "outside the box";
    EXPECT_EQ(pWork->m_mxData[3][3], Ramp(3, 3)) << "the copy's source stays";
    m_pDialog->UndoLast();
    EXPECT_EQ(m_pDialog->GetWork()->m_mxData[12][12], Ramp(12, 12));
    EXPECT_EQ(m_pDialog->GetWork()->m_mxData[15][15], Ramp(15, 15));
    // A second undo restores the same state.
    m_pDialog->UndoLast();
    EXPECT_EQ(m_pDialog->GetWork()->m_mxData[15][15], Ramp(15, 15));
}

TEST_F(DialogSpotCleanerTest, SmoothOnASmallBoxSaysSoAndChangesNothing)
{
    Open(MakeFilterImage(20, 20, Ramp));
    m_pDialog->SetSelectInZoom(false);
    m_pDialog->SelectOption(CDialogSpotCleaner::OPTION_SMOOTH);
    Pin();
    m_pDialog->MoveSourceBox(10, 10);
    m_pDialog->ClickSource();
    ASSERT_EQ(m_arrMessages.size(), 1u);
    EXPECT_EQ(m_arrMessages[0], CDialogSpotCleaner::MESSAGE_APERTURE_TOO_SMALL);
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 20; ++c)
            ASSERT_EQ(m_pDialog->GetWork()->m_mxData[r][c], Ramp(r, c));
}

TEST_F(DialogSpotCleanerTest, EditingAFrozenZoomChangesTheImageUnderTheFrozenBox)
{
    Open(MakeFilterImage(20, 20, [](int r, int c) { return r == 5 && c == 5 ? 500.0 : 1.0; }));
    m_pDialog->SetApertures(20, 20, 100, 100);
    m_pDialog->SetCutoff(1.0);
    Pin();
    m_pDialog->MoveSourceBox(5, 14); // columns 3..6, rows 3..6: the spike
    EXPECT_EQ(m_pDialog->GetZoom()->m_mxData[2][2], 500.0);
    m_pDialog->ClickSource();
    ASSERT_TRUE(m_pDialog->IsZoomFrozen());
    // The box moves on; the zoom stays.
    m_pDialog->MoveSourceBox(15, 4);
    EXPECT_EQ(m_pDialog->GetZoom()->m_mxData[2][2], 500.0);
    m_pDialog->SelectOption(CDialogSpotCleaner::OPTION_MEDIUM);
    Pin();
    m_pDialog->MoveZoomBox(2, 2);
    m_pDialog->ClickZoom();
    EXPECT_EQ(m_pDialog->GetZoom()->m_mxData[2][2], 1.0);
    EXPECT_EQ(m_pDialog->GetWork()->m_mxData[5][5], 1.0) << "under the frozen box";
    // A click on the image unfreezes it.
    m_pDialog->ClickSource();
    EXPECT_FALSE(m_pDialog->IsZoomFrozen());
}

namespace
{
// The key as the keyboard gives it to the focused control, with the modifiers held.
void Press(CWnd& control, Qt::Key key, Qt::KeyboardModifiers modifiers, const char* pszText)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, pszText);
    QApplication::sendEvent(control.GetWidget(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, pszText);
    QApplication::sendEvent(control.GetWidget(), &release);
}

CString ShownOption(CDialog* pDialog)
{
    auto* pCombo = dynamic_cast<CComboBox*>(pDialog->GetDlgItem(IDC_COMBO_OPTIONS));
    CString text;
    if (pCombo && pCombo->GetCurSel() >= 0)
        pCombo->GetLBText(pCombo->GetCurSel(), text);
    return text;
}
} // namespace

TEST_F(DialogSpotCleanerTest, CtrlVAndCtrlCOverTheSourceViewChooseTheirOptionsAndPlainVDoesNothing)
{
    Open(MakeFilterImage(20, 20, Ramp));
    CButtonSpotCleaner& source = m_pDialog->GetSourceView();
    ASSERT_EQ(m_pDialog->GetOption(), CDialogSpotCleaner::OPTION_COPY);
    Press(source, Qt::Key_V, Qt::NoModifier, "v");
    EXPECT_EQ(m_pDialog->GetOption(), CDialogSpotCleaner::OPTION_COPY);
    Press(source, Qt::Key_V, Qt::ControlModifier, "\x16");
    EXPECT_EQ(m_pDialog->GetOption(), CDialogSpotCleaner::OPTION_PASTE);
    EXPECT_EQ(ShownOption(m_pDialog.get()), CDialogSpotCleaner::OPTION_PASTE);
    // Other keys with Ctrl leave the option.
    Press(source, Qt::Key_X, Qt::ControlModifier, "\x18");
    EXPECT_EQ(m_pDialog->GetOption(), CDialogSpotCleaner::OPTION_PASTE);
    Press(m_pDialog->GetZoomView(), Qt::Key_C, Qt::ControlModifier, "\x03");
    EXPECT_EQ(m_pDialog->GetOption(), CDialogSpotCleaner::OPTION_COPY);
    EXPECT_EQ(ShownOption(m_pDialog.get()), CDialogSpotCleaner::OPTION_COPY);
}

namespace
{
// The mouse moved with no button to a point of the window's client area, as the desktop sends it.
void MoveOver(CWnd& window, int x, int y)
{
    QWidget* pWidget = window.GetWidget();
    ASSERT_NE(pWidget, nullptr);
    const QPoint local(x, y);
    QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(pWidget->mapToGlobal(local)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(pWidget, &move);
    PumpPendingMessages();
}
} // namespace

TEST_F(DialogSpotCleanerTest, APatchShownUnderTheBoxGoesWhenTheCursorLeavesTheViewForTheDialog)
{
    Open(MakeFilterImage(20, 20, Ramp));
    m_pDialog->SetSelectInZoom(false);
    Pin();
    m_pDialog->MoveSourceBox(5, 14); // columns 3..6, rows 3..6
    m_pDialog->ClickSource();
    m_pDialog->SelectOption(CDialogSpotCleaner::OPTION_PASTE);
    CButtonSpotCleaner& source = m_pDialog->GetSourceView();
    ASSERT_TRUE(source.IsPatchPending());
    Pin();

    // The view shows the first column at its right: 5 from the left is 14 from the right.
    source.MoveMouse(CPoint(5, 5)); // columns 12..15, rows 12..15
    EXPECT_TRUE(source.IsMouseInside());
    const auto* pShown = dynamic_cast<const CImageSTM*>(source.GetGraph());
    ASSERT_NE(pShown, nullptr);
    ASSERT_NE(pShown, m_pDialog->GetWork()) << "the patch is shown on the view's own copy";
    EXPECT_EQ(pShown->m_mxData[12][12], Ramp(3, 3));
    EXPECT_EQ(m_pDialog->GetWork()->m_mxData[12][12], Ramp(12, 12)) << "nothing pasted yet";

    // Over the dialog itself: the view shows the image without the patch.
    MoveOver(*m_pDialog, 2, 2);
    EXPECT_FALSE(source.IsMouseInside());
    EXPECT_EQ(source.GetGraph(), m_pDialog->GetWork());
    EXPECT_TRUE(source.IsPatchPending()) << "the patch waits for the cursor to come back";

    // Back over the view the patch shows again; in Copy a move over the dialog changes nothing.
    source.MoveMouse(CPoint(5, 5));
    EXPECT_NE(source.GetGraph(), m_pDialog->GetWork());
    m_pDialog->SelectOption(CDialogSpotCleaner::OPTION_COPY);
    source.SetMouseInside(true);
    MoveOver(*m_pDialog, 2, 2);
    EXPECT_TRUE(source.IsMouseInside());
}

// An image twice as wide as high shows in a picture of the same 2 : 1 shape, and the patch under the
// box is scaled with it, so what the user sees pasted has the image's proportions.
TEST_F(DialogSpotCleanerTest, AWideImageShowsAndPastesInItsOwnProportions)
{
    Open(MakeFilterImage(128, 256, Ramp));
    CButtonSpotCleaner& source = m_pDialog->GetSourceView();
    source.RedrawWindow();
    PumpPendingMessages();
    const int width = source.GetPreviewWidth();
    const int height = source.GetPreviewHeight();
    ASSERT_GT(height, 10);
    EXPECT_NEAR(width, 2 * height, 1) << width << " x " << height;

    CImageSTM patch;
    patch.SetSize(8, 16);
    source.SetPatch(&patch, 256, 128);
    const SIZE shown = source.GetPatchSize();
    EXPECT_NEAR(shown.cx, 16.0 * width / 256, 1.0);
    EXPECT_NEAR(shown.cy, 8.0 * height / 128, 1.0);
    EXPECT_NEAR(shown.cx, 2 * shown.cy, 1);
    source.SetPatch(nullptr, 256, 128);
}
