#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/CalibrationPreviewPixel.h"
#include "data/CurveFZ.h"
#include "foundation/ImageHeader.h"
#include "foundation/SystemHelpers.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"
#include "view/CurveWindowTest.h"
#include "view/DialogCalibrateCurve.h"

namespace
{
CString Text(CDialog* pDialog, int nID)
{
    CString text;
    pDialog->GetDlgItemText(nID, text);
    return text;
}

bool Enabled(CDialog* pDialog, int nID)
{
    return pDialog->GetDlgItem(nID)->IsWindowEnabled() != FALSE;
}

void Click(CDialog* pDialog, int nID)
{
    pDialog->SendMessage(WM_COMMAND, static_cast<WPARAM>(nID), 0);
    PumpPendingMessages();
}

void Mouse(CButtonCalibrateCurve& preview, UINT message, CPoint point)
{
    preview.SendMessage(message, message == WM_RBUTTONDOWN ? MK_RBUTTON : MK_LBUTTON,
                        MAKELPARAM(point.x, point.y));
    PumpPendingMessages();
}

// Typing into a field: its text replaced, as the keys leave it.
void Type(CDialog* pDialog, int nID, const char* pszText)
{
    pDialog->GetDlgItem(nID)->SetWindowText(pszText);
    PumpPendingMessages();
}
} // namespace

class DialogCalibrateCurveTest : public CurveWindowTest
{
protected:
    void TearDown() override
    {
        SetMessageBoxTestHook({});
        CurveWindowTest::TearDown();
    }
    // A force curve of the lines y = 0.05 V/nm x + line over 0 .. 10 nm, shown in the dialog that
    // the test then drives.
    static std::unique_ptr<CCurveFZ> Curve(int nLines, int points = 11, const char* yUnit = "V")
    {
        auto pCurve = std::make_unique<CCurveFZ>("nm", yUnit, 0);
        Fill(
            pCurve.get(), [](double x) { return 0.05 * x; }, points, nLines);
        return pCurve;
    }
    // The dialog on the curve, driven by f while it shows; after, with the dialog closed and its
    // answer.
    static void Run(CCurveFZ* pCurve, double k, bool bEditable,
                    const std::function<void(CDialogCalibrateCurve*)>& f,
                    const std::function<void(const CDialogCalibrateCurve&, int)>& after = {})
    {
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                auto* pCalibrate = dynamic_cast<CDialogCalibrateCurve*>(pDialog);
                ASSERT_NE(pCalibrate, nullptr);
                f(pCalibrate);
                // A dialog the test left open (a failed assertion among them) is cancelled.
                if (pCalibrate->IsWindowVisible())
                    pCalibrate->EndDialog(IDCANCEL);
            });
        CDialogCalibrateCurve dialog(pCurve, k, bEditable, nullptr);
        const int iResult = static_cast<int>(dialog.DoModal());
        SetDialogTestHook({});
        if (after)
            after(dialog, iResult);
    }
    std::vector<CString> m_arrBoxes;
};

