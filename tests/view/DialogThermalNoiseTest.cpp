#include <gtest/gtest.h>

#include <charconv>
#include <functional>
#include <vector>

#include "app/GraphDocumentsTest.h"
#include "common/DeterministicNoise.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMSelectDialog.h"
#include "foundation/ImageHeader.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"
#include "view/DialogThermalNoise.h"

namespace
{
using Dialog_t = CDialogThermalNoise;

double Value(CDialog* pDialog, int nID)
{
    CString text;
    pDialog->GetDlgItemText(nID, text);
    // The edits write the locale's decimal separator; the value is read whatever the locale.
    text.Replace(',', '.');
    double value = 0.0;
    std::from_chars(text.GetString(), text.GetString() + text.GetLength(), value);
    return value;
}

void Type(CDialog* pDialog, int nID, const char* pszText)
{
    pDialog->SetDlgItemText(nID, pszText);
    PumpPendingMessages();
}

void Click(CDialog* pDialog, int nID)
{
    pDialog->SendMessage(WM_COMMAND, static_cast<WPARAM>(nID), 0);
    PumpPendingMessages();
}

class DialogThermalNoiseTest : public GraphDocumentsTest
{
protected:
    void SetUp() override
    {
        GraphDocumentsTest::SetUp();
        Dialog_t::LastTemperature() = 300.0;
        Dialog_t::LastForceConstant() = 1.0;
    }
    void TearDown() override
    {
        SetDialogTestHook({});
        GraphDocumentsTest::TearDown();
    }
    // The deflection of a 16 x 64 scan at 2 Hz; with the laser on the lever's thermal motion lies
    // over the detector's noise. Gains 2 and 5, the lever's 0.8 N/m in the header.
    CImageSTM* OpenNoise(bool bLaserOn, int columns = 64, const char* channel = "Amplitude")
    {
        auto* pImage = new CImageSTM;
        pImage->SetSize(16, columns);
        for (int r = 0; r < 16; ++r)
            for (int c = 0; c < columns; ++c)
                pImage->m_mxData[r][c] = (bLaserOn ? 0.02 * DeterministicNoise(r, c, 7) : 0.0) +
                                         0.001 * DeterministicNoise(r, c, 11);
        pImage->UpdateLimits();
        pImage->SetXAmplitude(CMeasure(100.0, "nm"));
        pImage->SetYAmplitude(CMeasure(25.0, "nm"));
        pImage->SetZAmplitude(CMeasure(1.0, "V"));
        pImage->UpdateZAmplitude();
        pImage->SetXFrequency(CMeasure(2.0, "Hz"));
        pImage->SetAcquisitionPrimaryChannel(channel);
        pImage->SetForceConstant(CMeasure(0.8, "N/m"));
        CImageHeader* pHeader = pImage->GetHeader();
        pHeader->SetBool(CImageSTM::SECTION_MISCELLANEOUS, "Laser On", bLaserOn);
        pHeader->SetNumber(CImageSTM::SECTION_DYNAMIC_SETTINGS, CImageSTM::KEY_GAIN_IN, 2.0);
        pHeader->SetNumber(CImageSTM::SECTION_DYNAMIC_SETTINGS, CImageSTM::KEY_GAIN_OUT_X, 5.0);
        EXPECT_NE(m_pApp->OpenGraphInNewDocument(pImage, false), nullptr);
        return pImage;
    }
    // The image window's command; the dialog gets the action and is then closed.
    bool Run(CImageSTM* pImage, const std::function<void(Dialog_t*)>& action)
    {
        CView* pView = FindViewOfGraph(pImage);
        if (!pView)
            return false;
        bool bRan = false;
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                if (auto* pSelect = dynamic_cast<CImageSTMSelectDialog*>(pDialog))
                {
                    m_iCandidates = pSelect->CheckEnoughImages("");
                    pSelect->SendMessage(WM_COMMAND, IDC_T1, 0);
                    PumpPendingMessages();
                    return;
                }
                auto* pOwn = dynamic_cast<Dialog_t*>(pDialog);
                if (!pOwn || bRan)
                    return;
                bRan = true;
                PumpPendingMessages();
                action(pOwn);
                if (pOwn->GetSafeHwnd() && pOwn->IsWindowVisible())
                    Click(pOwn, IDCANCEL);
            });
        pView->SendMessage(WM_COMMAND, ID_PROCESS_THERMAL_NOISE, 0);
        PumpPendingMessages();
        SetDialogTestHook({});
        return bRan;
    }
    int m_iCandidates = -1;
};
} // namespace

