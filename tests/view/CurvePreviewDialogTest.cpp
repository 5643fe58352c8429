#include <gtest/gtest.h>

#include <functional>

#include "curves/CurveDrawingSettings.h"
#include "data/Curve.h"
#include "data/DialogCommentsRepresentation.h"
#include "files/FullInfoHeaderPropertySheet.h"
#include "foundation/NumberTexts.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/RichEditCtrl.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/ZoltMainFrame.h"
#include "view/CurvePreviewDialog.h"
#include "view/CurveWindowTest.h"

namespace
{
class CurvePreviewDialogTest : public CurveWindowTest
{
protected:
    // y = f(x) at x = 0 .. 10 in V and nA.
    static std::unique_ptr<CCurve> MakeCurve(const std::function<double(double)>& f, int points)
    {
        auto pCurve = std::make_unique<CCurve>("V", "nA", 0);
        Fill(pCurve.get(), f, points);
        return pCurve;
    }
    // Info on the curve, answered by hand; the dialogs it opens inside by inner.
    static int ShowInfo(CCurve* pCurve, int iMode, const std::function<void(CCurvePreviewDialog*)>& hand,
                        const std::function<void(CDialog*)>& inner = {})
    {
        CCurvePreviewDialog dialog(pCurve, iMode, GetCommonApp()->GetRepresentationFrame());
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                if (pDialog != &dialog)
                {
                    if (inner)
                        inner(pDialog);
                    else
                        pDialog->EndDialog(IDCANCEL);
                    return;
                }
                pDialog->ShowWindow(SW_SHOW);
                PumpPendingMessages();
                hand(&dialog);
            });
        const int iResult = static_cast<int>(dialog.DoModal());
        SetDialogTestHook({});
        return iResult;
    }
    static CString ItemTextOf(CDialog* pDialog, int nID)
    {
        CString strText;
        pDialog->GetDlgItemText(nID, strText);
        return strText;
    }
    // The pane's text; the tabs that place it are left out.
    static CString Pane(int nPane)
    {
        CZoltMainFrame* pFrame = GetCommonApp()->GetRepresentationFrame();
        CString strText = pFrame ? pFrame->GetStatusText(nPane) : CString("(no frame)");
        strText.Replace("\t", "");
        return strText;
    }
    // The plot of the preview, as the crosshair finds it.
    static CRect PlotOf(CCurvePreviewDialog* pDialog)
    {
        CButtonPreview& preview = pDialog->GetPreview();
        CRect rcClient;
        preview.GetClientRect(&rcClient);
        const int w = rcClient.Width() / 4 * 4;
        const int h = rcClient.Height() / 4 * 4;
        const CCurve* pCurve = pDialog->GetCurve();
        return CRect(pCurve->GetLeftMargin(w, h), pCurve->GetTopMargin(w, h),
                     w - pCurve->GetRightMargin(w, h), h - pCurve->GetBottomMargin(w, h));
    }
    static void PostMove(CWnd* pWnd, int x, int y)
    {
        pWnd->PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        PumpPendingMessages();
    }
};
} // namespace

