#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTextCursor>
#include <QTextEdit>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <vector>

#include "common/GuiTest.h"
#include "data/Curve.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMSelectDialog.h"
#include "data/STMPalette.h"
#include "foundation/Measure.h"
#include "foundation/ProgressInterface.h"
#include "litho/expression/DialogPolynomial.h"
#include "litho/expression/FormulaEditor.h"
#include "litho/expression/FunctionGeneratorCompiler.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/RichEditCtrl.h"
#include "platform/ui/SpinButtonCtrl.h"
#include "resources/Resource.h"

namespace
{
// The status bar's progress as the dialog asks for it: the title, the range, the steps and
// whether it is still shown.
struct ProgressRecord_t
{
    CString strTitle;
    int iRange = -1;
    std::atomic<int> iSteps{0};
    bool bShown = false;
};
ProgressRecord_t g_progress;

class CRecordedProgress : public CProgressInterface
{
public:
    ~CRecordedProgress() override { g_progress.bShown = false; }
    void StepIt(bool) override { ++g_progress.iSteps; }
    void SetPos(int, bool) override {}
    void SetRange(int, bool) override {}
    void PostText(const CString&) override {}
};

CProgressInterface* MakeRecordedProgress(const CString& strTitle, int iRange)
{
    g_progress.strTitle = strTitle;
    g_progress.iRange = iRange;
    g_progress.iSteps = 0;
    g_progress.bShown = true;
    return new CRecordedProgress;
}

// The open graphs, as the documents hold them.
class CGraphListOpener : public CGraphDocumentOpener
{
public:
    bool OpenDocumentFile(const CString&, int) override { return false; }
    bool OpenMovieWithFilters(const CString&, const CString&) override { return false; }
    CArray<CGraph*>* GetOpenGraphs() override
    {
        auto* pGraphs = new CArray<CGraph*>;
        for (CGraph* pGraph : m_arrGraphs)
            pGraphs->Add(pGraph);
        return pGraphs;
    }

    std::vector<CGraph*> m_arrGraphs;
};

// The windows "Create Window" opens: each graph kept, or none while it refuses.
class CKeepingOpener : public CGraphDocumentOpener
{
public:
    bool OpenDocumentFile(const CString&, int) override { return false; }
    bool OpenMovieWithFilters(const CString&, const CString&) override { return false; }
    CWnd* OpenGraphInNewDocument(CGraph* pGraph, bool bModified) override
    {
        if (!m_bAccept)
            return nullptr;
        m_arrGraphs.emplace_back(pGraph);
        m_arrModified.push_back(bModified);
        return &m_window;
    }

