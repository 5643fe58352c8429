#include <gtest/gtest.h>

#include <functional>

#include <QWidget>

#include "app/GraphDocumentsTest.h"
#include "controls/NumericColorEdit.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMSelectDialog.h"
#include "foundation/UnitTexts.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/WindowMessages.h"
#include "resources/Resource.h"
#include "view/DialogZScaleControl.h"
#include "view/STMView.h"

namespace
{
// "Z scale control" opened from the image window of an image 3 nm high whose data start at 2 nm.
class DialogZScaleControlTest : public GraphDocumentsTest
{
protected:
    void SetUp() override
    {
        GraphDocumentsTest::SetUp();
        m_pImage = OpenImage(16, 0, 2.0, 5.0, false);
        CDocument* pDoc = m_pApp->m_pDocTemplateSTM->GetDocuments().back();
        m_pView = pDoc ? dynamic_cast<CSTMView*>(pDoc->GetFirstView()) : nullptr;
        ASSERT_NE(m_pView, nullptr);
    }
    static void Click(CDialog* pDialog, int nID)
    {
        pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED),
                             reinterpret_cast<LPARAM>(pDialog->GetDlgItem(nID)->m_hWnd));
    }
    // The edit typed in, focused and Enter pressed.
    static void Enter(CDialogZScaleControl* pDialog, CNumericColorEdit* pEdit, double lfValue)
    {
        pEdit->SetValue(lfValue);
        // Enter goes to the field that has the focus.
        pDialog->GetWidget()->activateWindow();
        PumpPendingMessages();
        pEdit->SetFocus();
        pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
    // The dialog from the Screen menu, the action run inside it, then the button that ends it.
    void Run(const std::function<void(CDialogZScaleControl*)>& action, int nEndID = IDC_BUTTON_ZSCALE_OK)
    {
        SetDialogTestHook(
            [&action, nEndID](CDialog* pDialog)
            {
                if (auto* pZScale = dynamic_cast<CDialogZScaleControl*>(pDialog))
                {
                    action(pZScale);
                    Click(pZScale, nEndID);
                }
            });
        m_pView->SendMessage(WM_COMMAND, ID_SCREEN_Z_SCALE_CONTROL);
        SetDialogTestHook({});
    }
    CImageSTM* m_pImage = nullptr;
    CSTMView* m_pView = nullptr;
};
} // namespace

TEST_F(DialogZScaleControlTest, TheEditsStartFromTheImagesScaleAndMinimumWhichRelativeHeightsLeaveOut)
{
    for (const bool bRelative : {false, true})
    {
        SCOPED_TRACE(bRelative);
        m_pImage->SetZScaleFactor(2.0);
        m_pImage->SetZScaleOffset(0.5);
        m_pImage->SetRelativeZValue(bRelative);
        bool bRan = false;
        Run(
            [&](CDialogZScaleControl* pDialog)
            {
                bRan = true;
                EXPECT_EQ(pDialog->GetUnit(), "nm");
                EXPECT_NEAR(pDialog->GetUserAmplitudeEdit()->GetValue(), 1.5, 1e-9);
                EXPECT_NEAR(pDialog->GetUserOffsetEdit()->GetValue(), 0.5, 1e-9);
                const double minimum = bRelative ? 0.5 : 2.5;
                EXPECT_NEAR(pDialog->GetUserMinimumEdit()->GetValue(), minimum, 1e-9);
                EXPECT_NEAR(pDialog->GetUserMaximumEdit()->GetValue(), minimum + 1.5, 1e-9);
                // A new range from its ends: 3 nm to 4 nm.
                Enter(pDialog, pDialog->GetUserMaximumEdit(), 4.0);
                Enter(pDialog, pDialog->GetUserMinimumEdit(), 3.0);
                EXPECT_NEAR(pDialog->GetUserAmplitudeEdit()->GetValue(), 1.0, 1e-9);
                EXPECT_NEAR(pDialog->GetUserOffsetEdit()->GetValue(), bRelative ? 3.0 : 1.0, 1e-9);
            });
        EXPECT_TRUE(bRan);
        EXPECT_NEAR(m_pImage->GetZScaleFactor(), 3.0, 1e-5);
        EXPECT_NEAR(m_pImage->GetZScaleOffset(), bRelative ? 3.0 : 1.0, 1e-5);
    }
}

TEST_F(DialogZScaleControlTest, RestoreGivesTheImagesOwnScaleAndCancelGivesBackTheOpeningScaleExactly)
{
    m_pImage->SetZScaleFactor(1.0 / 3.0);
    m_pImage->SetZScaleOffset(0.123456789);
    const double lfFactor = m_pImage->GetZScaleFactor();
    const double lfOffset = m_pImage->GetZScaleOffset();
    Run(
        [this](CDialogZScaleControl* pDialog)
        {
            Click(pDialog, IDC_BUTTON_RESTORE_Z_SCALE);
            EXPECT_NEAR(m_pImage->GetZScaleFactor(), 1.0, 1e-6);
            EXPECT_EQ(m_pImage->GetZScaleOffset(), 0.0);
            Enter(pDialog, pDialog->GetUserAmplitudeEdit(), 0.75);
            EXPECT_NEAR(m_pImage->GetZScaleFactor(), 4.0, 1e-5);
            // A step of the amplitude's bar applies at once.
            pDialog->SendMessage(
                WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0),
                reinterpret_cast<LPARAM>(pDialog->GetDlgItem(IDC_SCROLL_USER_Z_SCALE)->m_hWnd));
            const double lfStepped = pDialog->GetUserAmplitudeEdit()->GetValue();
            EXPECT_GT(lfStepped, 0.75);
            EXPECT_NEAR(m_pImage->GetZScaleFactor(), 3.0 / lfStepped, 1e-5);
        },
        IDCANCEL);
    EXPECT_EQ(m_pImage->GetZScaleFactor(), lfFactor);
    EXPECT_EQ(m_pImage->GetZScaleOffset(), lfOffset);

    Run([](CDialogZScaleControl* pDialog) { Click(pDialog, IDC_BUTTON_RESTORE_Z_SCALE); });
    EXPECT_NEAR(m_pImage->GetZScaleFactor(), 1.0, 1e-6);
    EXPECT_EQ(m_pImage->GetZScaleOffset(), 0.0);
}