// From the force-curve window's Process menu: the marked contact part of y = 0.05 V/nm x gives
// 20 nm/V, 0.05 V/nm and with k = 2 N/m the factor 40, which turns the window's curve into nN.
TEST_F(DialogCalibrateCurveTest, TheMarkedContactPartCalibratesTheWindowsCurveIntoForce)
{
    auto* pFZ = new CCurveFZ("nm", "V", 0);
    Fill(
        pFZ, [](double x) { return 0.05 * x; }, 11, 2);
    // The lever the acquisition recorded.
    pFZ->GetHeader()->SetNumber(CCurve::SECTION_MISCELLANEOUS, "Force constant", 2.0);
    CDocument* pDoc = m_pApp->OpenGraphInNewDocument(pFZ, false);
    ASSERT_NE(pDoc, nullptr);
    auto* pView = dynamic_cast<CCurveView*>(pDoc->GetFirstView());
    ASSERT_NE(pView, nullptr);
    Draw(pView);
    bool bShown = false;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            auto* pCalibrate = dynamic_cast<CDialogCalibrateCurve*>(pDialog);
            ASSERT_NE(pCalibrate, nullptr);
            bShown = true;
            CString caption;
            pDialog->GetWindowText(caption);
            EXPECT_EQ(caption, "Calibrate FZ curve");
            EXPECT_EQ(Text(pDialog, IDC_SELECTFZ_LEVER), "2");
            EXPECT_EQ(Text(pDialog, IDC_STATIC_FACTOR), "Cal. constant (nm/V):");
            EXPECT_EQ(Text(pDialog, IDC_STATIC_INV_FACTOR), "Cal. constant (V/nm):");
            EXPECT_EQ(Text(pDialog, IDC_STATIC_NORMAL1), "Normal F. (V):");
            EXPECT_EQ(Text(pDialog, IDC_STATIC_Z3), "Z (nm):");
            EXPECT_EQ(Text(pDialog, IDC_STATIC_JUMP), "Jump to Contact point");
            // Nothing marked: OK has no value to give.
            int boxes = 0;
            SetMessageBoxTestHook(
                [&](const MessageBoxParams_t& params)
                {
                    ++boxes;
                    EXPECT_EQ(params.strText, CDialogCalibrateCurve::MESSAGE_NO_VALUE);
                    return IDOK;
                });
            Click(pDialog, IDC_BUTTON_ACOTAFZ_OK);
            EXPECT_EQ(boxes, 1);
            ASSERT_TRUE(pDialog->GetSafeHwnd());

            CButtonCalibrateCurve& preview = pCalibrate->GetPreview();
            Mouse(preview, WM_LBUTTONDOWN, CalibrationPreviewPixel(preview, 0, 2));
            // One margin is no part yet.
            EXPECT_EQ(Text(pDialog, IDC_EDIT_FACTOR), "");
            Mouse(preview, WM_RBUTTONDOWN, CalibrationPreviewPixel(preview, 0, 8));
            EXPECT_EQ(preview.GetLeftIndex(), 2);
            EXPECT_EQ(preview.GetRightIndex(), 8);
            EXPECT_EQ(Text(pDialog, IDC_EDIT_FACTOR), "20.00");
            EXPECT_EQ(Text(pDialog, IDC_EDIT_INV_FACTOR), "0.05000");
            EXPECT_NEAR(pCalibrate->GetForceFactor(), 40.0, 1e-9);
            EXPECT_NEAR(pCalibrate->GetInverseSensitivity(), 20.0, 1e-9);
            EXPECT_EQ(m_pApp->GetRepresentationFrame()->GetStatusText(1), "(2, 8)");
            Click(pDialog, IDC_BUTTON_ACOTAFZ_OK);
            EXPECT_EQ(boxes, 1);
        });
    Command(pView, ID_CURVE_CALIBRATE);
    ASSERT_TRUE(bShown);
    const CCurve* pCurve = pView->GetCurve();
    EXPECT_EQ(pCurve->GetYUnit(), "nN");
    // 0.05 V/nm x 10 nm x 40 nN/V.
    EXPECT_NEAR(pCurve->GetY(0, 10), 20.0, 1e-6);
}