    bool m_bAccept = true;
    std::vector<std::unique_ptr<CGraph>> m_arrGraphs;
    std::vector<bool> m_arrModified;
    CWnd m_window;
};

// The running number of a generated window's title: 1 for the plain name, else its suffix.
int GeneratedNumber(const CString& strTitle)
{
    const CString strName = "Generated Function";
    if (strTitle == strName)
        return 1;
    if (strTitle.Left(strName.GetLength() + 1) != strName + " ")
        return -1;
    return std::atoi(strTitle.Mid(strName.GetLength() + 1).GetString());
}

// A press of the left button on the middle of character i of the expression.
void PressOnCharacter(CDialogPolynomial& dialog, int i)
{
    auto* pText = static_cast<QTextEdit*>(dialog.GetDlgItem(IDC_EDIT_POLYNOMIAL)->GetWidget());
    QTextCursor cursor(pText->document());
    cursor.setPosition(i);
    const QRect left = pText->cursorRect(cursor);
    cursor.setPosition(i + 1);
    const QRect right = pText->cursorRect(cursor);
    const QPointF point((left.left() + right.left()) / 2.0, left.center().y());
    QMouseEvent event(QEvent::MouseButtonPress, point, pText->viewport()->mapToGlobal(point), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pText->viewport(), &event);
}

// The format of character iAt of the expression.
CHARFORMAT2 FormatAt(CDialogPolynomial& dialog, int iAt)
{
    auto* pEdit = static_cast<CRichEditCtrl*>(dialog.GetDlgItem(IDC_EDIT_POLYNOMIAL));
    long iStart = 0;
    long iEnd = 0;
    pEdit->GetSel(iStart, iEnd);
    // A selection change repaints the marks: the format is read with them as they were.
    pEdit->SetEventMask(ENM_CHANGE);
    pEdit->SetSel(iAt, iAt + 1);
    CHARFORMAT2 format;
    pEdit->GetSelectionCharFormat(format);
    pEdit->SetSel(iStart, iEnd);
    pEdit->SetEventMask(ENM_CHANGE | ENM_SELCHANGE);
    return format;
}

// The dialog opened from an image of 3 x 3 pixels over [10, 14] nm x [20, 22] nm, with the
// generator's compiler; boxes are kept and answered OK.
class DialogPolynomialTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_compiler.InitInfo();
        CDialogPolynomial::SetCompiler(&m_compiler);
        m_image.SetSize(3, 3);
        m_image.SetXAmplitude(CMeasure(4.0, "nm"));
        m_image.SetYAmplitude(CMeasure(2.0, "nm"));
        m_image.SetXOffset(CMeasure(10.0, "nm"));
        m_image.SetYOffset(CMeasure(20.0, "nm"));
        SetMessageBoxTestHook(
            [this](const MessageBoxParams_t& params)
            {
                m_arrBoxes.push_back(params.strText);
                return IDOK;
            });
    }
    void TearDown() override
    {
        SetDialogTestHook({});
        CDialogPolynomial::SetCompiler(nullptr);
        GuiTest::TearDown();
    }
    void Run(CGraph* pSource, const std::function<void(CDialogPolynomial&)>& fnDrive)
    {
        CDialogPolynomial dialog(pSource);
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                fnDrive(dialog);
                pDialog->EndDialog(IDCANCEL);
            });
        dialog.DoModal();
        SetDialogTestHook({});
    }
    static void Type(CDialogPolynomial& dialog, const char* pszExpression)
    {
        dialog.GetDlgItem(IDC_EDIT_POLYNOMIAL)->SetWindowText(pszExpression);
    }
    // Apply, then the run's end reaches the dialog.
    static bool Apply(CDialogPolynomial& dialog)
    {
        dialog.SendMessage(WM_COMMAND, ID_MAKE_PREVIEW, 0);
        const bool bEnded =
            PumpMessagesUntil([&] { return !dialog.IsRunning() && !dialog.GetResults().IsEmpty(); }, 10000);
        PumpPendingMessages();
        return bEnded;
    }

    CFunctionGeneratorCompiler m_compiler;
    CImageSTM m_image;
    std::vector<CString> m_arrBoxes;
};
} // namespace

