#include <gtest/gtest.h>

#include <cstring>

#include "app/GraphDocumentsTest.h"
#include "controls/PPToolTip.h"
#include "data/Curve.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FontDialog.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"
#include "view/CurveView.h"
#include "view/DialogInsertSymbol.h"
#include "view/DialogTextProperties.h"
#include "view/DragWndCurve.h"

namespace
{
// The text properties of a curve window's axis title, opened by a double click on the title.
class DialogTextPropertiesTest : public GraphDocumentsTest
{
protected:
    void TearDown() override
    {
        SetDialogTestHook({});
        SetFontDialogTestHook({});
        SetColorDialogTestHook({});
        GraphDocumentsTest::TearDown();
    }
    CCurveView* OpenCurve()
    {
        auto* pCurve = new CCurve("nm", "nA", 0);
        pCurve->SetSize(1, 11, true);
        for (int j = 0; j < 11; ++j)
            pCurve->SetPoint(0, j, j, j);
        pCurve->UpdateLimits(false);
        CDocument* pDoc = m_pApp->OpenGraphInNewDocument(pCurve, false);
        auto* pView = pDoc ? dynamic_cast<CCurveView*>(pDoc->GetFirstView()) : nullptr;
        if (pView)
        {
            pView->Invalidate(FALSE);
            pView->UpdateWindow();
            PumpPendingMessages();
        }
        return pView;
    }
    // A click selects the title, a double click on it opens its dialog, which the handler runs.
    static bool EditTitle(CDragWndCurve* pTitle, const std::function<void(CDialogTextProperties*)>& handler)
    {
        const CRect inner = pTitle->GetInnerRect();
        const LPARAM centre = MAKELPARAM((inner.left + inner.right) / 2, (inner.top + inner.bottom) / 2);
        pTitle->SendMessage(WM_LBUTTONDOWN, 0, centre);
        pTitle->SendMessage(WM_LBUTTONUP, 0, centre);
        bool bCame = false;
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                auto* pProperties = dynamic_cast<CDialogTextProperties*>(pDialog);
                bCame = pProperties != nullptr;
                if (pProperties)
                    handler(pProperties);
                else
                    pDialog->EndDialog(IDCANCEL);
            });
        pTitle->SendMessage(WM_LBUTTONDBLCLK, 0, centre);
        SetDialogTestHook({});
        PumpPendingMessages();
        return bCame;
    }
    static void Click(CDialog* pDialog, int nID)
    {
        CWnd* pControl = pDialog->GetDlgItem(nID);
        pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED),
                             reinterpret_cast<LPARAM>(pControl ? pControl->m_hWnd : nullptr));
    }
    static void Tick(CDialog* pDialog, int nID, bool bOn)
    {
        pDialog->CheckDlgButton(nID, bOn ? 1 : 0);
        Click(pDialog, nID);
    }
};
} // namespace

