#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "common/GuiTest.h"
#include "common/TemporaryFolder.h"
#include "curves/CurveColorSettings.h"
#include "curves/CurveColorSettingsPage.h"
#include "curves/CurveDrawingSettings.h"
#include "curves/CurveDrawingSettingsPropertySheet.h"
#include "curves/CurvePlotWindow.h"
#include "curves/CurvePreviewMode.h"
#include "curves/CurveScaleSettings.h"
#include "curves/CurveScaleSettingsPage.h"
#include "data/Curve.h"
#include "foundation/ImageHeader.h"
#include "foundation/IniFile.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Icon.h"
#include "platform/ui/MessagePump.h"
#include "platform/win/Rect.h"
#include "resources/Resource.h"
#include "shell/DialogMessages.h"

namespace
{
constexpr const char* IN_DIALOGS = "Drawing settings for curve in dialogs";

// The window a sheet edits the plot of: it counts the refreshes it is asked for.
class CPlotWindow : public CWnd
{
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_BROADCAST_REFRESH)
            ++m_nRefreshes;
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int m_nRefreshes = 0;
};

class CCurvePlot : public CPlotWindow, public CCurvePlotWindow
{
};

class CurveDrawingSettingsSheetTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        m_pIni = std::make_unique<CIniFile>((m_folder.Path() / "Zolt.ini").string().c_str(), "", true, "",
                                            false, "", false);
        m_pIni->m_bSaveOnDestroy = false;
        m_pIni->m_bWarningsOff = true;
        SetIniFile(m_pIni.get());
        ASSERT_TRUE(m_plot.Create(nullptr, "Plot", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300),
                                  nullptr, 0));
        ASSERT_TRUE(m_curvePlot.Create(nullptr, "Curve", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                       CRect(0, 0, 400, 300), nullptr, 0));
        m_pSettings = std::make_unique<CCurveDrawingSettings>(CDrawingSettings::KIND_CURVE_STAND_ALONE);
        for (int s = 0; s < 4; ++s)
        {
            CCurveScaleSettings* pScale = m_pSettings->GetScaleSettings(s);
            pScale->SetScaleMode(CCurveScaleSettings::SCALE_MODE_USER);
            pScale->SetUserLimits(0, 10, 1, 1);
            pScale->SetMarginSize(10);
            pScale->m_iCharSize = 3;
        }
        m_pSettings->SetLineCount(2);
        SetCurvePreviewMode(CURVE_PREVIEW_CUSTOM);
        SetPreviousCurvePreviewMode(CURVE_PREVIEW_CUSTOM);
    }
    void TearDown() override
    {
        SetDialogTestHook({});
        SetColorDialogTestHook({});
        m_plot.DestroyWindow();
        m_curvePlot.DestroyWindow();
        PumpPendingMessages();
        m_pSettings.reset();
        SetIniFile(nullptr);
        SetCurvePreviewMode(CURVE_PREVIEW_DEFAULT);
        SetPreviousCurvePreviewMode(CURVE_PREVIEW_DEFAULT);
        GuiTest::TearDown();
    }

    // The sheet on the settings, the action run on it, then the button pressed.
    INT_PTR Run(CWnd* pParent, CDrawingSettings* pSettings, UINT iPage, UINT nButton,
                const std::function<void(CCurveDrawingSettingsPropertySheet&)>& action, double lfSpanX = 10,
                double lfSpanY = 10)
    {
        CCurveDrawingSettingsPropertySheet sheet("Drawing Settings", pParent, iPage, pSettings, lfSpanX,
                                                 lfSpanY, false, false, false, true, true);
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                action(sheet);
                pDialog->SendMessage(WM_COMMAND, nButton);
            });
        const INT_PTR result = sheet.DoModal();
        SetDialogTestHook({});
        return result;
    }
    static void Click(CWnd* pPage, int nID)
    {
        pPage->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED),
                           reinterpret_cast<LPARAM>(pPage->GetDlgItem(nID)->GetSafeHwnd()));
    }
    static void Check(CWnd* pPage, int nID)
    {
        pPage->CheckDlgButton(nID, BST_CHECKED);
        Click(pPage, nID);
    }

    CTemporaryFolder m_folder;
    std::unique_ptr<CIniFile> m_pIni;
    std::unique_ptr<CCurveDrawingSettings> m_pSettings;
    CPlotWindow m_plot;
    CCurvePlot m_curvePlot;
};
} // namespace