TEST_F(DialogPolynomialTest, AnImageSourceGivesItsGridAndTheFormulaComputesTheImage)
{
    Run(&m_image,
        [this](CDialogPolynomial& dialog)
        {
            EXPECT_EQ(dialog.GetMode(), FUNCTION_GENERATOR_FXY);
            EXPECT_DOUBLE_EQ(dialog.GetMinX(), 10.0);
            EXPECT_DOUBLE_EQ(dialog.GetMaxX(), 14.0);
            EXPECT_DOUBLE_EQ(dialog.GetMinY(), 20.0);
            EXPECT_DOUBLE_EQ(dialog.GetMaxY(), 22.0);
            EXPECT_EQ(dialog.GetDefaultObjectNumber(), m_image.GetSerial());
            EXPECT_FALSE(dialog.GetDlgItem(IDCREATE)->IsWindowEnabled());
            Type(dialog, "x");
            ASSERT_TRUE(Apply(dialog));
            EXPECT_EQ(dialog.GetResults(), "Expression compilation was done succesfully.\n");
            const auto* pImage = dynamic_cast<const CImageSTM*>(dialog.GetPreviewGraph());
            ASSERT_NE(pImage, nullptr);
            ASSERT_EQ(pImage->GetColumns(), 3);
            // The first column holds Max X.
            EXPECT_DOUBLE_EQ(pImage->m_mxData[0][0], 14.0);
            EXPECT_DOUBLE_EQ(pImage->m_mxData[0][2], 10.0);
            EXPECT_TRUE(dialog.GetDlgItem(IDCREATE)->IsWindowEnabled());
            // A refused grid leaves the last image in the preview.
            dialog.SendMessage(WM_COMMAND, IDC_RADIO_FX, 0);
            EXPECT_EQ(dialog.GetMode(), FUNCTION_GENERATOR_FX);
            EXPECT_FALSE(dialog.GetDlgItem(IDC_EDIT_MIN_Y)->IsWindowEnabled());
            Type(dialog, "1/(x - 12)");
            ASSERT_TRUE(Apply(dialog));
            EXPECT_EQ(m_arrBoxes.size(), 1u);
            EXPECT_EQ(m_arrBoxes.empty() ? CString() : m_arrBoxes[0], "Division by zero.\n");
            EXPECT_EQ(dialog.GetPreviewGraph(), pImage);
        });
}

TEST_F(DialogPolynomialTest, TheUnitsReadAsTheSourceIsBestReadAndAChosenUnitIsTheResultsAndTheNextDialogs)
{
    // 2000 nm x 500 nm from X 1000 nm: the width reads best in µm, the height in nm.
    m_image.SetXAmplitude(CMeasure(2000.0, "nm"));
    m_image.SetYAmplitude(CMeasure(500.0, "nm"));
    m_image.SetXOffset(CMeasure(1000.0, "nm"));
    m_image.SetYOffset(CMeasure(0.0, "nm"));
    m_image.SetZAmplitude(CMeasure(3.0, "nA"));
    const auto unit = [](CDialogPolynomial& dialog, UINT nID)
    {
        CString strUnit;
        dialog.GetDlgItem(static_cast<int>(nID))->GetWindowText(strUnit);
        return strUnit;
    };
    Run(&m_image,
        [&unit](CDialogPolynomial& dialog)
        {
            EXPECT_EQ(unit(dialog, IDC_COMBO_X_UNIT), CString("\xB5m"));
            EXPECT_EQ(unit(dialog, IDC_COMBO_Y_UNIT), "nm");
            EXPECT_EQ(unit(dialog, IDC_COMBO_Z_UNIT), "nA");
            EXPECT_DOUBLE_EQ(dialog.GetMinX(), 1.0);
            EXPECT_DOUBLE_EQ(dialog.GetMaxX(), 3.0);
            EXPECT_DOUBLE_EQ(dialog.GetMinY(), 0.0);
            EXPECT_DOUBLE_EQ(dialog.GetMaxY(), 500.0);

            auto* pZUnit = static_cast<CComboBox*>(dialog.GetDlgItem(IDC_COMBO_Z_UNIT));
            ASSERT_GE(pZUnit->SelectString(-1, "pA"), 0);
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COMBO_Z_UNIT, CBN_SELCHANGE),
                               reinterpret_cast<LPARAM>(pZUnit->GetSafeHwnd()));
            Type(dialog, "x");
            ASSERT_TRUE(Apply(dialog));
            const auto* pImage = dynamic_cast<const CImageSTM*>(dialog.GetPreviewGraph());
            ASSERT_NE(pImage, nullptr);
            EXPECT_EQ(pImage->GetXAmplitude().GetUnit(), CString("\xB5m"));
            EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue(""), 2.0);
            EXPECT_EQ(pImage->GetYOffset().GetUnit(), "nm");
            EXPECT_EQ(pImage->GetZAmplitude().GetUnit(), "pA");
            // The title gives each side in the unit it reads best in.
            EXPECT_NE(pImage->GetTitle().Find("(2.0\xB5m x 500.0nm)"), -1) << pImage->GetTitle().GetString();
        });
    // Without a source the next dialog starts with the units the last one ended with.
    Run(nullptr,
        [&unit](CDialogPolynomial& dialog)
        {
            EXPECT_EQ(unit(dialog, IDC_COMBO_X_UNIT), CString("\xB5m"));
            EXPECT_EQ(unit(dialog, IDC_COMBO_Z_UNIT), "pA");
            EXPECT_DOUBLE_EQ(dialog.GetMaxX(), 3.0);
        });
}