TEST_F(DialogTextPropertiesTest, ASymbolInsertedInSuperscriptTextIsASuperscriptSymbolAndOKKeepsIt)
{
    CCurveView* pView = OpenCurve();
    ASSERT_NE(pView, nullptr);
    CDragWndCurve* pTitle = pView->GetTextWindow(CCurveView::TITLE_X);
    ASSERT_NE(pTitle, nullptr);
    bool bGridOpened = false;
    CString softHyphen = "x";
    CString code65;
    ASSERT_TRUE(EditTitle(pTitle,
                          [&](CDialogTextProperties* pDialog)
                          {
                              CCustomRichEditCtrl& edit = pDialog->GetRichEdit();
                              edit.SetSel(0, -1);
                              edit.ReplaceSel("x2");
                              EXPECT_TRUE(pDialog->IsTextChanged())
                                  << pDialog->GetTextProperties()->GetText().GetText().GetString();
                              EXPECT_EQ(pTitle->GetState(), CDraggableWnd::STATE_EDITING);
                              // "2" raised, then a symbol typed after it.
                              edit.SetSel(1, 2);
                              Tick(pDialog, IDC_CHECK_SUPER, true);
                              EXPECT_EQ(pDialog->GetTextProperties()->GetText().GetText(), "x^[2^]");
                              Tick(pDialog, IDC_CHECK_GREEK, true);
                              CDialogInsertSymbol* pSymbols = pDialog->GetInsertSymbol();
                              ASSERT_NE(pSymbols, nullptr);
                              bGridOpened = pSymbols->IsWindowVisible() != FALSE;
                              softHyphen = pSymbols->GetGrid().GetItemText(173 / 16, 173 % 16);
                              code65 = pSymbols->GetGrid().GetItemText(4, 1);
                              edit.SetSel(2, 2);
                              pSymbols->GetGrid().SetFocusCell(4, 1);
                              Click(pSymbols, IDC_BUTTON_INSERTSYMBOLS);
                              Click(pDialog, ID_BUTTON_TEXT_PROPERTIES_OK);
                          }));
    EXPECT_TRUE(bGridOpened);
    EXPECT_TRUE(softHyphen.IsEmpty()) << "code 173 is not offered";
    EXPECT_EQ(code65, "A");
    const CFormattedString text = pTitle->GetTextProperties().GetText();
    EXPECT_EQ(text.GetPlainText(), "x2A");
    bool bSuperscriptSymbol = false;
    for (const CFormattedString::Run_t& run : text.GetRuns())
        if (run.iStart <= 2 && run.iStart + run.iLength > 2)
            bSuperscriptSymbol = run.bSuperscript && run.bSymbol;
    EXPECT_TRUE(bSuperscriptSymbol) << text.GetText().GetString();
    EXPECT_EQ(pTitle->GetState(), CDraggableWnd::STATE_IDLE);
    // OK hands the text to the curve.
    EXPECT_EQ(pView->GetCurve()->GetXAxisText(false).GetText(), text.GetText());
}