TEST_F(DialogZScaleControlTest, AMaximumBelowTheMinimumOrAnAmplitudeNotAboveZeroChangesNothing)
{
    Run(
        [this](CDialogZScaleControl* pDialog)
        {
            // The maximum below the minimum: the range is derived again from amplitude and offset.
            pDialog->GetUserMinimumEdit()->SetValue(4.0);
            Enter(pDialog, pDialog->GetUserMaximumEdit(), 3.0);
            EXPECT_NEAR(pDialog->GetUserMinimumEdit()->GetValue(), 2.0, 1e-9);
            EXPECT_NEAR(pDialog->GetUserMaximumEdit()->GetValue(), 5.0, 1e-9);
            EXPECT_NEAR(m_pImage->GetZScaleFactor(), 1.0, 1e-9);
            for (const double lfAmplitude : {0.0, -1.0})
            {
                SCOPED_TRACE(lfAmplitude);
                Enter(pDialog, pDialog->GetUserAmplitudeEdit(), lfAmplitude);
                EXPECT_NEAR(pDialog->GetUserAmplitudeEdit()->GetValue(), 3.0, 1e-9);
                EXPECT_NEAR(m_pImage->GetZScaleFactor(), 1.0, 1e-9);
            }
            // Equal ends are a zero amplitude too.
            pDialog->GetUserMinimumEdit()->SetValue(4.0);
            Enter(pDialog, pDialog->GetUserMaximumEdit(), 4.0);
            EXPECT_NEAR(pDialog->GetUserMinimumEdit()->GetValue(), 2.0, 1e-9);
            EXPECT_NEAR(pDialog->GetUserMaximumEdit()->GetValue(), 5.0, 1e-9);
            EXPECT_NEAR(pDialog->GetUserAmplitudeEdit()->GetValue(), 3.0, 1e-9);
        });
    EXPECT_NEAR(m_pImage->GetZScaleFactor(), 1.0, 1e-9);
    EXPECT_EQ(m_pImage->GetZScaleOffset(), 0.0);
}

TEST_F(DialogZScaleControlTest, CopyToClipboardSaysSo)
{
    Run([](CDialogZScaleControl* pDialog) { Click(pDialog, IDC_BUTTON_ZSCALE_COPY_TO_CLIPBOARD); });
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], CDialogZScaleControl::MESSAGE_COPIED);
}

namespace
{
// "Auto Z Scale Control" from the Screen menu of an image window.
class AutoZScaleTest : public GraphDocumentsTest
{
protected:
    static CSTMView* ViewOf(CImageSTM* pImage) { return dynamic_cast<CSTMView*>(FindViewOfGraph(pImage)); }
    // The command, every image ticked in the selection and OK; whether the selection was shown.
    static bool FitFrom(CSTMView* pView)
    {
        bool bShown = false;
        SetDialogTestHook(
            [&bShown](CDialog* pDialog)
            {
                if (!dynamic_cast<CImageSTMSelectDialog*>(pDialog))
                    return;
                bShown = true;
                for (const int nID : {IDC_BUTTON_STM_SELECT_ALL, IDOK})
                    pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED),
                                         reinterpret_cast<LPARAM>(pDialog->GetDlgItem(nID)->m_hWnd));
            });
        pView->SendMessage(WM_COMMAND, ID_SCREEN_AUTO_Z_SCALE_CONTROL);
        SetDialogTestHook({});
        return bShown;
    }
};
} // namespace

TEST_F(AutoZScaleTest, TheChosenImagesShareOneColourScaleAndUnitsThatDoNotConvertChangeNothing)
{
    CImageSTM* pNanometres = OpenImage(4, 1, 1, 3);
    CSTMView* pView = ViewOf(pNanometres);
    ASSERT_NE(pView, nullptr);
    // Alone, there is nothing to fit.
    EXPECT_FALSE(FitFrom(pView));
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(pNanometres->GetZScaleFactor(), 1.0);
    m_arrBoxes.clear();

    CImageSTM* pAngstroms = OpenImage(4, 2, 0, 40);
    pAngstroms->SetZAmplitude(CMeasure(40, UNIT_TEXT_ANGSTROM));
    EXPECT_TRUE(FitFrom(pView));
    // One range of 0 .. 4 nm over 2 nm and 4 nm of amplitude.
    EXPECT_NEAR(pNanometres->GetZScaleFactor(), 0.5, 1e-6);
    EXPECT_NEAR(pNanometres->GetZScaleOffset(), -1.0, 1e-6);
    EXPECT_NEAR(pAngstroms->GetZScaleFactor(), 1.0, 1e-6);
    EXPECT_TRUE(m_arrBoxes.empty());

    CImageSTM* pVolts = OpenImage(4, 3, 0, 1);
    pVolts->SetZAmplitude(CMeasure(1, "V"));
    pAngstroms->SetZScaleFactor(7);
    EXPECT_TRUE(FitFrom(pView));
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], "Z Unit must agree. Please, use \"Recalibrate\" first.");
    EXPECT_EQ(pAngstroms->GetZScaleFactor(), 7.0);
}