TEST_F(DialogPolynomialTest, EachCreatedWindowTakesTheNextNumberAndARefusedOneTakesNone)
{
    CKeepingOpener opener;
    SetGraphDocumentOpener(&opener);
    Run(&m_image,
        [&opener](CDialogPolynomial& dialog)
        {
            Type(dialog, "x");
            ASSERT_TRUE(Apply(dialog));
            dialog.SendMessage(WM_COMMAND, IDCREATE, 0);
            dialog.SendMessage(WM_COMMAND, IDCREATE, 0);
            opener.m_bAccept = false;
            dialog.SendMessage(WM_COMMAND, IDCREATE, 0);
            opener.m_bAccept = true;
            dialog.SendMessage(WM_COMMAND, IDCREATE, 0);
            // Each window holds a copy: the preview stays the dialog's.
            ASSERT_NE(dialog.GetPreviewGraph(), nullptr);
            for (const auto& pGraph : opener.m_arrGraphs)
                EXPECT_NE(pGraph.get(), dialog.GetPreviewGraph());
        });
    SetGraphDocumentOpener(nullptr);
    ASSERT_EQ(opener.m_arrGraphs.size(), 3u);
    const int iFirst = GeneratedNumber(opener.m_arrGraphs[0]->GetTitle());
    EXPECT_GE(iFirst, 1) << opener.m_arrGraphs[0]->GetTitle().GetString();
    EXPECT_EQ(GeneratedNumber(opener.m_arrGraphs[1]->GetTitle()), iFirst + 1);
    EXPECT_EQ(GeneratedNumber(opener.m_arrGraphs[2]->GetTitle()), iFirst + 2);
    EXPECT_EQ(opener.m_arrModified, std::vector<bool>(3, true));
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], "The new document could not be created.");
}

TEST_F(DialogPolynomialTest, KeepAspectRatioFollowsTheTypedCountAndIsAppliedWhenChecked)
{
    // The image spans 4 nm x 2 nm: equal pixel pitches give half as many rows as columns.
    Run(&m_image,
        [](CDialogPolynomial& dialog)
        {
            const auto type = [&dialog](UINT nID, const char* pszText)
            { dialog.GetDlgItem(static_cast<int>(nID))->SetWindowText(pszText); };
            const auto text = [&dialog](UINT nID)
            {
                CString strText;
                dialog.GetDlgItem(static_cast<int>(nID))->GetWindowText(strText);
                return strText;
            };
            type(IDC_EDIT_Y_POINTS, "10");
            EXPECT_EQ(text(IDC_EDIT_X_POINTS), "20");
            type(IDC_EDIT_X_POINTS, "30");
            EXPECT_EQ(text(IDC_EDIT_Y_POINTS), "15");
            // Unchecked, the counts are free; checking it again rounds 3 x 0.5 up to 2 rows.
            auto* pKeep = static_cast<CButton*>(dialog.GetDlgItem(IDC_CHECK_KEEP_ASPECT_RATIO));
            pKeep->SetCheck(BST_UNCHECKED);
            dialog.SendMessage(WM_COMMAND, IDC_CHECK_KEEP_ASPECT_RATIO, 0);
            type(IDC_EDIT_X_POINTS, "3");
            EXPECT_EQ(text(IDC_EDIT_Y_POINTS), "15");
            pKeep->SetCheck(BST_CHECKED);
            dialog.SendMessage(WM_COMMAND, IDC_CHECK_KEEP_ASPECT_RATIO, 0);
            EXPECT_EQ(text(IDC_EDIT_Y_POINTS), "2");
            // A curve has no rows to keep in step.
            dialog.SendMessage(WM_COMMAND, IDC_RADIO_FX, 0);
            type(IDC_EDIT_X_POINTS, "40");
            EXPECT_EQ(text(IDC_EDIT_Y_POINTS), "2");
        });
}