// The margins keep left before right, whichever is clicked where, and count from the end of a
// line whose X falls.
TEST_F(DialogCalibrateCurveTest, TheMarginsKeepLeftBeforeRight)
{
    auto pCurve = Curve(2);
    Run(pCurve.get(), 0.0, true,
        [this](CDialogCalibrateCurve* pDialog)
        {
            CButtonCalibrateCurve& preview = pDialog->GetPreview();
            // A right margin at the very start, without a left one, is the second point.
            Mouse(preview, WM_RBUTTONDOWN, CalibrationPreviewPixel(preview, 0, 0));
            EXPECT_EQ(preview.GetRightIndex(), 1);
            Mouse(preview, WM_RBUTTONDOWN, CalibrationPreviewPixel(preview, 0, 5));
            // A left margin beyond the right one stops just before it.
            Mouse(preview, WM_LBUTTONDOWN, CalibrationPreviewPixel(preview, 0, 9));
            EXPECT_EQ(preview.GetLeftIndex(), 4);
            EXPECT_EQ(preview.GetRightIndex(), 5);
            // A right margin clicked left of the left one lands just after it.
            Mouse(preview, WM_RBUTTONDOWN, CalibrationPreviewPixel(preview, 0, 1));
            EXPECT_EQ(preview.GetRightIndex(), 5);
            // Only the order the curve holds its points changes the indices given out.
            pDialog->GetPreview().GetCurve()->ReversePointOrder();
            EXPECT_EQ(preview.GetLeftIndex(), 10 - 4);
            // The readout gives the X under each margin, whichever way the line runs: point 7 of
            // the falling line lies at 3 nm, and the right margin (clicked at 1 nm) stays just
            // right of it, at 4 nm.
            Mouse(preview, WM_LBUTTONDOWN, CalibrationPreviewPixel(preview, 0, 7));
            EXPECT_EQ(preview.GetLeftIndex(), 7);
            EXPECT_EQ(preview.GetRightIndex(), 6);
            EXPECT_EQ(m_pApp->GetRepresentationFrame()->GetStatusText(1), "(3, 4)");
        });
}

// Typed values stand for the marked part: each field writes the other's inverse, and a value of
// 0 gives nothing to calibrate with.
TEST_F(DialogCalibrateCurveTest, ATypedSensitivityGivesItsInverseAndZeroIsRefused)
{
    auto pCurve = Curve(2);
    int boxes = 0;
    SetMessageBoxTestHook(
        [&](const MessageBoxParams_t& params)
        {
            ++boxes;
            EXPECT_EQ(params.strText, CDialogCalibrateCurve::MESSAGE_NO_VALUE);
            return IDOK;
        });
    Run(
        pCurve.get(), 2.0, false,
        [&](CDialogCalibrateCurve* pDialog)
        {
            // A lever known and not editable is shown read-only.
            EXPECT_FALSE(Enabled(pDialog, IDC_SELECTFZ_SCROLLBAR));
            CButtonCalibrateCurve& preview = pDialog->GetPreview();
            Mouse(preview, WM_LBUTTONDOWN, CalibrationPreviewPixel(preview, 0, 2));
            Mouse(preview, WM_RBUTTONDOWN, CalibrationPreviewPixel(preview, 0, 8));
            Type(pDialog, IDC_EDIT_FACTOR, "25");
            EXPECT_EQ(Text(pDialog, IDC_EDIT_INV_FACTOR), "0.04000");
            // The typed value replaced the marks.
            EXPECT_EQ(preview.GetMarginFlags(), 0);
            Type(pDialog, IDC_EDIT_INV_FACTOR, "0.5");
            EXPECT_EQ(Text(pDialog, IDC_EDIT_FACTOR), "2.00");
            Type(pDialog, IDC_EDIT_FACTOR, "0");
            EXPECT_EQ(Text(pDialog, IDC_EDIT_INV_FACTOR), "0.00000");
            Click(pDialog, IDC_BUTTON_ACOTAFZ_OK);
            EXPECT_EQ(boxes, 1);
            ASSERT_TRUE(pDialog->GetSafeHwnd());
            Type(pDialog, IDC_EDIT_FACTOR, "25");
            Click(pDialog, IDC_BUTTON_ACOTAFZ_OK);
        },
        [&](const CDialogCalibrateCurve& dialog, int iResult)
        {
            EXPECT_EQ(iResult, IDOK);
            EXPECT_NEAR(dialog.GetInverseSensitivity(), 25.0, 1e-9);
            EXPECT_NEAR(dialog.GetForceFactor(), 2.0 * 25.0, 1e-9);
        });
    EXPECT_EQ(boxes, 1);
}