TEST_F(CurveDrawingSettingsSheetTest, Log10GoesOnBothSidesOfADirectionOnce)
{
    bool bModifiedAfterFirst = false;
    bool bRightLog = false;
    bool bModifiedAgain = true;
    Run(&m_plot, m_pSettings.get(), 1, IDOK,
        [&](CCurveDrawingSettingsPropertySheet& sheet)
        {
            CCurveScaleSettingsPage* pPage = sheet.GetScalePage();
            pPage->SelectScale(1);
            Check(pPage, IDC_RADIO_SCALE_TYPE_LOG10);
            bModifiedAfterFirst = pPage->IsModified();
            bRightLog = m_pSettings->GetScaleSettings(3)->IsLog10();
        });
    EXPECT_TRUE(bModifiedAfterFirst);
    EXPECT_TRUE(bRightLog);
    EXPECT_TRUE(m_pSettings->GetScaleSettings(1)->IsLog10());
    EXPECT_FALSE(m_pSettings->GetScaleSettings(0)->IsLog10()) << "the other direction stays";

    // A second choice of the same type, from the opposite scale, changes nothing.
    Run(&m_plot, m_pSettings.get(), 1, IDOK,
        [&](CCurveDrawingSettingsPropertySheet& sheet)
        {
            CCurveScaleSettingsPage* pPage = sheet.GetScalePage();
            pPage->SelectScale(3);
            Check(pPage, IDC_RADIO_SCALE_TYPE_LOG10);
            bModifiedAgain = pPage->IsModified();
        });
    EXPECT_FALSE(bModifiedAgain);
}

TEST_F(CurveDrawingSettingsSheetTest, APictureButtonShowsItsIconAndActsAsItsRadio)
{
    const struct
    {
        int nButton;
        int nRadio;
        std::vector<int> others;
        std::function<bool(const CCurveScaleSettings&)> applied;
    } cases[] = {
        {IDC_BUTTON_TICKS_PLACEMENT_OUT,
         IDC_RADIO_TICKS_PLACEMENT_OUT,
         {IDC_RADIO_TICKS_PLACEMENT_IN},
         [](const CCurveScaleSettings& scale) { return scale.m_iTicksPlacement == 2; }},
        {IDC_BUTTON_TICKS_PLACEMENT_IN,
         IDC_RADIO_TICKS_PLACEMENT_IN,
         {IDC_RADIO_TICKS_PLACEMENT_OUT},
         [](const CCurveScaleSettings& scale) { return scale.m_iTicksPlacement == 1; }},
        {IDC_BUTTON_NOTATION_SCIENTIFIC,
         IDC_RADIO_NOTATION_SCIENTIFIC,
         {IDC_RADIO_NOTATION_DECIMAL, IDC_RADIO_NOTATION_AUTOMATIC},
         [](const CCurveScaleSettings& scale) { return scale.m_iNotation == 1; }},
        {IDC_BUTTON_NOTATION_DECIMAL,
         IDC_RADIO_NOTATION_DECIMAL,
         {IDC_RADIO_NOTATION_SCIENTIFIC, IDC_RADIO_NOTATION_AUTOMATIC},
         [](const CCurveScaleSettings& scale) { return scale.m_iNotation == 2; }},
        {IDC_BUTTON_SCALE_TYPE_LOG10,
         IDC_RADIO_SCALE_TYPE_LOG10,
         {IDC_RADIO_SCALE_TYPE_LINEAR},
         [](const CCurveScaleSettings& scale) { return scale.IsLog10(); }},
        {IDC_BUTTON_SCALE_TYPE_LINEAR,
         IDC_RADIO_SCALE_TYPE_LINEAR,
         {IDC_RADIO_SCALE_TYPE_LOG10},
         [](const CCurveScaleSettings& scale) { return !scale.IsLog10(); }},
    };
    Run(&m_plot, m_pSettings.get(), 1, IDOK,
        [&](CCurveDrawingSettingsPropertySheet& sheet)
        {
            CCurveScaleSettingsPage* pPage = sheet.GetScalePage();
            pPage->SelectScale(1);
            for (const auto& c : cases)
            {
                CWnd* pButton = pPage->GetDlgItem(c.nButton);
                ASSERT_NE(pButton, nullptr) << c.nButton;
                EXPECT_NE(pButton->SendMessage(BM_GETIMAGE, IMAGE_ICON), 0) << c.nButton;
                Click(pPage, c.nButton);
                EXPECT_EQ(pPage->IsDlgButtonChecked(c.nRadio), BST_CHECKED) << c.nButton;
                for (const int nOther : c.others)
                    EXPECT_EQ(pPage->IsDlgButtonChecked(nOther), BST_UNCHECKED) << c.nButton;
                EXPECT_TRUE(c.applied(*m_pSettings->GetScaleSettings(1))) << c.nButton;
            }
            // The scale type goes to the opposite scale too, as the radio's own click does.
            EXPECT_FALSE(m_pSettings->GetScaleSettings(3)->IsLog10());
            Click(pPage, IDC_BUTTON_SCALE_TYPE_LOG10);
            EXPECT_TRUE(m_pSettings->GetScaleSettings(3)->IsLog10());
        });
    // A direction that cannot be edited disables them with their radios.
    Run(
        &m_plot, m_pSettings.get(), 1, IDOK,
        [&](CCurveDrawingSettingsPropertySheet& sheet)
        {
            CCurveScaleSettingsPage* pPage = sheet.GetScalePage();
            pPage->SelectScale(1);
            for (const auto& c : cases)
                EXPECT_FALSE(pPage->GetDlgItem(c.nButton)->IsWindowEnabled()) << c.nButton;
        },
        10, 0);
}

