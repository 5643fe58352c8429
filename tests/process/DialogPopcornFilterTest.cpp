#include <gtest/gtest.h>

#include <memory>

#include "controls/NumericEdit.h"
#include "data/ImageSTM.h"
#include "platform/ui/ComboBox.h"
#include "process/DialogPopcornFilter.h"
#include "process/FilterDialogTest.h"
#include "process/FilterTestImages.h"
#include "resources/Resource.h"

namespace
{
// Row r holds 1000 r, with a spike of +50 at the centre.
double RowsWithSpike(int r, int c)
{
    return 1000.0 * r + (r == 3 && c == 3 ? 50.0 : 0.0);
}

// A flat image with one spike.
double FlatWithSpike(int r, int c)
{
    return r == 2 && c == 4 ? 1000.0 : 10.0;
}

class DialogPopcornFilterTest : public FilterDialogTest
{
protected:
    void Open(std::unique_ptr<CImageSTM> pImage)
    {
        m_pImage = std::move(pImage);
        m_pDialog = std::make_unique<CDialogPopcornFilter>();
        m_pDialog->SetImage(m_pImage.get());
        ASSERT_TRUE(m_pDialog->Create(IDD_DIALOG_POPCORN_FILTER));
        PumpPendingMessages();
    }
    void TearDown() override
    {
        if (m_pDialog)
            m_pDialog->DestroyWindow();
        m_pDialog.reset();
        FilterDialogTest::TearDown();
    }
    void ChooseGlobal(bool bGlobal)
    {
        m_pDialog->CheckDlgButton(IDC_RADIO_CORRLOCAL, bGlobal ? 0 : 1);
        m_pDialog->CheckDlgButton(IDC_RADIO_CORRGLOBAL, bGlobal ? 1 : 0);
        if (bGlobal)
            m_pDialog->OnGlobal();
        else
            m_pDialog->OnLocal();
    }
    bool IsEnabled(int nID) { return m_pDialog->GetDlgItem(nID)->IsWindowEnabled(); }
    bool SameAsOpening(const CImageSTM* pImage)
    {
        for (int r = 0; r < m_pImage->GetRows(); ++r)
            for (int c = 0; c < m_pImage->GetColumns(); ++c)
                if (pImage->m_mxData[r][c] != m_pImage->m_mxData[r][c])
                    return false;
        return true;
    }

    std::unique_ptr<CImageSTM> m_pImage;
    std::unique_ptr<CDialogPopcornFilter> m_pDialog;
};
} // namespace

TEST_F(DialogPopcornFilterTest, UndoWalksBackToTheOpeningImageAndThenDoesNothing)
{
    Open(MakeFilterImage(7, 7, FlatWithSpike));
    m_pDialog->GetCutoffEdit()->SetValue(1.5);
    m_pDialog->OnGo();
    EXPECT_EQ(m_pDialog->GetNumberText(), "1 ") << "the spike";
    EXPECT_FALSE(SameAsOpening(m_pDialog->GetCurrent()));
    EXPECT_TRUE(SameAsOpening(m_pDialog->GetPrevious()));
    m_pDialog->OnGo();
    EXPECT_EQ(m_pDialog->GetNumberText(), "0 ");
    EXPECT_EQ(m_pDialog->GetUndoDepth(), 3);

    m_pDialog->OnUndo();
    EXPECT_EQ(m_pDialog->GetNumberText(), "1 ");
    EXPECT_FALSE(SameAsOpening(m_pDialog->GetCurrent()));
    EXPECT_TRUE(SameAsOpening(m_pDialog->GetPrevious()));
    m_pDialog->OnUndo();
    EXPECT_EQ(m_pDialog->GetNumberText(), "0 ");
    EXPECT_TRUE(SameAsOpening(m_pDialog->GetCurrent()));
    EXPECT_EQ(m_pDialog->GetUndoDepth(), 1);
    // The third returns the opening image again and empties the stack; a fourth does nothing.
    m_pDialog->OnUndo();
    EXPECT_TRUE(SameAsOpening(m_pDialog->GetCurrent()));
    EXPECT_TRUE(SameAsOpening(m_pDialog->GetPrevious()));
    EXPECT_EQ(m_pDialog->GetUndoDepth(), 0);
    m_pDialog->OnUndo();
    EXPECT_TRUE(SameAsOpening(m_pDialog->GetCurrent()));
    EXPECT_EQ(m_pDialog->GetNumberText(), "0 ");

    // The result is a copy of the working image, the caller's.
    std::unique_ptr<CImageSTM> pResult(m_pDialog->GetResult());
    ASSERT_TRUE(pResult);
    EXPECT_NE(pResult.get(), m_pDialog->GetCurrent());
    EXPECT_TRUE(SameAsOpening(pResult.get()));
}