TEST_F(DialogPolynomialTest, StopEndsALongRunAndTheLastResultStays)
{
    Run(nullptr,
        [](CDialogPolynomial& dialog)
        {
            Type(dialog, "x");
            ASSERT_TRUE(Apply(dialog));
            const CGraph* pLast = dialog.GetPreviewGraph();
            ASSERT_NE(pLast, nullptr);
            Type(dialog, "sum(i, 1, 1e9, 1, i)");
            dialog.SendMessage(WM_COMMAND, ID_MAKE_PREVIEW, 0);
            EXPECT_TRUE(dialog.IsRunning());
            CString strText;
            dialog.GetDlgItem(ID_MAKE_PREVIEW)->GetWindowText(strText);
            EXPECT_EQ(strText, "Stop");
            EXPECT_FALSE(dialog.GetDlgItem(IDCANCEL)->IsWindowEnabled());
            // Stop waits, bounded, for the worker, which leaves the sum at its next round.
            dialog.SendMessage(WM_COMMAND, ID_MAKE_PREVIEW, 0);
            EXPECT_FALSE(dialog.IsRunning());
            PumpPendingMessages();
            EXPECT_EQ(dialog.GetPreviewGraph(), pLast);
            EXPECT_TRUE(dialog.GetDlgItem(IDCANCEL)->IsWindowEnabled());
        });
}

TEST_F(DialogPolynomialTest, TheEditorInsertsTemplatesAroundTheSelection)
{
    Run(nullptr,
        [](CDialogPolynomial& dialog)
        {
            auto* pEdit = static_cast<CRichEditCtrl*>(dialog.GetDlgItem(IDC_EDIT_POLYNOMIAL));
            Type(dialog, "x+1");
            pEdit->SetSel(0, 3);
            dialog.InsertText("sin");
            CString strText;
            pEdit->GetWindowText(strText);
            EXPECT_EQ(strText, "sin( x+1 )");
            Type(dialog, "");
            dialog.InsertText("rand");
            pEdit->GetWindowText(strText);
            EXPECT_EQ(strText, "rand( )");
            Type(dialog, "a+b");
            pEdit->SetSel(0, 3);
            dialog.SendMessage(WM_COMMAND, IDC_BUTTON_FG_PARENTHESES, 0);
            pEdit->GetWindowText(strText);
            EXPECT_EQ(strText, "( a+b )");
            Type(dialog, "x");
            pEdit->SetSel(1, 1);
            dialog.SendMessage(WM_COMMAND, IDC_BUTTON_FG_AND, 0);
            pEdit->GetWindowText(strText);
            EXPECT_EQ(strText, "x and ");
        });
}

TEST_F(DialogPolynomialTest, ARunShowsItsProgressInTheStatusBarUntilItEnds)
{
    SetProgressMaker(&MakeRecordedProgress);
    Run(nullptr,
        [](CDialogPolynomial& dialog)
        {
            dialog.SendMessage(WM_COMMAND, IDC_RADIO_FX, 0);
            dialog.GetDlgItem(IDC_EDIT_X_POINTS)->SetWindowText("5");
            Type(dialog, "x");
            ASSERT_TRUE(Apply(dialog));
            EXPECT_EQ(g_progress.strTitle, "Calculating...");
            EXPECT_EQ(g_progress.iRange, 5);
            EXPECT_EQ(g_progress.iSteps, 5);
            EXPECT_FALSE(g_progress.bShown);
            // Stop ends it at once.
            Type(dialog, "sum(i, 1, 1e9, 1, i)");
            dialog.SendMessage(WM_COMMAND, ID_MAKE_PREVIEW, 0);
            EXPECT_TRUE(g_progress.bShown);
            dialog.SendMessage(WM_COMMAND, ID_MAKE_PREVIEW, 0);
            EXPECT_FALSE(g_progress.bShown);
        });
    SetProgressMaker(nullptr);
}