TEST_F(CurveDrawingSettingsSheetTest, MarginAndTextSizesAreClamped)
{
    const struct
    {
        int margin;
        int text;
        int storedMargin;
        int storedText;
    } cases[] = {
        {60, 3, 1, 1},
        {10, 12, 10, 10},
        {10, 0, 10, 1},
        {20, 5, 20, 5},
    };
    for (const auto& test : cases)
    {
        Run(&m_plot, m_pSettings.get(), 1, IDOK,
            [&](CCurveDrawingSettingsPropertySheet& sheet)
            {
                CCurveScaleSettingsPage* pPage = sheet.GetScalePage();
                CNumericEdit& margin = pPage->GetEdit(IDC_EDIT_MARGINSIZE);
                CNumericEdit& text = pPage->GetEdit(IDC_EDIT_TEXTSIZE);
                margin.SetMinimum(-100, false);
                margin.SetMaximum(100, false);
                text.SetMinimum(-100, false);
                text.SetMaximum(100, false);
                margin.SetValue(test.margin, false, true);
                text.SetValue(test.text);
                pPage->SendMessage(WM_NUMERIC_CHANGED, 0, reinterpret_cast<LPARAM>(&text));
            });
        const CCurveScaleSettings* pBottom = m_pSettings->GetScaleSettings(0);
        EXPECT_EQ(pBottom->GetMarginSize(), test.storedMargin) << test.margin << " " << test.text;
        EXPECT_EQ(pBottom->m_iCharSize, test.storedText) << test.margin << " " << test.text;
    }
}

