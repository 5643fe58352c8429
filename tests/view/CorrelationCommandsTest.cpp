#include <gtest/gtest.h>

#include <cmath>

#include "data/ImageSTM.h"
#include "data/ImageSTMSelectDialog.h"
#include "foundation/IniFile.h"
#include "process/DialogCorrelationSettings.h"
#include "view/ImageDialogsTest.h"

namespace
{
constexpr const char* SECTION = CImageSTM::SECTION_CORRELATION_SETTINGS;

class CorrelationCommandsTest : public ImageDialogsTest
{
protected:
    // A Gaussian bump of 3 points at (column, row) on a 64 x 64 grid of 64 nm.
    CSTMView* OpenBump(int column, int row, const char* pszTitle)
    {
        auto* pImage = new CImageSTM;
        pImage->SetSize(64, 64);
        for (int r = 0; r < 64; ++r)
            for (int c = 0; c < 64; ++c)
                pImage->m_mxData[r][c] =
                    std::exp(-((c - column) * (c - column) + (r - row) * (r - row)) / 18.0);
        pImage->UpdateLimits();
        pImage->SetXAmplitude(CMeasure(64.0, "nm"));
        pImage->SetYAmplitude(CMeasure(64.0, "nm"));
        pImage->SetZAmplitude(CMeasure(1.0, "nm"));
        pImage->SetTitle(pszTitle);
        CDocument* pDoc = m_pApp->OpenGraphInNewDocument(pImage, false);
        return pDoc ? dynamic_cast<CSTMView*>(pDoc->GetFirstView()) : nullptr;
    }
    CSTMView* NewestView() const
    {
        CDocument* pLast = m_pApp->m_pDocTemplateSTM->GetDocuments().back();
        return pLast ? dynamic_cast<CSTMView*>(pLast->GetFirstView()) : nullptr;
    }
    static bool Checked(CDialog* pDialog, int nID) { return pDialog->IsDlgButtonChecked(nID) == BST_CHECKED; }
};
} // namespace

TEST_F(CorrelationCommandsTest, TheSettingsGreyNormalizeForPeriodicPaddingWithoutZerosAndOKWritesThem)
{
    CSTMView* pView = OpenRamp();
    ASSERT_NE(pView, nullptr);
    CIniFile* pIni = GetIniFile();
    ASSERT_NE(pIni, nullptr);
    pIni->SetString(SECTION, CImageSTM::KEY_NON_SQUARE_PADDING_MODE, "Zeros");
    pIni->SetBool(SECTION, CImageSTM::KEY_DUPLICATE_SIZE_WITH_ZEROS, true);

    bool bShownYes = false;
    bool bShownZeros = false;
    bool bEnabledAtStart = false;
    bool bEnabledNoImage = true;
    bool bEnabledYesAgain = false;
    ASSERT_TRUE(Command(pView, ID_BUTTON_CORR_SETTINGS,
                        [&](CDialog* pDialog)
                        {
                            bShownYes = Checked(pDialog, IDC_RADIO_CORR_SETTINGS_DUPLICATE_YES);
                            bShownZeros = Checked(pDialog, IDC_RADIO_CORR_SETTINGS_PAD_ZEROS);
                            CWnd* pNormalize = pDialog->GetDlgItem(IDC_CHECK_CORR_SETTINGS_NORMALIZE);
                            bEnabledAtStart = pNormalize->IsWindowEnabled();
                            Click(pDialog, IDC_RADIO_CORR_SETTINGS_DUPLICATE_NO);
                            Click(pDialog, IDC_RADIO_CORR_SETTINGS_PAD_IMG);
                            bEnabledNoImage = pNormalize->IsWindowEnabled();
                            Click(pDialog, IDC_RADIO_CORR_SETTINGS_DUPLICATE_YES);
                            bEnabledYesAgain = pNormalize->IsWindowEnabled();
                            pDialog->CheckDlgButton(IDC_CHECK_CORR_SETTINGS_NORMALIZE, BST_CHECKED);
                            Click(pDialog, IDOK);
                        }));
    EXPECT_TRUE(bShownYes);
    EXPECT_TRUE(bShownZeros);
    EXPECT_TRUE(bEnabledAtStart);
    EXPECT_FALSE(bEnabledNoImage);
    EXPECT_TRUE(bEnabledYesAgain);
    EXPECT_EQ(pIni->GetString(SECTION, CImageSTM::KEY_NON_SQUARE_PADDING_MODE), "Image");
    EXPECT_TRUE(pIni->GetBool(SECTION, CImageSTM::KEY_DUPLICATE_SIZE_WITH_ZEROS));
    EXPECT_TRUE(pIni->GetBool(SECTION, CImageSTM::KEY_NORMALIZE));

    // Reopened it shows the periodic padding; Cancel after changes writes nothing.
    bool bShownImage = false;
    ASSERT_TRUE(Command(pView, ID_BUTTON_CORR_SETTINGS,
                        [&](CDialog* pDialog)
                        {
                            bShownImage = Checked(pDialog, IDC_RADIO_CORR_SETTINGS_PAD_IMG);
                            Click(pDialog, IDC_RADIO_CORR_SETTINGS_PAD_ZEROS);
                            pDialog->CheckDlgButton(IDC_CHECK_CORR_SETTINGS_NORMALIZE, BST_UNCHECKED);
                            Click(pDialog, IDCANCEL);
                        }));
    EXPECT_TRUE(bShownImage);
    EXPECT_EQ(pIni->GetString(SECTION, CImageSTM::KEY_NON_SQUARE_PADDING_MODE), "Image");
    EXPECT_TRUE(pIni->GetBool(SECTION, CImageSTM::KEY_NORMALIZE));
}