TEST_F(DialogPolynomialTest, TheExpressionShowsItsLinksItsParenthesesAndTheCompilersErrorToken)
{
    Run(nullptr,
        [](CDialogPolynomial& dialog)
        {
            auto* pEdit = static_cast<CRichEditCtrl*>(dialog.GetDlgItem(IDC_EDIT_POLYNOMIAL));
            // 0123456789012345678
            // sin((x)) + |#| * spm_12
            Type(dialog, "sin((x)) + |#| * spm_12");
            const auto isLink = [&](int iAt)
            {
                const CHARFORMAT2 format = FormatAt(dialog, iAt);
                return (format.dwEffects & CFE_UNDERLINE) && format.crTextColor == RGB(0, 0, 255);
            };
            const auto isPair = [&](int iAt)
            {
                const CHARFORMAT2 format = FormatAt(dialog, iAt);
                return (format.dwEffects & CFE_BOLD) && format.crTextColor == RGB(255, 0, 255);
            };
            EXPECT_TRUE(isLink(11));
            EXPECT_TRUE(isLink(13));
            EXPECT_TRUE(isLink(17));
            EXPECT_TRUE(isLink(22));
            EXPECT_FALSE(isLink(0));
            EXPECT_FALSE(isLink(15));
            // The caret after the outer "(" marks it and its partner; moved on, the marks go.
            pEdit->SetSel(4, 4);
            EXPECT_TRUE(isPair(3));
            EXPECT_TRUE(isPair(7));
            EXPECT_FALSE(isPair(4));
            pEdit->SetSel(2, 2);
            EXPECT_FALSE(isPair(3));
            EXPECT_FALSE(isPair(7));

            // The error token in bold red, the results on red.
            Type(dialog, "x + * 2");
            ASSERT_TRUE(Apply(dialog));
            EXPECT_EQ(dialog.GetResults().Left(6), "Error.");
            auto* pResults = static_cast<CRichEditCtrl*>(dialog.GetDlgItem(IDC_EDIT_COMP_RESULTS));
            EXPECT_EQ(pResults->GetBackgroundColor(), RGB(252, 40, 40));
            int iMarked = 0;
            for (int i = 0; i < 7; ++i)
            {
                const CHARFORMAT2 format = FormatAt(dialog, i);
                if ((format.dwEffects & CFE_BOLD) && format.crTextColor == RGB(252, 40, 40))
                    ++iMarked;
            }
            EXPECT_GE(iMarked, 1);
            EXPECT_FALSE(FormatAt(dialog, 0).dwEffects & CFE_BOLD) << "x is no part of the error";
            Type(dialog, "x");
            ASSERT_TRUE(Apply(dialog));
            EXPECT_EQ(pResults->GetBackgroundColor(), RGB(212, 208, 200));
        });
}