TEST(CurvePreviewDialogComments, TheFirstLineShowsCutToThirtyTwoCharactersAndAnEllipsis)
{
    const struct
    {
        const char* pszComments;
        const char* pszShown;
    } cases[] = {
        {"tip changed\r\nsecond line", "tip changed"},
        {"\n\nafter two feeds\nnext", "after two feeds"},
        {"1234567890123456789012345678901234567890", "12345678901234567890123456789012..."},
        {"12345678901234567890123456789012345", "12345678901234567890123456789012345"},
        {"", ""},
        {"\n", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CCurvePreviewDialog::GetCommentsLine(c.pszComments), c.pszShown) << c.pszComments;
}

TEST_F(CurvePreviewDialogTest, TheCrosshairReadsThePointUnderTheMouseAndTakesItselfAwayOutsideThePlot)
{
    std::unique_ptr<CCurve> pCurve = MakeCurve([](double x) { return 2.0 * x; }, 11);
    ShowInfo(pCurve.get(), CDialogGraphPreview::MODE_PREVIEW,
             [&](CCurvePreviewDialog* pDialog)
             {
                 CButtonPreview& preview = pDialog->GetPreview();
                 preview.UpdateWindow();
                 PumpPendingMessages();
                 const CRect rcPlot = PlotOf(pDialog);
                 ASSERT_GT(rcPlot.Width(), 20);
                 ASSERT_GT(rcPlot.Height(), 20);
                 // A pixel on the cross's vertical line, away from the curve.
                 const int x = rcPlot.left + rcPlot.Width() / 4;
                 const int y = rcPlot.top + rcPlot.Height() / 2;
                 const int probeY = rcPlot.top + 3;
                 COLORREF before = 0;
                 {
                     CClientDC dc(&preview);
                     before = dc.GetPixel(x, probeY);
                 }
                 // The move reaches the preview through the queue, as the mouse's does.
                 PostMove(&preview, x, y);
                 EXPECT_EQ(pDialog->GetCrosshairPoint(), CPoint(x, y));
                 {
                     CClientDC dc(&preview);
                     EXPECT_EQ(dc.GetPixel(x, probeY), RGB(255, 255, 255) - before) << "drawn inverted";
                 }
                 const double lfX = 10.0 * (x - rcPlot.left) / rcPlot.Width();
                 const double lfY = 20.0 * (rcPlot.bottom - y) / rcPlot.Height();
                 EXPECT_EQ(Pane(1), "Point: (" + FormatNumberDecimals(lfX, 3) + "V, " +
                                        FormatNumberDecimals(lfY, 3) + "nA)");
                 EXPECT_EQ(Pane(0), CCurvePreviewDialog::MESSAGE_MEASURING);
                 // Outside the plot the cross goes and the readout stays as it was.
                 PostMove(&preview, 1, 1);
                 {
                     CClientDC dc(&preview);
                     EXPECT_EQ(dc.GetPixel(x, probeY), before);
                 }
                 // A repaint paints the cross over: it is forgotten, and the next move draws
                 // one cross, not an erasing line at the old place.
                 PostMove(&preview, x, y);
                 preview.Invalidate(FALSE);
                 preview.UpdateWindow();
                 PumpPendingMessages();
                 PostMove(&preview, x + 10, y);
                 {
                     CClientDC dc(&preview);
                     EXPECT_EQ(dc.GetPixel(x, probeY), before);
                     EXPECT_NE(dc.GetPixel(x + 10, probeY), dc.GetPixel(x + 9, probeY));
                 }
                 // The dialog's own moves count in its client coordinates.
                 CPoint ptInDialog(x, y);
                 preview.ClientToScreen(&ptInDialog);
                 pDialog->ScreenToClient(&ptInDialog);
                 pDialog->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(ptInDialog.x, ptInDialog.y));
                 EXPECT_EQ(pDialog->GetCrosshairPoint(), CPoint(x, y));
                 pDialog->EndDialog(IDCANCEL);
             });
    // Closing empties the panes.
    EXPECT_EQ(Pane(1), "");
    EXPECT_EQ(Pane(0), "");
}

TEST_F(CurvePreviewDialogTest, OnePointAndFlatCurvesShowAndMeasureWithoutFault)
{
    for (int points : {1, 2, 20})
    {
        std::unique_ptr<CCurve> pCurve = MakeCurve([](double) { return 3.0; }, points);
        CString strPoints;
        ShowInfo(pCurve.get(), CDialogGraphPreview::MODE_PREVIEW,
                 [&](CCurvePreviewDialog* pDialog)
                 {
                     pDialog->GetDlgItemText(IDC_CURVE_PREVIEW_POINTS, strPoints);
                     const CRect rcPlot = PlotOf(pDialog);
                     pDialog->TrackCrosshair(
                         CPoint((rcPlot.left + rcPlot.right) / 2, (rcPlot.top + rcPlot.bottom) / 2));
                     pDialog->TrackCrosshair(CPoint(rcPlot.left + 2, rcPlot.bottom - 2));
                     pDialog->EndDialog(IDCANCEL);
                 });
        EXPECT_EQ(strPoints, CString(std::to_string(points).c_str()));
    }
}