TEST_F(CorrelationCommandsTest, CrossCorrelationWithAShiftedCopyPeaksAtTheShiftAndNeedsASecondImage)
{
    CSTMView* pView = OpenBump(30, 30, "bump");
    ASSERT_NE(pView, nullptr);
    const int documents = static_cast<int>(m_pApp->m_pDocTemplateSTM->GetDocuments().size());
    // Alone, the command says so and opens nothing.
    EXPECT_FALSE(
        Command(pView, ID_FILTER_CROSSCORRELATION, [](CDialog* pDialog) { Click(pDialog, IDCANCEL); }));
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], CImageSTMSelectDialog::NOT_ENOUGH_IMAGES_TEXT);

    ASSERT_NE(OpenBump(35, 27, "shifted"), nullptr);
    GetIniFile()->SetBool(SECTION, CImageSTM::KEY_DUPLICATE_SIZE_WITH_ZEROS, false);
    ASSERT_TRUE(Command(pView, ID_FILTER_CROSSCORRELATION, [](CDialog* pDialog) { Click(pDialog, IDC_T2); }));
    ASSERT_EQ(static_cast<int>(m_pApp->m_pDocTemplateSTM->GetDocuments().size()), documents + 2);
    CImageSTM* pResult = NewestView()->GetImage();
    ASSERT_NE(pResult, nullptr);
    EXPECT_NE(pResult->GetTitle().Find("Cross correlation"), -1) << pResult->GetTitle().GetString();
    int peakRow = 0;
    int peakColumn = 0;
    for (int r = 0; r < 64; ++r)
        for (int c = 0; c < 64; ++c)
            if (pResult->m_mxData[r][c] > pResult->m_mxData[peakRow][peakColumn])
            {
                peakRow = r;
                peakColumn = c;
            }
    // Zero lag lies at row 31, column 31; the copy is 5 columns right and 3 rows down.
    EXPECT_EQ(std::abs(peakColumn - 31), 5);
    EXPECT_EQ(std::abs(peakRow - 31), 3);
    EXPECT_EQ((peakColumn - 31) * 3, (31 - peakRow) * 5) << peakColumn << ", " << peakRow;
}