TEST_F(CurveDrawingSettingsSheetTest, DefaultThenCancelRestoresTheSettingsBeforeTheSheet)
{
    m_pSettings->GetDefaultScaleSettings(0)->SetMarginSize(25);
    m_pSettings->GetDefaultColors()->SetBackgroundColor(RGB(1, 2, 3));
    m_pSettings->GetUserColors()->SetBackgroundColor(RGB(9, 9, 9));
    int shownMargin = 0;
    EXPECT_EQ(Run(&m_curvePlot, m_pSettings.get(), 1, IDCANCEL,
                  [&](CCurveDrawingSettingsPropertySheet& sheet)
                  {
                      sheet.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BUTTON_DRAWING_DEFAULT, BN_CLICKED),
                                        reinterpret_cast<LPARAM>(
                                            sheet.GetDlgItem(IDC_BUTTON_DRAWING_DEFAULT)->GetSafeHwnd()));
                      shownMargin =
                          static_cast<int>(sheet.GetScalePage()->GetEdit(IDC_EDIT_MARGINSIZE).GetValue());
                  }),
              IDCANCEL);
    EXPECT_EQ(shownMargin, 25) << "the page shows the default set";
    EXPECT_EQ(m_pSettings->GetScaleSettings(0)->GetMarginSize(), 10);
    EXPECT_EQ(m_pSettings->GetBackgroundColor(), RGB(9, 9, 9));
}

TEST_F(CurveDrawingSettingsSheetTest, OnlyACurveWindowGetsOkToAllAndDefault)
{
    bool bPlain = true;
    bool bApplyOnPlain = false;
    Run(&m_plot, m_pSettings.get(), 0, IDOK,
        [&](CCurveDrawingSettingsPropertySheet& sheet)
        {
            bPlain = sheet.GetDlgItem(IDC_BUTTON_OK_TO_ALL) || sheet.GetDlgItem(IDC_BUTTON_DRAWING_DEFAULT);
            bApplyOnPlain = sheet.GetDlgItem(CCurveDrawingSettingsPropertySheet::ID_APPLY_NOW) != nullptr;
        });
    EXPECT_FALSE(bPlain);
    EXPECT_TRUE(bApplyOnPlain);

    // "&OK to all" writes the settings and ends the sheet as OK would.
    bool bCurve = false;
    m_pSettings->GetScaleSettings(2)->SetMarginSize(17);
    EXPECT_EQ(Run(&m_curvePlot, m_pSettings.get(), 0, IDC_BUTTON_OK_TO_ALL,
                  [&](CCurveDrawingSettingsPropertySheet& sheet) {
                      bCurve = sheet.GetDlgItem(IDC_BUTTON_OK_TO_ALL) &&
                               sheet.GetDlgItem(IDC_BUTTON_DRAWING_DEFAULT);
                  }),
              IDOK);
    EXPECT_TRUE(bCurve);
    EXPECT_EQ(m_pIni->GetString("Drawing settings for curve stand alone", "Top scale, Size of margin"), "17");
    EXPECT_EQ(GetCurvePreviewMode(), CURVE_PREVIEW_DEFAULT);
}

TEST_F(CurveDrawingSettingsSheetTest, ApplyOfDialogSettingsWritesUnlessTheDialogInstalledThem)
{
    m_pSettings->SetKind(CDrawingSettings::KIND_CURVE_IN_DIALOGS, false);
    for (const int mode : {CURVE_PREVIEW_BY_DIALOG, CURVE_PREVIEW_CUSTOM})
    {
        SetCurvePreviewMode(mode);
        m_pIni->RemoveSection(IN_DIALOGS);
        m_plot.m_nRefreshes = 0;
        bool bWritten = true;
        Run(&m_plot, m_pSettings.get(), 0, IDOK,
            [&](CCurveDrawingSettingsPropertySheet& sheet)
            {
                sheet.SendMessage(WM_COMMAND, CCurveDrawingSettingsPropertySheet::ID_APPLY_NOW);
                bWritten = m_pIni->HasKey(IN_DIALOGS, "Bottom scale, Size of margin");
            });
        EXPECT_EQ(bWritten, mode != CURVE_PREVIEW_BY_DIALOG) << mode;
        EXPECT_GE(m_plot.m_nRefreshes, 1) << "the views refresh in every mode";
    }
}

