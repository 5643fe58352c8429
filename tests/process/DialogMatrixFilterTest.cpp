#include <gtest/gtest.h>

#include <memory>

#include "controls/NumericEdit.h"
#include "data/ImageSTM.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlMessages.h"
#include "process/ConvolutionFile.h"
#include "process/DialogMatrixFilter.h"
#include "process/FilterDialogTest.h"
#include "process/FilterTestImages.h"
#include "resources/Resource.h"

namespace
{
constexpr const char* LAPLACIAN = "0 0 0 0 0 0 0 -1 0 0 0 -1 4 -1 0 0 0 -1 0 0 0 0 0 0 0";
constexpr const char* ONES = "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1";

class DialogMatrixFilterTest : public FilterDialogTest
{
protected:
    void SetUp() override
    {
        FilterDialogTest::SetUp();
        m_folder.WriteFile(CConvolutionFile::DEFAULT_FILE, std::string("[Ones]\n\n    Values: ") + ONES +
                                                               "\n\n[Laplacian]\n\n    Values: " + LAPLACIAN +
                                                               "\n\n");
        m_pFile = std::make_unique<CConvolutionFile>();
        SetConvolutionFile(m_pFile.get());
        m_pImage = MakeFilterImage(8, 8, [](int, int) { return 2.0; });
        m_pDialog = std::make_unique<CDialogMatrixFilter>();
        m_pDialog->SetImage(m_pImage.get());
        ASSERT_TRUE(m_pDialog->Create(IDD_DIALOG_MATRIX_FILTER));
        PumpPendingMessages();
        m_pCombo = dynamic_cast<CComboBox*>(m_pDialog->GetDlgItem(IDC_COMBO_SELECTION));
        ASSERT_NE(m_pCombo, nullptr);
    }
    void TearDown() override
    {
        m_pDialog->DestroyWindow();
        m_pDialog.reset();
        SetConvolutionFile(nullptr);
        m_pFile.reset();
        FilterDialogTest::TearDown();
    }
    // The user types a name into the combo box's field.
    void Type(const char* pszName)
    {
        m_pCombo->SetWindowText(pszName);
        m_pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COMBO_SELECTION, CBN_EDITCHANGE),
                               reinterpret_cast<LPARAM>(m_pCombo->m_hWnd));
    }
    bool IsEnabled(int nID) { return m_pDialog->GetDlgItem(nID)->IsWindowEnabled(); }
    CString Selected()
    {
        CString text;
        m_pCombo->GetLBText(m_pCombo->GetCurSel(), text);
        return text;
    }

    std::unique_ptr<CConvolutionFile> m_pFile;
    std::unique_ptr<CImageSTM> m_pImage;
    std::unique_ptr<CDialogMatrixFilter> m_pDialog;
    CComboBox* m_pCombo = nullptr;
};
} // namespace

TEST_F(DialogMatrixFilterTest, OpensOnTheLaplacianWithEditingOff)
{
    ASSERT_EQ(m_pCombo->GetCount(), 2);
    EXPECT_EQ(Selected(), "Laplacian");
    EXPECT_DOUBLE_EQ(m_pDialog->GetEdit(2, 2)->GetValue(), 4.0);
    EXPECT_DOUBLE_EQ(m_pDialog->GetEdit(1, 2)->GetValue(), -1.0);
    EXPECT_DOUBLE_EQ(m_pDialog->GetEdit(0, 0)->GetValue(), 0.0);
    EXPECT_FALSE(IsEnabled(IDC_BUTTON_MATRIX_SAVE));
    EXPECT_FALSE(IsEnabled(IDC_BUTTON_MATRIX_REMOVE));
    EXPECT_FALSE(IsEnabled(IDC_EDIT_MAT22));
    EXPECT_EQ(m_pDialog->GetResult(), nullptr);
}

TEST_F(DialogMatrixFilterTest, OnlyANameNoEntryBeginsWithOpensSaving)
{
    const struct
    {
        const char* pszName;
        bool bNew;
    } cases[] = {{"", false}, {"lap", false}, {"LAPLACIAN", false}, {"Laplacian 2", true}, {"Mine", true}};
    for (const auto& test : cases)
    {
        Type(test.pszName);
        EXPECT_EQ(IsEnabled(IDC_BUTTON_MATRIX_SAVE), test.bNew) << test.pszName;
        EXPECT_EQ(IsEnabled(IDC_EDIT_MAT00), test.bNew) << test.pszName;
        EXPECT_EQ(IsEnabled(IDC_EDIT_MAT44), test.bNew) << test.pszName;
    }
}