TEST_F(CurvePreviewDialogTest, CancelDropsTheDrawingSettingsChangedInThePreviewAndOKKeepsThem)
{
    std::unique_ptr<CCurve> pCurve = MakeCurve([](double x) { return x; }, 11);
    COLORREF original = 0;
    const auto recolour = [&](CCurvePreviewDialog* pDialog, int nButton)
    {
        original = pDialog->GetCurve()->GetDrawingSettings()->GetLineColor(0);
        pDialog->GetCurve()->GetDrawingSettings()->SetLineColor(0, RGB(1, 2, 3));
        pDialog->SendMessage(WM_COMMAND, nButton, 0);
    };
    EXPECT_EQ(ShowInfo(pCurve.get(), CDialogGraphPreview::MODE_EDIT_NAME,
                       [&](CCurvePreviewDialog* pDialog) { recolour(pDialog, IDCANCEL); }),
              IDCANCEL);
    EXPECT_EQ(pCurve->GetDrawingSettings()->GetLineColor(0), original);
    EXPECT_NE(original, RGB(1, 2, 3));
    EXPECT_EQ(pCurve->GetDrawingSettings()->GetOwner(), pCurve.get());
    EXPECT_EQ(ShowInfo(pCurve.get(), CDialogGraphPreview::MODE_EDIT_NAME,
                       [&](CCurvePreviewDialog* pDialog) { recolour(pDialog, IDOK); }),
              IDOK);
    EXPECT_EQ(pCurve->GetDrawingSettings()->GetLineColor(0), RGB(1, 2, 3));
}

TEST_F(CurvePreviewDialogTest, CommentsAreReadOnlyInAFilesPreviewAndTheFullInfoShowsTheHeader)
{
    std::unique_ptr<CCurve> pCurve = MakeCurve([](double x) { return x; }, 11);
    pCurve->SetComments("from the file");
    bool bReadOnly = false;
    CString strSheet;
    bool bMiscellaneous = false;
    ShowInfo(
        pCurve.get(), CDialogGraphPreview::MODE_PREVIEW,
        [&](CCurvePreviewDialog* pDialog)
        {
            EXPECT_EQ(ItemTextOf(pDialog, IDOK), "Load");
            EXPECT_EQ(ItemTextOf(pDialog, IDC_STATIC_COMMENTS), "from the file");
            pDialog->SendMessage(WM_COMMAND, IDC_BUTTON_CURVE_PREVIEW_COMMENTS, 0);
            pDialog->SendMessage(WM_COMMAND, IDC_BUTTON_FULL_INFO, 0);
            pDialog->EndDialog(IDCANCEL);
        },
        [&](CDialog* pInner)
        {
            if (dynamic_cast<CDialogCommentsRepresentation*>(pInner))
            {
                auto* pEdit = dynamic_cast<CRichEditCtrl*>(pInner->GetDlgItem(IDC_RICHEDIT_COMMENTS));
                bReadOnly = pEdit && (pEdit->GetStyle() & ES_READONLY);
            }
            else if (auto* pSheet = dynamic_cast<CFullInfoHeaderPropertySheet*>(pInner))
            {
                pSheet->GetWindowText(strSheet);
                bMiscellaneous = pSheet->FindPage("Miscellaneous") != nullptr;
            }
            pInner->EndDialog(IDCANCEL);
        });
    EXPECT_TRUE(bReadOnly);
    EXPECT_EQ(strSheet, CCurvePreviewDialog::FULL_INFO_CAPTION);
    EXPECT_TRUE(bMiscellaneous);
    EXPECT_EQ(pCurve->GetComments(), "from the file");
}