TEST_F(CurveDrawingSettingsSheetTest, CancelOfDialogSettingsGoesBackToThePreviousPreviewMode)
{
    m_pSettings->SetKind(CDrawingSettings::KIND_CURVE_IN_DIALOGS, false);
    SetPreviousCurvePreviewMode(CURVE_PREVIEW_DEFAULT);
    SetCurvePreviewMode(CURVE_PREVIEW_CUSTOM);
    Run(&m_plot, m_pSettings.get(), 0, IDCANCEL, [](CCurveDrawingSettingsPropertySheet&) {});
    EXPECT_EQ(GetCurvePreviewMode(), CURVE_PREVIEW_DEFAULT);
}

TEST_F(CurveDrawingSettingsSheetTest, AnAutomaticScaleProposesTheViewsRangeRounded)
{
    std::unique_ptr<CCurve> pCurve = std::make_unique<CCurve>("nm", "nA", 0);
    pCurve->SetSize(1, 3, true);
    for (int j = 0; j < 3; ++j)
        pCurve->SetPoint(0, j, j, 0.000123 + j * 0.02);
    pCurve->UpdateLimits(false);
    m_pSettings->SetOwner(pCurve.get());
    m_pSettings->GetScaleSettings(1)->SetScaleMode(CCurveScaleSettings::SCALE_MODE_AUTO);
    m_pSettings->SetVisibleRangeStart({0, 0.000123});
    m_pSettings->SetVisibleRangeEnd({2, 0.0456});
    double shownMin = 0;
    double shownMax = 0;
    Run(&m_plot, m_pSettings.get(), 1, IDOK,
        [&](CCurveDrawingSettingsPropertySheet& sheet)
        {
            CCurveScaleSettingsPage* pPage = sheet.GetScalePage();
            pPage->SelectScale(1);
            shownMin = pPage->GetEdit(IDC_EDIT_MIN).GetValue();
            shownMax = pPage->GetEdit(IDC_EDIT_MAX).GetValue();
        });
    EXPECT_NEAR(shownMin, 0.000123, 1e-12);
    EXPECT_NEAR(shownMax, 0.0456, 1e-12);
    double lfMin = 0;
    double lfMax = 0;
    double lfStep = 0;
    double lfLogStep = 0;
    m_pSettings->GetScaleSettings(1)->GetUserLimits(lfMin, lfMax, lfStep, lfLogStep);
    EXPECT_NEAR(lfMin, 0.000123, 1e-12);
    EXPECT_NEAR(lfMax, 0.0456, 1e-12);
    m_pSettings->SetOwner(nullptr);
}

TEST_F(CurveDrawingSettingsSheetTest, PrintColorsThenApplyWritesBlackOnWhite)
{
    m_pSettings->SetKind(CDrawingSettings::KIND_CURVE_IN_DIALOGS, false);
    m_pSettings->SetBackgroundColor(RGB(10, 20, 30));
    m_pSettings->SetLineColor(1, RGB(200, 0, 0));
    COLORREF shownBackground = 0;
    Run(&m_plot, m_pSettings.get(), 0, IDOK,
        [&](CCurveDrawingSettingsPropertySheet& sheet)
        {
            CCurveColorSettingsPage* pPage = sheet.GetColorPage();
            Click(pPage, IDC_PRINT_COLORS);
            shownBackground = pPage->GetButtonColor(CCurveColorSettingsPage::COLOR_BACKGROUND);
        });
    EXPECT_EQ(shownBackground, RGB(255, 255, 255));
    EXPECT_EQ(m_pIni->GetString(IN_DIALOGS, "Background color"), "rgb(255, 255, 255)");
    EXPECT_EQ(m_pIni->GetString(IN_DIALOGS, "Line 0, Line color"), "rgb(0, 0, 0)");
    EXPECT_EQ(m_pIni->GetString(IN_DIALOGS, "Line 1, Line color"), "rgb(0, 0, 0)");
}