TEST_F(DialogPolynomialTest, APressOnAnObjectLinkPutsTheChosenOpenGraphInItsPlace)
{
    CCurve curve("nm", "nm", 0);
    CGraphListOpener opener;
    opener.m_arrGraphs = {&curve, &m_image};
    SetGraphDocumentOpener(&opener);
    Run(nullptr,
        [this](CDialogPolynomial& dialog)
        {
            SetDialogTestHook(
                [](CDialog* pDialog)
                {
                    auto* pSelect = dynamic_cast<CImageSTMSelectDialog*>(pDialog);
                    ASSERT_NE(pSelect, nullptr);
                    // A click on the first candidate chooses it: the curve, listed first, is no
                    // candidate of an image link.
                    pSelect->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_T1, BN_CLICKED), 0);
                });
            // 0123456789012345
            // 2dSPMMin( |spm| ) + |#|
            Type(dialog, "2dSPMMin( |spm| ) + |#|");
            PressOnCharacter(dialog, 12);
            SetDialogTestHook({});
            CString strText;
            dialog.GetDlgItem(IDC_EDIT_POLYNOMIAL)->GetWindowText(strText);
            CString strExpected;
            strExpected.Format("2dSPMMin( spm_%d ) + |#|", m_image.GetSerial());
            EXPECT_EQ(strText, strExpected);
            // A number's placeholder opens nothing.
            bool bOpened = false;
            SetDialogTestHook(
                [&bOpened](CDialog* pDialog)
                {
                    bOpened = true;
                    pDialog->EndDialog(IDCANCEL);
                });
            PressOnCharacter(dialog, strText.GetLength() - 2);
            EXPECT_FALSE(bOpened);
            SetDialogTestHook({});
        });
    SetGraphDocumentOpener(nullptr);
}

TEST_F(DialogPolynomialTest, TheSpinsStepThePointsAndTheImageTakesTheSourcesPaletteOrTheDefault)
{
    CSTMPalette palette;
    palette.SetPaletteEntry(0, PALETTEENTRY{200, 10, 30, 0});
    m_image.SetPalette(&palette);
    const COLORREF crSource = m_image.GetPalette()->GetColor(0);
    Run(&m_image,
        [crSource](CDialogPolynomial& dialog)
        {
            const auto text = [&dialog](UINT nID)
            {
                CString strText;
                dialog.GetDlgItem(static_cast<int>(nID))->GetWindowText(strText);
                return strText;
            };
            const auto enabled = [&dialog](UINT nID)
            { return dialog.GetDlgItem(static_cast<int>(nID))->IsWindowEnabled() != FALSE; };
            EXPECT_EQ(text(IDC_CHECK_PALETTE), "Original");
            EXPECT_TRUE(enabled(IDC_CHECK_PALETTE));
            EXPECT_TRUE(enabled(IDC_CHECK_3DSETTINGS));
            EXPECT_FALSE(enabled(IDC_CHECK_CURVE_SETTINGS)) << "the source is no curve";

            // Up adds one point, and the rows follow the aspect ratio (4 nm x 2 nm); down takes it back.
            auto* pSpin = dynamic_cast<CSpinButtonCtrl*>(dialog.GetDlgItem(IDC_SPIN_X_POINTS));
            ASSERT_NE(pSpin, nullptr);
            pSpin->Click(-1);
            EXPECT_EQ(text(IDC_EDIT_X_POINTS), "4");
            EXPECT_EQ(text(IDC_EDIT_Y_POINTS), "2");
            pSpin->Click(1);
            EXPECT_EQ(text(IDC_EDIT_X_POINTS), "3");

            Type(dialog, "x");
            ASSERT_TRUE(Apply(dialog));
            auto* pImage = dynamic_cast<CImageSTM*>(dialog.GetPreviewGraph());
            ASSERT_NE(pImage, nullptr);
            ASSERT_NE(pImage->GetPalette(), nullptr);
            EXPECT_EQ(pImage->GetPalette()->GetColor(0), crSource);
            dialog.SendMessage(WM_COMMAND, IDC_CHECK_PALETTE, 0);
            EXPECT_EQ(text(IDC_CHECK_PALETTE), "Default");
            EXPECT_NE(pImage->GetPalette()->GetColor(0), crSource);

            auto* p3D = static_cast<CButton*>(dialog.GetDlgItem(IDC_CHECK_VIEWING_3D));
            p3D->SetCheck(BST_CHECKED);
            dialog.SendMessage(WM_COMMAND, IDC_CHECK_VIEWING_3D, 0);
            EXPECT_EQ(pImage->GetViewType(), CButtonPreview::MODE_3D);

            // A curve has neither palette nor 3D view.
            dialog.SendMessage(WM_COMMAND, IDC_RADIO_FX, 0);
            EXPECT_FALSE(enabled(IDC_CHECK_PALETTE));
            EXPECT_FALSE(enabled(IDC_CHECK_VIEWING_3D));
            EXPECT_FALSE(enabled(IDC_SPIN_Y_POINTS));
        });
}