TEST_F(DialogMatrixFilterTest, SaveAndRemoveAMatrixOfTheUsersOwn)
{
    Type("Mine");
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            m_pDialog->GetEdit(r, c)->SetValue(r == 2 && c == 2 ? 2.0 : 0.0);
    m_pDialog->OnSave();
    ASSERT_EQ(m_pCombo->GetCount(), 3);
    ASSERT_EQ(m_pFile->GetCount(), 3);
    EXPECT_EQ(Selected(), "Mine");
    EXPECT_FALSE(IsEnabled(IDC_BUTTON_MATRIX_SAVE));
    EXPECT_FALSE(IsEnabled(IDC_EDIT_MAT22));
    EXPECT_TRUE(IsEnabled(IDC_BUTTON_MATRIX_REMOVE)) << "a matrix of the user's own can go";
    CMx<double> values;
    CString name;
    m_pFile->GetMatrix(2, &values, &name);
    EXPECT_EQ(name, "Mine");
    EXPECT_DOUBLE_EQ(values[2][2], 2.0);
    EXPECT_TRUE(m_arrMessages.empty());

    // The same name again is refused with its message.
    m_pDialog->OnSave();
    ASSERT_EQ(m_arrMessages.size(), 1u);
    EXPECT_EQ(m_arrMessages[0], CDialogMatrixFilter::MESSAGE_NAME_TAKEN);
    EXPECT_EQ(m_pFile->GetCount(), 3);

    // No: nothing goes. Yes: it goes, and the entry before it is shown.
    m_iAnswer = IDNO;
    m_pDialog->OnRemove();
    EXPECT_EQ(m_pFile->GetCount(), 3);
    CString before;
    m_pCombo->GetLBText(m_pCombo->GetCurSel() - 1, before);
    m_iAnswer = IDYES;
    m_pDialog->OnRemove();
    ASSERT_EQ(m_arrMessages.size(), 3u);
    EXPECT_EQ(m_arrMessages[2], CDialogMatrixFilter::QUESTION_REMOVE);
    EXPECT_EQ(m_pFile->GetCount(), 2);
    EXPECT_EQ(m_pFile->FindMatrix("Mine"), -1);
    EXPECT_EQ(m_pCombo->GetCount(), 2);
    EXPECT_EQ(Selected(), before);
    CMx<double> shown;
    m_pFile->GetMatrix(m_pFile->FindMatrix(before), &shown, &name);
    EXPECT_DOUBLE_EQ(m_pDialog->GetEdit(2, 2)->GetValue(), shown[2][2]);

    // What stays reaches Matrix.ini when the matrices go, and comes back.
    SetConvolutionFile(nullptr);
    m_pFile.reset();
    CConvolutionFile again;
    again.m_bSaveOnDestroy = false;
    EXPECT_EQ(again.GetCount(), 2);
    EXPECT_EQ(again.FindMatrix("Mine"), -1);
}

TEST_F(DialogMatrixFilterTest, AShippedMatrixCannotBeRemoved)
{
    m_pCombo->SelectString(-1, "Ones");
    m_pDialog->OnSelectionChange();
    EXPECT_EQ(Selected(), "Ones");
    EXPECT_FALSE(IsEnabled(IDC_BUTTON_MATRIX_REMOVE));
    m_iAnswer = IDYES;
    m_pDialog->OnRemove();
    EXPECT_TRUE(m_arrMessages.empty());
    EXPECT_EQ(m_pFile->GetCount(), 2);
}

TEST_F(DialogMatrixFilterTest, FilterShowsTheConvolvedCopy)
{
    m_pCombo->SelectString(-1, "Ones");
    m_pDialog->OnSelectionChange();
    m_pDialog->OnFilter();
    CImageSTM* pResult = m_pDialog->GetResult();
    ASSERT_NE(pResult, nullptr);
    EXPECT_DOUBLE_EQ(pResult->m_mxData[0][0], 50.0);
    EXPECT_DOUBLE_EQ(pResult->m_mxData[4][3], 50.0);
    // The image given is not touched.
    EXPECT_DOUBLE_EQ(m_pImage->m_mxData[0][0], 2.0);
    // The edits count, not the stored matrix.
    m_pDialog->GetEdit(0, 0)->SetValue(0.0);
    m_pDialog->OnFilter();
    ASSERT_NE(m_pDialog->GetResult(), nullptr);
    EXPECT_DOUBLE_EQ(m_pDialog->GetResult()->m_mxData[3][3], 48.0);
}