TEST_F(DialogPopcornFilterTest, UndoRightAfterOpeningRestoresTheOpeningImage)
{
    Open(MakeFilterImage(7, 7, RowsWithSpike));
    m_pDialog->OnUndo();
    EXPECT_TRUE(SameAsOpening(m_pDialog->GetCurrent()));
    EXPECT_EQ(m_pDialog->GetNumberText(), "0 ");
}

TEST_F(DialogPopcornFilterTest, XTilesAreRowsOfTheWindowsWidth)
{
    Open(MakeFilterImage(7, 7, RowsWithSpike));
    m_pDialog->GetCutoffEdit()->SetValue(1.5);
    m_pDialog->GetWindowEdit()->SetValue(7.0);
    static_cast<CComboBox*>(m_pDialog->GetDlgItem(IDC_COMBO_APPLYTO))
        ->SetCurSel(CDialogPopcornFilter::APPLY_X);
    m_pDialog->OnGo();
    EXPECT_EQ(m_pDialog->GetNumberText(), "1 ");
    const CImageSTM* pCurrent = m_pDialog->GetCurrent();
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c)
            EXPECT_DOUBLE_EQ(pCurrent->m_mxData[r][c], 1000.0 * r) << r << "," << c;
}

TEST_F(DialogPopcornFilterTest, GlobalModeDisablesTheWindowControls)
{
    Open(MakeFilterImage(7, 7, RowsWithSpike));
    const int local[] = {IDC_EDIT_WINDOW, IDC_SPIN_WINDOW, IDC_STATIC_WINDOW, IDC_COMBO_APPLYTO,
                         IDC_STATIC_APPLYTO};
    for (int nID : local)
        EXPECT_TRUE(IsEnabled(nID)) << nID;
    ChooseGlobal(true);
    for (int nID : local)
        EXPECT_FALSE(IsEnabled(nID)) << nID;
    EXPECT_TRUE(IsEnabled(IDC_EDIT_CUTTOFF));
    ChooseGlobal(false);
    EXPECT_TRUE(IsEnabled(IDC_COMBO_APPLYTO));
}

TEST_F(DialogPopcornFilterTest, AConstantImageLosesNothingInEitherMode)
{
    Open(MakeFilterImage(9, 9, [](int, int) { return 4.0; }));
    for (bool bGlobal : {false, true})
    {
        ChooseGlobal(bGlobal);
        m_pDialog->OnGo();
        EXPECT_EQ(m_pDialog->GetNumberText(), "0 ") << bGlobal;
        EXPECT_TRUE(SameAsOpening(m_pDialog->GetCurrent())) << bGlobal;
    }
}

TEST_F(DialogPopcornFilterTest, TheCutoffStepsByATenth)
{
    Open(MakeFilterImage(3, 3, [](int, int) { return 1.0; }));
    EXPECT_DOUBLE_EQ(m_pDialog->GetCutoffEdit()->GetValue(), 3.0);
    m_pDialog->GetCutoffEdit()->Step(true);
    EXPECT_NEAR(m_pDialog->GetCutoffEdit()->GetValue(), 3.3, 1e-9);
    m_pDialog->GetCutoffEdit()->Step(false);
    EXPECT_NEAR(m_pDialog->GetCutoffEdit()->GetValue(), 3.0, 1e-4);
    EXPECT_DOUBLE_EQ(m_pDialog->GetWindowEdit()->GetValue(), 7.0);
}