TEST_F(CurveDrawingSettingsSheetTest, TheColourPageEditsTheSelectedLineAndEveryDrawingStyle)
{
    SetColorDialogTestHook(
        [](CHOOSECOLORA& choice)
        {
            choice.rgbResult = RGB(1, 200, 3);
            return TRUE;
        });
    Run(&m_plot, m_pSettings.get(), 0, IDOK,
        [&](CCurveDrawingSettingsPropertySheet& sheet)
        {
            CCurveColorSettingsPage* pPage = sheet.GetColorPage();
            pPage->SelectEntry(1);
            Click(pPage, IDC_IV_COLOR_BLINES);
            Click(pPage, IDC_IV_COLOR_BSCALES);
            Check(pPage, IDC_RADIO_SHOWBARS);
        });
    EXPECT_EQ(m_pSettings->GetLineColor(1), RGB(1, 200, 3));
    EXPECT_NE(m_pSettings->GetLineColor(0), RGB(1, 200, 3));
    EXPECT_EQ(m_pSettings->GetUserColors()->GetNumbersColor(), RGB(1, 200, 3))
        << "the scales button edits the numbers";
    EXPECT_EQ(m_pSettings->GetLineStyle(0), CCurveColorSettings::STYLE_BARS);
    EXPECT_EQ(m_pSettings->GetUserColors()->GetAverageLineStyle(), CCurveColorSettings::STYLE_BARS);
}

TEST_F(CurveDrawingSettingsSheetTest, TwoLinesAreForwardAndBackwardInTheHeadersOrder)
{
    std::unique_ptr<CCurve> pCurve = std::make_unique<CCurve>("nm", "nA", 0);
    pCurve->SetSize(2, 3, true);
    m_pSettings->SetOwner(pCurve.get());
    const struct
    {
        const char* firstForward;
        const char* first;
        const char* second;
    } cases[] = {
        {nullptr, "Forward", "Backward"}, {"No", "Backward", "Forward"}, {"Yes", "Forward", "Backward"}};
    for (const auto& test : cases)
    {
        pCurve->GetHeader()->RemoveKey("Miscellaneous", "First Forward");
        if (test.firstForward)
            pCurve->GetHeader()->SetString("Miscellaneous", "First Forward", test.firstForward);
        CCurveDrawingSettingsPropertySheet sheet("Drawing Settings", &m_plot, 0, m_pSettings.get(), 10, 10,
                                                 false, true, true, true, false);
        CString names[3];
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                auto* pCombo = dynamic_cast<CComboBox*>(sheet.GetColorPage()->GetDlgItem(IDC_COMBO_NUMLINE));
                for (int i = 0; pCombo && i < 3 && i < pCombo->GetCount(); ++i)
                    pCombo->GetLBText(i, names[i]);
                pDialog->SendMessage(WM_COMMAND, IDOK);
            });
        sheet.DoModal();
        SetDialogTestHook({});
        EXPECT_EQ(names[0], test.first) << (test.firstForward ? test.firstForward : "(none)");
        EXPECT_EQ(names[1], test.second);
        EXPECT_EQ(names[2], "Average");
    }
    m_pSettings->SetOwner(nullptr);
}

TEST_F(CurveDrawingSettingsSheetTest, ACurveWindowsSheetSpacesItsFiveButtonsEvenly)
{
    CRect rects[5];
    Run(&m_curvePlot, m_pSettings.get(), 0, IDOK,
        [&](CCurveDrawingSettingsPropertySheet& sheet)
        {
            const int ids[] = {IDOK, IDCANCEL,
                               static_cast<int>(CCurveDrawingSettingsPropertySheet::ID_APPLY_NOW),
                               IDC_BUTTON_OK_TO_ALL, IDC_BUTTON_DRAWING_DEFAULT};
            for (int i = 0; i < 5; ++i)
            {
                sheet.GetDlgItem(ids[i])->GetWindowRect(&rects[i]);
                sheet.ScreenToClient(&rects[i]);
            }
        });
    const int b = rects[0].Width();
    EXPECT_EQ(rects[3].Width(), b + 10);
    EXPECT_EQ(rects[4].Width(), b);
    const int g = rects[0].left;
    EXPECT_EQ(rects[1].left, 2 * g + b);
    EXPECT_EQ(rects[2].left, 3 * g + 2 * b);
    EXPECT_EQ(rects[3].left, 4 * g + 3 * b);
    EXPECT_EQ(rects[4].left, 5 * g + 4 * b + 10);
    for (const CRect& rect : rects)
        EXPECT_EQ(rect.top, rects[0].top);
}