// A curve already in nm is calibrated: the sensitivity is one, and nothing of it can be changed.
TEST_F(DialogCalibrateCurveTest, ADeflectionInALengthIsShownAsCalibrated)
{
    // The factor is the lever's own per nm of deflection: 1 N/m gives 1 nN per nm, 0.1 per angstrom.
    const struct
    {
        const char* pszUnit;
        double lfFactor;
    } units[] = {{"nm", 1.0}, {"\xC5", 0.1}, {"\xB5m", 1000.0}};
    for (const auto& unit : units)
    {
        auto pCurve = Curve(2, 11, unit.pszUnit);
        Run(
            pCurve.get(), 0.0, true,
            [](CDialogCalibrateCurve* pDialog)
            {
                EXPECT_EQ(Text(pDialog, IDC_EDIT_FACTOR), "1");
                EXPECT_EQ(Text(pDialog, IDC_EDIT_INV_FACTOR), "1");
                for (const int nID :
                     {IDC_SELECTFZ_LEVER, IDC_EDIT_FACTOR, IDC_EDIT_INV_FACTOR, IDC_SELECTFZ_SCROLLBAR})
                    EXPECT_FALSE(Enabled(pDialog, nID)) << nID;
                Click(pDialog, IDC_BUTTON_ACOTAFZ_OK);
            },
            [&unit](const CDialogCalibrateCurve& dialog, int iResult)
            {
                EXPECT_EQ(iResult, IDOK) << unit.pszUnit;
                EXPECT_NEAR(dialog.GetForceFactor(), unit.lfFactor, 1e-9) << unit.pszUnit;
            });
    }
}

// The average hides both lines; the backward line renames the rows; a point dragged and then
// cancelled with the right button is back where it was; the values go to the clipboard as text.
TEST_F(DialogCalibrateCurveTest, LinesRowsPointsAndTheClipboard)
{
    auto pCurve = Curve(2, 41);
    Run(pCurve.get(), 0.0, true,
        [](CDialogCalibrateCurve* pDialog)
        {
            CButtonCalibrateCurve& preview = pDialog->GetPreview();
            CCurveFZ* pShown = preview.GetCurve();
            pDialog->CheckDlgButton(IDC_ACOTAFZ_AVERAGE, BST_CHECKED);
            Click(pDialog, IDC_ACOTAFZ_AVERAGE);
            preview.UpdateWindow();
            PumpPendingMessages();
            EXPECT_TRUE(pShown->IsAverageShown());
            EXPECT_FALSE(pShown->IsLineVisible(0));
            EXPECT_FALSE(pShown->IsLineVisible(1));
            EXPECT_EQ(Text(pDialog, IDC_EDIT_Z_JUMP), "-");
            EXPECT_FALSE(Enabled(pDialog, IDC_BUTTON_FZ_CLIPBOARD));

            Click(pDialog, IDC_ACOTAFZ_GOING);
            Click(pDialog, IDC_SIGNIFICANT_POINTS);
            ASSERT_TRUE(pShown->m_bShowSignificantPoints);
            ASSERT_TRUE(Enabled(pDialog, IDC_CHECK_JUMP_POINT));
            pShown->m_iJumpToContactPoint = 10;
            pDialog->RefreshPointValues();
            CString z;
            z.Format("%.2lf", pShown->GetX(0, 10));
            EXPECT_EQ(Text(pDialog, IDC_EDIT_Z_JUMP), z);
            pDialog->CheckDlgButton(IDC_CHECK_JUMP_POINT, BST_CHECKED);
            Click(pDialog, IDC_CHECK_JUMP_POINT);
            ASSERT_TRUE(preview.IsMoving());
            Mouse(preview, WM_MOUSEMOVE, CalibrationPreviewPixel(preview, 0, 30));
            EXPECT_NEAR(pShown->m_iJumpToContactPoint, 30, 1);
            Mouse(preview, WM_RBUTTONDOWN, CalibrationPreviewPixel(preview, 0, 30));
            EXPECT_FALSE(preview.IsMoving());
            EXPECT_EQ(pShown->m_iJumpToContactPoint, 10);
            EXPECT_EQ(pDialog->IsDlgButtonChecked(IDC_CHECK_JUMP_POINT), static_cast<UINT>(BST_UNCHECKED));
            EXPECT_EQ(Text(pDialog, IDC_EDIT_Z_JUMP), z);

            auto expected = [&](const char* pszTitle, const char* const(&labels)[3])
            {
                std::string text = pszTitle;
                const UINT forces[] = {IDC_EDIT_NORMAL_JUMP, IDC_EDIT_NORMAL_CONTACT, IDC_EDIT_NORMAL_FORCE};
                const UINT zs[] = {IDC_EDIT_Z_JUMP, IDC_EDIT_Z_CONTACT, IDC_EDIT_Z_FORCE};
                for (int i = 0; i < 3; ++i)
                    text += std::string(labels[i]) + Text(pDialog, static_cast<int>(forces[i])).GetString() +
                            "\t" + Text(pDialog, static_cast<int>(zs[i])).GetString() + "\r\n";
                return text;
            };
            Click(pDialog, IDC_BUTTON_FZ_CLIPBOARD);
            CString pasted;
            ASSERT_EQ(PasteTextFromClipboard(pasted), 0);
            const char* const forward[3] = {"Jump point (V/nm)       \t", "Contact point (V/nm)    \t",
                                            "Zero Force point (V/nm) \t"};
            EXPECT_EQ(std::string(pasted.GetString()), expected("FORWARD CURVE\r\n", forward));

            pDialog->CheckDlgButton(IDC_ACOTAFZ_BACKING, BST_CHECKED);
            Click(pDialog, IDC_ACOTAFZ_BACKING);
            EXPECT_EQ(Text(pDialog, IDC_STATIC_JUMP), "Stability point");
            EXPECT_EQ(Text(pDialog, IDC_STATIC_CONTACT), "Adhesion Rupture point");
            Click(pDialog, IDC_BUTTON_FZ_CLIPBOARD);
            ASSERT_EQ(PasteTextFromClipboard(pasted), 0);
            const char* const backward[3] = {"Estability point (V/nm) \t", "Adhesion break pnt. (V/nm) \t",
                                             "Zero Force point (V/nm) \t"};
            EXPECT_EQ(std::string(pasted.GetString()), expected("BACKWARD CURVE\r\n", backward));

            // The swap exchanges the lines and each point's pair, and is remembered.
            const int stability = pShown->m_iStabilityPoint;
            Click(pDialog, IDC_BUTTON_FORWARD_BACKWARD);
            EXPECT_EQ(preview.GetForwardLine(), 1);
            EXPECT_EQ(pShown->m_iJumpToContactPoint, stability);
            EXPECT_TRUE(pDialog->IsSwapped());
        });
}