// One laser-on and one laser-off image of one size and channel fill the slots and the lever's
// constant; k from q and then q from that k give q back, and the dynamic factor is 4 q / (b c).
TEST_F(DialogThermalNoiseTest, APairFillsTheSlotsAndBothCalculationsAgree)
{
    CImageSTM* pOff = OpenNoise(false);
    CImageSTM* pOn = OpenNoise(true);
    EXPECT_TRUE(Run(
        pOn,
        [&](Dialog_t* pDialog)
        {
            ASSERT_NE(pDialog->GetImage(Dialog_t::LASER_ON), nullptr);
            EXPECT_DOUBLE_EQ(pDialog->GetImage(Dialog_t::LASER_ON)->m_mxData[3][5], pOn->m_mxData[3][5]);
            EXPECT_DOUBLE_EQ(pDialog->GetImage(Dialog_t::LASER_OFF)->m_mxData[3][5], pOff->m_mxData[3][5]);
            EXPECT_DOUBLE_EQ(Value(pDialog, IDC_EDIT_TN_LEVER_K), 0.8);
            EXPECT_DOUBLE_EQ(Value(pDialog, IDC_EDIT_TN_LEVER_TEMPERATURE), 300.0);

            Type(pDialog, IDC_EDIT_TN_CALIBRATION_FACTOR_CONTACT, "50");
            Click(pDialog, IDC_BUTTON_TN_CALCULATE_K);
            const double k = Value(pDialog, IDC_EDIT_TN_LEVER_K);
            EXPECT_GT(k, 0.0);
            EXPECT_NEAR(Value(pDialog, IDC_EDIT_TN_CALIBRATION_FACTOR_DYNAMIC), 4.0 * 50 / 10.0, 0.001);
            Type(pDialog, IDC_EDIT_TN_CALIBRATION_FACTOR_CONTACT, "0");
            Click(pDialog, IDC_BUTTON_TN_CALCULATE_CONTACT_CAL_FACTOR);
            // Up to the three decimals of the force constant's edit.
            EXPECT_NEAR(Value(pDialog, IDC_EDIT_TN_CALIBRATION_FACTOR_CONTACT), 50.0,
                        50.0 * 0.0005 / k + 0.001);
            Type(pDialog, IDC_EDIT_TN_LEVER_TEMPERATURE, "77");
        }));
    EXPECT_TRUE(m_arrBoxes.empty()) << m_arrBoxes.front().GetString();
    // The typed temperature opens the next dialog.
    EXPECT_TRUE(Run(pOn, [](Dialog_t* pDialog)
                    { EXPECT_DOUBLE_EQ(Value(pDialog, IDC_EDIT_TN_LEVER_TEMPERATURE), 77.0); }));
}

// Without a pair nothing is filled; a Calculate without both images, with a zero factor or with
// identical images says why and changes nothing; Select lists the images of the other's size.
TEST_F(DialogThermalNoiseTest, WhatIsMissingIsSaidAndChangesNothing)
{
    CImageSTM* pFirst = OpenNoise(true);
    OpenNoise(true);
    OpenNoise(false, 32);
    EXPECT_TRUE(Run(pFirst,
                    [&](Dialog_t* pDialog)
                    {
                        EXPECT_EQ(pDialog->GetImage(Dialog_t::LASER_ON), nullptr);
                        EXPECT_EQ(pDialog->GetImage(Dialog_t::LASER_OFF), nullptr);
                        EXPECT_DOUBLE_EQ(Value(pDialog, IDC_EDIT_TN_LEVER_K), 1.0);
                        Click(pDialog, IDC_BUTTON_TN_CALCULATE_K);
                        Type(pDialog, IDC_EDIT_TN_CALIBRATION_FACTOR_CONTACT, "50");
                        Click(pDialog, IDC_BUTTON_TN_CALCULATE_K);

                        Click(pDialog, IDC_BUTTON_TN_SELECT_LASER_ON);
                        EXPECT_EQ(m_iCandidates, 3);
                        ASSERT_NE(pDialog->GetImage(Dialog_t::LASER_ON), nullptr);
                        Click(pDialog, IDC_BUTTON_TN_SELECT_LASER_OFF);
                        EXPECT_EQ(m_iCandidates, 2) << "the 32-column image is left out";
                        // The first candidate again: the same image in both slots.
                        Click(pDialog, IDC_BUTTON_TN_CALCULATE_K);
                        EXPECT_DOUBLE_EQ(Value(pDialog, IDC_EDIT_TN_LEVER_K), 1.0);
                        Type(pDialog, IDC_EDIT_TN_LEVER_K, "0");
                        Click(pDialog, IDC_BUTTON_TN_CALCULATE_CONTACT_CAL_FACTOR);
                        EXPECT_DOUBLE_EQ(Value(pDialog, IDC_EDIT_TN_CALIBRATION_FACTOR_DYNAMIC), 0.0);
                    }));
    EXPECT_EQ(m_arrBoxes,
              (std::vector<CString>{Dialog_t::MESSAGE_NO_CONTACT_FACTOR, "Please, select 2 images.",
                                    Dialog_t::MESSAGE_NOT_COMPUTED, Dialog_t::MESSAGE_NO_FORCE_CONSTANT}));
}