TEST_F(DialogTextPropertiesTest, CancelPutsBackFontOrientationTextAndPlace)
{
    CCurveView* pView = OpenCurve();
    ASSERT_NE(pView, nullptr);
    CDragWndCurve* pTitle = pView->GetTextWindow(CCurveView::TITLE_X);
    ASSERT_NE(pTitle, nullptr);
    CTextProperties& properties = pTitle->GetTextProperties();
    const CString textBefore = properties.GetText().GetText();
    LOGFONT fontBefore;
    properties.GetFont(fontBefore);
    const int angleBefore = properties.GetAngle();
    const COLORREF colorBefore = properties.GetTextColor();
    const CRect placeBefore = pTitle->GetWindowRectInParent();
    SetFontDialogTestHook(
        [](LOGFONT& font, COLORREF& color)
        {
            font.lfHeight = -48;
            std::strcpy(font.lfFaceName, "Arial");
            color = RGB(0, 128, 0);
            return TRUE;
        });
    SetColorDialogTestHook(
        [](CHOOSECOLORA& choice)
        {
            choice.rgbResult = RGB(10, 20, 30);
            return TRUE;
        });
    bool bSymbolsTwice = true;
    bool bGridOKClears = false;
    ASSERT_TRUE(EditTitle(pTitle,
                          [&](CDialogTextProperties* pDialog)
                          {
                              EXPECT_TRUE(pDialog->IsDlgButtonChecked(IDC_RADIO_0 + angleBefore / 90));
                              Click(pDialog, IDC_BUTTON_FONT);
                              EXPECT_EQ(properties.GetTextColor(), RGB(0, 128, 0));
                              EXPECT_EQ(properties.GetAngle(), angleBefore) << "the font keeps the angle";
                              Tick(pDialog, IDC_RADIO_90, true);
                              EXPECT_EQ(properties.GetAngle(), 90);
                              Tick(pDialog, IDC_RADIO_OPAQUE, true);
                              Click(pDialog, IDC_BUTTON_COLOR);
                              EXPECT_EQ(properties.GetBackgroundMode(), OPAQUE);
                              EXPECT_EQ(properties.GetBackgroundColor(), RGB(10, 20, 30));
                              pDialog->GetRichEdit().SetSel(0, -1);
                              pDialog->GetRichEdit().ReplaceSel("changed");
                              EXPECT_NE(pTitle->GetWindowRectInParent(), placeBefore);
                              // The symbols box opens and closes the grid, and so does the grid's OK.
                              Tick(pDialog, IDC_CHECK_GREEK, true);
                              Tick(pDialog, IDC_CHECK_GREEK, false);
                              bSymbolsTwice = pDialog->GetInsertSymbol() != nullptr;
                              Tick(pDialog, IDC_CHECK_GREEK, true);
                              ASSERT_NE(pDialog->GetInsertSymbol(), nullptr);
                              Click(pDialog->GetInsertSymbol(), IDC_BUTTON_GRID_INSERTSYMBOLS_OK);
                              PumpPendingMessages();
                              bGridOKClears = pDialog->GetInsertSymbol() == nullptr &&
                                              !pDialog->IsDlgButtonChecked(IDC_CHECK_GREEK);
                              Click(pDialog, IDCANCEL);
                          }));
    EXPECT_FALSE(bSymbolsTwice);
    EXPECT_TRUE(bGridOKClears);
    EXPECT_EQ(properties.GetText().GetText(), textBefore);
    LOGFONT fontAfter;
    properties.GetFont(fontAfter);
    EXPECT_STREQ(fontAfter.lfFaceName, fontBefore.lfFaceName);
    EXPECT_EQ(fontAfter.lfHeight, fontBefore.lfHeight);
    EXPECT_EQ(properties.GetAngle(), angleBefore);
    EXPECT_EQ(properties.GetTextColor(), colorBefore);
    EXPECT_EQ(pTitle->GetWindowRectInParent(), placeBefore);
    EXPECT_EQ(pTitle->GetState(), CDraggableWnd::STATE_IDLE);
    EXPECT_FALSE(pView->GetDocument()->IsModified());
}

// The size and symbol buttons show pictures, each saying in its tooltip what it does.
TEST_F(DialogTextPropertiesTest, TheSizeAndSymbolButtonsShowPicturesNamedByTheirTooltips)
{
    CCurveView* pView = OpenCurve();
    ASSERT_NE(pView, nullptr);
    CDragWndCurve* pTitle = pView->GetTextWindow(CCurveView::TITLE_X);
    ASSERT_NE(pTitle, nullptr);
    ASSERT_TRUE(EditTitle(pTitle,
                          [](CDialogTextProperties* pDialog)
                          {
                              const struct
                              {
                                  int nID;
                                  const char* pszTip;
                              } buttons[] = {{IDC_CHECK_SUB, "Subscript"},
                                             {IDC_CHECK_SUPER, "Superscript"},
                                             {IDC_CHECK_GREEK, "Symbols"}};
                              for (const auto& button : buttons)
                              {
                                  CWnd* pButton = pDialog->GetDlgItem(button.nID);
                                  ASSERT_NE(pButton, nullptr) << button.pszTip;
                                  EXPECT_NE(pButton->SendMessage(BM_GETIMAGE, IMAGE_ICON), 0)
                                      << button.pszTip;
                                  CString strCaption;
                                  pButton->GetWindowText(strCaption);
                                  EXPECT_TRUE(strCaption.IsEmpty()) << strCaption.GetString();
                                  ToolTipRecord tool;
                                  ASSERT_NE(pDialog->GetToolTip(), nullptr);
                                  ASSERT_TRUE(pDialog->GetToolTip()->GetTool(
                                      tool, pDialog->GetToolWindow(button.nID), button.nID))
                                      << button.pszTip;
                                  EXPECT_EQ(tool.strText, button.pszTip);
                              }
                              pDialog->EndDialog(IDCANCEL);
                          }));
}