// A one-line curve without a direction is taken as forward after telling so once; the lines
// cannot be swapped, and the user's "don't show again" holds for the next calibration.
TEST_F(DialogCalibrateCurveTest, AOneLineCurveWithoutDirectionIsForwardAndSaysSoOnce)
{
    CCurveView* pView = Open<CCurveFZ>([](double x) { return 0.05 * x; }, 11, "nm", "V", 1);
    ASSERT_NE(pView, nullptr);
    SetMessageBoxTestHook(
        [&](const MessageBoxParams_t& params)
        {
            m_arrBoxes.push_back(params.strText);
            return IDOK | MB_CHECKBOXCHECKED;
        });
    int shown = 0;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            auto* pCalibrate = dynamic_cast<CDialogCalibrateCurve*>(pDialog);
            ASSERT_NE(pCalibrate, nullptr);
            ++shown;
            EXPECT_EQ(pCalibrate->GetPreview().GetDisplayMode(),
                      CButtonCalibrateCurve::MODE_ONE_LINE_FORWARD);
            EXPECT_EQ(Text(pDialog, IDC_STATIC_CALIBRATE_FZ_CHOOSE_CURVE), "Choose curve direction");
            EXPECT_FALSE(Enabled(pDialog, IDC_BUTTON_FORWARD_BACKWARD));
            EXPECT_TRUE(Enabled(pDialog, IDC_ACOTAFZ_BACKING));
            pDialog->EndDialog(IDCANCEL);
        });
    Command(pView, ID_CURVE_CALIBRATE);
    Command(pView, ID_CURVE_CALIBRATE);
    EXPECT_EQ(shown, 2);
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0].Left(60),
              CString("It doesn't have information about the direction of the curve. ").Left(60));
    // Cancelled: the window's curve is as it was.
    EXPECT_EQ(pView->GetCurve()->GetYUnit(), "V");
}
