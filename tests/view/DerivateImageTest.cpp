#include <gtest/gtest.h>

#include <vector>

#include "controls/NumericEdit.h"
#include "data/ImageSTM.h"
#include "foundation/IniFile.h"
#include "process/DialogDerivateImage.h"
#include "view/ImageDialogsTest.h"

namespace
{
class DerivateImageTest : public ImageDialogsTest
{
protected:
    int DocumentCount() const { return static_cast<int>(m_pApp->m_pDocTemplateSTM->GetDocuments().size()); }
    static CNumericEdit* Edit(CDialog* pDialog, int nID)
    {
        return dynamic_cast<CNumericEdit*>(pDialog->GetDlgItem(nID));
    }
    // The value typed into the field, which the user then leaves.
    static void TypeAndLeave(CDialog* pDialog, int nID, double lfValue)
    {
        CNumericEdit* pEdit = Edit(pDialog, nID);
        ASSERT_NE(pEdit, nullptr);
        pEdit->SetValue(lfValue);
        pDialog->SendMessage(WM_NUMERIC_FOCUS_LOST, 0, reinterpret_cast<LPARAM>(pEdit));
    }
    static bool Checked(CDialog* pDialog, int nID) { return pDialog->IsDlgButtonChecked(nID) == BST_CHECKED; }
};

struct FieldCase_t
{
    int nField;
    double lfTyped;
    double lfPoints;
    double lfPercentage;
};
} // namespace

TEST_F(DerivateImageTest, TheFieldsStartFromTheColumnsAndKeepEachOtherConsistent)
{
    CSTMView* pView = OpenRamp(256, 8);
    ASSERT_NE(pView, nullptr);
    // 100 / 256 % (one point), shown with one decimal.
    const double one = 0.4;
    const FieldCase_t cases[] = {
        {IDC_EDIT_DERIVATESETTINGS_POINTS, 0, 1, 7},
        {IDC_EDIT_DERIVATESETTINGS_POINTS, 200, 128, 7},
        {IDC_EDIT_DERIVATESETTINGS_POINTS, 64, 64, 25},
        {IDC_EDIT_DERIVATESETTINGS_PERCENTAGE, 0.1, 18, one},
        {IDC_EDIT_DERIVATESETTINGS_PERCENTAGE, 60, 18, 50},
        {IDC_EDIT_DERIVATESETTINGS_PERCENTAGE, 10, 25, 10},
    };
    for (const FieldCase_t& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.nField << " " << c.lfTyped);
        double start[2] = {};
        bool bAuto = false;
        double shown[2] = {};
        ASSERT_TRUE(Command(pView, ID_FILTER_DERIVATIVE_ADV,
                            [&](CDialog* pDialog)
                            {
                                start[0] = Edit(pDialog, IDC_EDIT_DERIVATESETTINGS_POINTS)->GetValue();
                                start[1] = Edit(pDialog, IDC_EDIT_DERIVATESETTINGS_PERCENTAGE)->GetValue();
                                bAuto = Checked(pDialog, IDC_DERIVATE_SETTINGS_AUTO);
                                TypeAndLeave(pDialog, c.nField, c.lfTyped);
                                shown[0] = Edit(pDialog, IDC_EDIT_DERIVATESETTINGS_POINTS)->GetValue();
                                shown[1] = Edit(pDialog, IDC_EDIT_DERIVATESETTINGS_PERCENTAGE)->GetValue();
                                Click(pDialog, IDCANCEL);
                            }));
        EXPECT_EQ(start[0], 18);
        EXPECT_EQ(start[1], 7);
        EXPECT_TRUE(bAuto);
        EXPECT_DOUBLE_EQ(shown[0], c.lfPoints);
        EXPECT_NEAR(shown[1], c.lfPercentage, 1e-9);
    }
}

TEST_F(DerivateImageTest, HalfTheColumnsIsAcceptedAndTheChoiceIsKeptButNotACancelledOne)
{
    CSTMView* pView = OpenRamp(256, 8);
    ASSERT_NE(pView, nullptr);
    const int documents = DocumentCount();
    ASSERT_TRUE(Command(pView, ID_FILTER_DERIVATIVE_ADV,
                        [](CDialog* pDialog)
                        {
                            Click(pDialog, IDC_DERIVATE_SETTINGS_PERCENTAGE);
                            Edit(pDialog, IDC_EDIT_DERIVATESETTINGS_PERCENTAGE)->SetValue(50);
                            Click(pDialog, ID_DERIVATE_SETTINGS_OK);
                        }));
    // 128 points, half of the columns, are accepted.
    EXPECT_TRUE(m_arrBoxes.empty());
    ASSERT_EQ(DocumentCount(), documents + 1);
    EXPECT_EQ(
        GetIniFile()->GetNumber(CDialogDerivateImage::SECTION, CDialogDerivateImage::KEY_PERCENTAGE_WIDTH),
        50);

    bool bPercentageShown = false;
    ASSERT_TRUE(Command(pView, ID_FILTER_DERIVATIVE_ADV,
                        [&](CDialog* pDialog)
                        {
                            bPercentageShown = Checked(pDialog, IDC_DERIVATE_SETTINGS_PERCENTAGE);
                            Click(pDialog, IDC_DERIVATE_SETTINGS_POINTS);
                            Click(pDialog, IDCANCEL);
                        }));
    EXPECT_TRUE(bPercentageShown);
    bool bStillPercentage = false;
    bool bPointsEnabled = true;
    ASSERT_TRUE(Command(pView, ID_FILTER_DERIVATIVE_ADV,
                        [&](CDialog* pDialog)
                        {
                            bStillPercentage = Checked(pDialog, IDC_DERIVATE_SETTINGS_PERCENTAGE);
                            bPointsEnabled =
                                pDialog->GetDlgItem(IDC_EDIT_DERIVATESETTINGS_POINTS)->IsWindowEnabled();
                            Click(pDialog, IDCANCEL);
                        }));
    EXPECT_TRUE(bStillPercentage);
    EXPECT_FALSE(bPointsEnabled);
    EXPECT_EQ(DocumentCount(), documents + 1);
}

TEST_F(DerivateImageTest, ImagesOfTooManyOrTooFewColumnsAreRefusedAndTheDialogStays)
{
    for (const int columns : {4097, 2})
    {
        SCOPED_TRACE(columns);
        CSTMView* pView = OpenRamp(columns, 4);
        ASSERT_NE(pView, nullptr);
        m_arrBoxes.clear();
        const int documents = DocumentCount();
        bool bStayed = false;
        ASSERT_TRUE(Command(pView, ID_FILTER_DERIVATIVE_ADV,
                            [&](CDialog* pDialog)
                            {
                                Click(pDialog, IDC_DERIVATE_SETTINGS_AUTO);
                                Click(pDialog, ID_DERIVATE_SETTINGS_OK);
                                bStayed = pDialog->IsModal() != FALSE;
                                Click(pDialog, IDCANCEL);
                            }));
        EXPECT_TRUE(bStayed);
        EXPECT_EQ(m_arrBoxes, std::vector<CString>{CDialogDerivateImage::MESSAGE_BAD_SIZE});
        EXPECT_EQ(DocumentCount(), documents);
    }
}