TEST(FormulaEditorTest, LinkWordsAndParenthesisPartnersAreFoundInTheText)
{
    const CString strText = "1dSPM(|#|, crv_12, |#|) + spm_ + mov_3x|var|";
    const std::vector<FormulaLink_t> expected = {{6, 9, 1},   {11, 17, 3}, {19, 22, 1},
                                                 {26, 30, 5}, {33, 38, 7}, {39, 44, 8}};
    EXPECT_EQ(FindLinkWords(strText), expected);
    EXPECT_TRUE(FindLinkWords("x + Spm_3").empty());
    const struct
    {
        const char* pszText;
        int iCaret;
        int iPartner;
    } pairs[] = {
        {"((a)b)", 1, 5}, {"((a)b)", 2, 3}, {"((a)b)", 4, 1}, {"((a)b)", 6, 0}, {"((a)b)", 3, -1},
        {"(a", 1, -1},    {"a)", 2, -1},    {"()", 0, -1},    {"()", 3, -1},
    };
    for (const auto& pair : pairs)
        EXPECT_EQ(FindMatchingParenthesis(pair.pszText, pair.iCaret), pair.iPartner)
            << pair.pszText << " " << pair.iCaret;
}

TEST(FormulaEditorTest, TemplatesLinksAndHelpFollowTheFunctions)
{
    CFunctionGeneratorCompiler compiler;
    compiler.InitInfo();
    EXPECT_EQ(BuildTemplate(compiler, "sin"), "sin( |#| )");
    EXPECT_EQ(BuildTemplate(compiler, "1dSPM"), "1dSPM( |#| ,  |curve| ,  |#| )");
    EXPECT_EQ(BuildTemplate(compiler, "sum"), "sum( |var| ,  |#| ,  |#| ,  |#| ,  |#| )");
    EXPECT_EQ(BuildTemplate(compiler, "rand"), "rand( )");
    EXPECT_EQ(BuildTemplate(compiler, "xmin"), "xmin");
    EXPECT_EQ(GetArgumentCount(compiler, "3dSPM"), 4);
    EXPECT_EQ(GetArgumentCount(compiler, "xmin"), -1);
    EXPECT_EQ(GetInsertion(compiler, "|#|", "sin"), "sin( |#| )");
    EXPECT_EQ(GetInsertion(compiler, "x", "xmin"), "xmin");
    const struct
    {
        const char* pszWord;
        int iKind;
    } links[] = {{"|#|", 1},   {"|curve|", 2}, {"crv_12", 3}, {"|spm|", 4}, {"spm_3", 5}, {"|mov|", 6},
                 {"mov_1", 7}, {"|var|", 8},   {"|bool|", 9}, {"x", 0},     {"Spm_3", 0}};
    for (const auto& link : links)
        EXPECT_EQ(ClassifyLinkWord(link.pszWord), link.iKind) << link.pszWord;
    // Help names match exactly.
    EXPECT_TRUE(GetFunctionHelp("Sin").IsEmpty());
    EXPECT_EQ(GetFunctionHelp("sin"),
              "<center><h2><font color=black>sin</font></h2></center><br><b>Syntax:</b><br>"
              "<t>Sin (expression)<br><br><b>Return value:</b><br><t>The sine of the given "
              "numeric expression (in radians).");
    EXPECT_GE(GetFunctionHelp("xmin").Find("<b>Remarks:</b><br><t>This symbol is a predefined constant"), 0);
    EXPECT_GE(GetFunctionHelp("1dSPMMax").Find("maximum value of the whole curve"), 0);
    CStringArray names;
    GetSymbolNames(compiler, names);
    EXPECT_EQ(names[names.GetSize() - 1], "ypoints");
}
