#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "data/Curve.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"
#include "view/CurveView.h"
#include "view/DialogInsertSymbol.h"
#include "view/DialogTextProperties.h"
#include "view/DragWndCurve.h"

namespace fs = std::filesystem;

namespace
{
// A plot's titles edited in their text-properties dialog, with its symbol grid.
class TextPropertiesTour : public TourTest
{
protected:
    // A current-voltage curve opened by itself, and a click on the middle of its X title.
    ::testing::AssertionResult SelectTheXTitle(CCurveView** ppView, CDragWndCurve** ppTitle, CPoint* pCentre)
    {
        if (!tour_files::WriteCurve(DataFolder() / "curve.iv.cur"))
            return ::testing::AssertionFailure() << "the curve could not be written";
        if (::testing::AssertionResult started = Start({(DataFolder() / "curve.iv.cur").string()}); !started)
            return started;
        *ppView = dynamic_cast<CCurveView*>(ActiveView());
        *ppTitle = *ppView ? (*ppView)->GetTextWindow(CCurveView::TITLE_X) : nullptr;
        if (!*ppTitle)
            return ::testing::AssertionFailure() << "no curve window with an X title: " << WindowTitles();
        const CRect inner = (*ppTitle)->GetInnerRect();
        *pCentre = CPoint((inner.left + inner.right) / 2, (inner.top + inner.bottom) / 2);
        return Do("a click on the X title",
                  [&]
                  {
                      tour_input::Click(*ppTitle, pCentre);
                      return ::testing::AssertionSuccess();
                  });
    }
};
} // namespace

TEST_F(TextPropertiesTour, ADoubleClickedTitleTakesATypedTextWithASymbolFromTheGridAndKeepsItOnSave)
{
    CCurveView* pView = nullptr;
    CDragWndCurve* pTitle = nullptr;
    CPoint centre;
    ASSERT_TRUE(SelectTheXTitle(&pView, &pTitle, &centre));
    ASSERT_EQ(pTitle->GetState(), CDraggableWnd::STATE_SELECTED);

    bool bGridShown = false;
    OnDialog("Text properties:",
             [&](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_RICHEDIT_TEXT, "Bias "));
                 EXPECT_TRUE(dialog.Press(IDC_CHECK_GREEK));
                 auto* pProperties = dynamic_cast<CDialogTextProperties*>(dialog.GetWindow());
                 ASSERT_NE(pProperties, nullptr);
                 CDialogInsertSymbol* pSymbols = pProperties->GetInsertSymbol();
                 ASSERT_NE(pSymbols, nullptr) << "the symbol grid did not open";
                 bGridShown = pSymbols->IsWindowVisible() != FALSE;
                 // The caret after the typed text; a double click on "D" (code 68, the Symbol
                 // font's Delta) inserts it there.
                 pProperties->GetRichEdit().SetSel(-1, -1);
                 CGridCtrl& grid = pSymbols->GetGrid();
                 const CRect cell = grid.GetCellRect(4, 4);
                 const CPoint middle((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
                 tour_input::Click(&grid, &middle, true);
                 EXPECT_TRUE(dialog.Press(ID_BUTTON_TEXT_PROPERTIES_OK));
             });
    ASSERT_TRUE(Do("a double click on the X title",
                   [&]
                   {
                       tour_input::Click(pTitle, &centre, true);
                       return ::testing::AssertionSuccess();
                   }));
    EXPECT_TRUE(bGridShown);
    const CFormattedString text = pTitle->GetTextProperties().GetText();
    EXPECT_EQ(text.GetPlainText(), "Bias D");
    EXPECT_EQ(text.GetText(), "Bias ^@D^#");
    EXPECT_EQ(pView->GetCurve()->GetXAxisText(false).GetText(), "Bias ^@D^#");

    OnFileDialog(PathText(DataFolder() / "titled.iv.cur"));
    ASSERT_TRUE(Menu("File/Save As..."));
    ASSERT_TRUE(fs::exists(DataFolder() / "titled.iv.cur")) << "Save As wrote no file";
    std::ifstream file(DataFolder() / "titled.iv.cur", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(bytes.find("Bias ^@D^#"), std::string::npos) << "the saved curve lost its title";
}

// Every change in the dialog reaches the title at once; Cancel gives back its text, its angle and
// its background and puts it back where it stood, and the curve keeps its axis text.
TEST_F(TextPropertiesTour, CancelAfterATypedSuperscriptAndATurnGivesTheTitleBackAsItWas)
{
    CCurveView* pView = nullptr;
    CDragWndCurve* pTitle = nullptr;
    CPoint centre;
    ASSERT_TRUE(SelectTheXTitle(&pView, &pTitle, &centre));
    const CString strText = pTitle->GetTextProperties().GetText().GetText();
    const int iAngle = pTitle->GetTextProperties().GetAngle();
    const int iMode = pTitle->GetTextProperties().GetBackgroundMode();
    CRect before;
    pTitle->GetWindowRect(&before);
    const CString strAxis = pView->GetCurve()->GetXAxisText(false).GetText();

    CString strWhileOpen;
    int iAngleWhileOpen = 0;
    OnDialog("Text properties:",
             [&](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_RICHEDIT_TEXT, "Bias"));
                 EXPECT_TRUE(dialog.Press(IDC_CHECK_SUPER));
                 auto* pProperties = dynamic_cast<CDialogTextProperties*>(dialog.GetWindow());
                 ASSERT_NE(pProperties, nullptr);
                 tour_input::TypeKeys(&pProperties->GetRichEdit(), "2");
                 EXPECT_TRUE(dialog.Press(IDC_RADIO_90));
                 EXPECT_TRUE(dialog.Press(iMode == 2 ? IDC_RADIO_TANSPARENT : IDC_RADIO_OPAQUE));
                 strWhileOpen = pTitle->GetTextProperties().GetText().GetText();
                 iAngleWhileOpen = pTitle->GetTextProperties().GetAngle();
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Do("a double click on the X title",
                   [&]
                   {
                       tour_input::Click(pTitle, &centre, true);
                       return ::testing::AssertionSuccess();
                   }));
    EXPECT_EQ(strWhileOpen, "Bias^[2^]");
    EXPECT_EQ(iAngleWhileOpen, 90);
    EXPECT_EQ(pTitle->GetTextProperties().GetText().GetText(), strText);
    EXPECT_EQ(pTitle->GetTextProperties().GetAngle(), iAngle);
    EXPECT_EQ(pTitle->GetTextProperties().GetBackgroundMode(), iMode);
    CRect after;
    pTitle->GetWindowRect(&after);
    EXPECT_EQ(after, before);
    EXPECT_EQ(pView->GetCurve()->GetXAxisText(false).GetText(), strAxis);
}
