#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "acquisition/PiezoFile.h"
#include "common/GuiTest.h"
#include "common/MessageBoxRecorder.h"
#include "common/TemporaryFolder.h"
#include "controls/NumericEdit.h"
#include "data/ImageSTM.h"
#include "foundation/Measure.h"
#include "modes/calibration/DialogLinearize.h"
#include "modes/calibration/DialogLoadPiezoValues.h"
#include "modes/calibration/DialogSavePiezoValues.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MessageBox.h"
#include "resources/Resource.h"

namespace
{
// The piezo calibration file in a settings folder of the test's own, holding "Tube" with one set;
// every box answered and kept.
class PiezoValuesDialogsTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        m_previousFolder = CIniFile::GetIniFolder();
        CIniFile::SetIniFolder(m_folder.Path().string().c_str());
        std::ofstream(m_folder.Path() / CPiezoFile::DEFAULT_FILE) << "";
        m_pFile = std::make_unique<CPiezoFile>();
        m_pFile->m_bWarningsOff = true;
        SetPiezoFile(m_pFile.get());
        SetCoefficients(1.5f);
        ASSERT_TRUE(m_pFile->StoreSet("Tube"));
        RecordMessageBoxes(&m_arrTexts, &m_iAnswer);
    }
    void TearDown() override
    {
        SetMessageBoxTestHook({});
        SetDialogTestHook({});
        SetPiezoFile(nullptr);
        m_pFile.reset();
        CIniFile::SetIniFolder(m_previousFolder);
        GuiTest::TearDown();
    }
    void SetCoefficients(float fA0)
    {
        const float tfA[3] = {fA0, 0.25f, -0.125f};
        const float tfB[3] = {2.0f, 0.5f, 0.0f};
        const float tfInv[3] = {0.0f, 1.0f, 0.0f};
        m_pFile->SetCoefficients(tfA, tfB, tfInv, tfInv);
    }
    // Runs the dialog with the steps; inner dialogs go to the inner steps (null: cancelled).
    INT_PTR Run(CDialog& dialog, const std::function<void()>& steps,
                const std::function<void(CDialog&)>& inner = {})
    {
        bool bOuterSeen = false;
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                if (bOuterSeen)
                {
                    if (inner)
                        inner(*pDialog);
                    if (pDialog->IsWindowVisible())
                        pDialog->EndDialog(IDCANCEL);
                    return;
                }
                bOuterSeen = true;
                steps();
                if (pDialog->IsWindowVisible())
                    pDialog->EndDialog(-2);
            });
        const INT_PTR result = dialog.DoModal();
        SetDialogTestHook({});
        return result;
    }
    static void Press(CDialog& dialog, UINT nID) { dialog.SendMessage(WM_COMMAND, nID, 0); }
    static std::vector<CString> Items(CDialog& dialog, UINT nID)
    {
        auto* pList = static_cast<CListBox*>(dialog.GetDlgItem(static_cast<int>(nID)));
        std::vector<CString> arrItems(static_cast<std::size_t>(pList->GetCount()));
        for (int i = 0; i < pList->GetCount(); ++i)
            pList->GetText(i, arrItems[static_cast<std::size_t>(i)]);
        return arrItems;
    }

    CTemporaryFolder m_folder;
    CString m_previousFolder;
    std::unique_ptr<CPiezoFile> m_pFile;
    std::vector<CString> m_arrTexts;
    int m_iAnswer = IDYES;
};
} // namespace

TEST_F(PiezoValuesDialogsTest, LoadMakesTheFirstSetCurrentAtOnceAndListsItsCoefficientsToSixDecimals)
{
    SetCoefficients(9.0f);
    CDialogLoadPiezoValues dialog(nullptr, CString(), true);
    std::vector<CString> arrCoefficients;
    Run(dialog,
        [&]
        {
            EXPECT_EQ(Items(dialog, IDC_LIST_LOAD_PIEZO), std::vector<CString>{"Tube"});
            arrCoefficients = Items(dialog, IDC_LIST_COEFFICIENTS);
            Press(dialog, IDCANCEL);
        });
    ASSERT_EQ(arrCoefficients.size(), 12u);
    // Sorted like the list shows them.
    EXPECT_EQ(arrCoefficients[0], "a0_0=1.500000");
    EXPECT_EQ(arrCoefficients[2], "a0_2=-0.125000");
    float tfA[3], tfB[3], tfInvA[3], tfInvB[3];
    m_pFile->GetCoefficients(tfA, tfB, tfInvA, tfInvB);
    EXPECT_EQ(tfA[0], 1.5f);
}

TEST_F(PiezoValuesDialogsTest, SaveUnderANewNameWritesOneSetAndAnExistingNameAsksFirst)
{
    SetCoefficients(3.0f);
    CDialogSavePiezoValues dialog(nullptr);
    EXPECT_EQ(Run(dialog,
                  [&]
                  {
                      EXPECT_EQ(Items(dialog, IDC_LIST_SAVE_PIEZO), std::vector<CString>{"Tube"});
                      dialog.SetDlgItemText(static_cast<int>(IDC_EDIT_PIEZO_NAME), "Stack");
                      Press(dialog, IDC_BUTTON_SAVE_PIEZO_VALUES_OK);
                  }),
              IDOK);
    EXPECT_TRUE(m_arrTexts.empty());
    EXPECT_EQ(m_pFile->GetNumber("Stack", CPiezoFile::KEY_SET_COUNT), 1.0);
    EXPECT_EQ(m_pFile->GetNumber("Stack", "a0_0"), 3.0);
    EXPECT_FALSE(m_pFile->HasKey("Stack", "a1_0"));

    // No to the overwrite keeps the dialog open and the file as it was; an empty name is refused.
    m_iAnswer = IDNO;
    CDialogSavePiezoValues again(nullptr);
    EXPECT_EQ(Run(again,
                  [&]
                  {
                      again.SetDlgItemText(static_cast<int>(IDC_EDIT_PIEZO_NAME), "Stack");
                      Press(again, IDC_BUTTON_SAVE_PIEZO_VALUES_OK);
                      again.SetDlgItemText(static_cast<int>(IDC_EDIT_PIEZO_NAME), "");
                      Press(again, IDC_BUTTON_SAVE_PIEZO_VALUES_OK);
                  }),
              -2);
    EXPECT_EQ(m_arrTexts, (std::vector<CString>{"This Piezo name is already in the list. Overwrite it?",
                                                "No Valid Name. Please type another"}));
    EXPECT_EQ(m_pFile->GetNumber("Stack", CPiezoFile::KEY_SET_COUNT), 1.0);
}

TEST_F(PiezoValuesDialogsTest, WithNoStoredSetBothDialogsOpenEmptyAndSayNothingUntilLoadIsPressed)
{
    m_pFile->RemoveSection("Tube");
    CDialogLoadPiezoValues load(nullptr, CString(), true);
    Run(load,
        [&]
        {
            EXPECT_TRUE(Items(load, IDC_LIST_LOAD_PIEZO).empty());
            EXPECT_TRUE(Items(load, IDC_LIST_COEFFICIENTS).empty());
            CString strName;
            load.GetDlgItemText(static_cast<int>(IDC_EDIT_PIEZO_NAME), strName);
            EXPECT_EQ(strName, "");
            EXPECT_TRUE(m_arrTexts.empty());
            // Pressed with no name, Load says so.
            Press(load, ID_BUTTON_LOAD);
            EXPECT_EQ(m_arrTexts, std::vector<CString>{"No Valid Name. Please type another"});
            Press(load, IDCANCEL);
        });
    CDialogSavePiezoValues save(nullptr);
    Run(save,
        [&]
        {
            EXPECT_TRUE(Items(save, IDC_LIST_SAVE_PIEZO).empty());
            CString strName;
            save.GetDlgItemText(static_cast<int>(IDC_EDIT_PIEZO_NAME), strName);
            EXPECT_EQ(strName, "");
            Press(save, IDCANCEL);
        });
}

TEST_F(PiezoValuesDialogsTest, TheLinearizationShowsTheCurrentSetLoadsANamedOneAndOkHandsBackAnUnchangedCopy)
{
    CImageSTM image;
    image.SetSize(8, 16);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 16; ++c)
            image.m_mxData[r][c] = r + 0.5 * c;
    image.UpdateLimits();
    image.SetXAmplitude(CMeasure(300.0, "nm"));
    image.SetYAmplitude(CMeasure(150.0, "nm"));
    image.SetXCalibration(CMeasure(100.0, "nm/V"));
    image.SetYCalibration(CMeasure(50.0, "nm/V"));
    SetCoefficients(7.0f);
    CDialogLinearize dialog(CDialogLinearize::MODE_PARABOLIC, nullptr);
    dialog.SetImage(&image);
    EXPECT_EQ(Run(
                  dialog,
                  [&]
                  {
                      EXPECT_DOUBLE_EQ(dialog.GetCoefficientA(0), 7.0);
                      EXPECT_DOUBLE_EQ(dialog.GetCoefficientA(2), -0.125);
                      Press(dialog, IDC_BUTTON_LOADS);
                      // Closing the Load dialog shows what it made current.
                      EXPECT_DOUBLE_EQ(dialog.GetCoefficientA(0), 1.5);
                      Press(dialog, IDC_BUTTON_SAVES);
                      Press(dialog, IDOK);
                  },
                  [&](CDialog& inner)
                  {
                      if (dynamic_cast<CDialogSavePiezoValues*>(&inner))
                      {
                          inner.SetDlgItemText(static_cast<int>(IDC_EDIT_PIEZO_NAME), "Grating");
                          Press(inner, IDC_BUTTON_SAVE_PIEZO_VALUES_OK);
                      }
                  }),
              IDOK);
    // Save stores the image's size: 3 V and 3 V of the 300 V range.
    EXPECT_EQ(m_pFile->GetNumber("Grating", "NumRows0"), 8.0);
    EXPECT_EQ(m_pFile->GetNumber("Grating", "NumCols0"), 16.0);
    EXPECT_EQ(m_pFile->GetNumber("Grating", "SizeX (DACUnits)0"), 655.0);
    EXPECT_EQ(m_pFile->GetNumber("Grating", "SizeY (DACUnits)0"), 655.0);
    ASSERT_NE(dialog.GetResultImage(), nullptr);
    EXPECT_EQ(dialog.GetResultImage()->m_mxData[3][5], image.m_mxData[3][5]);
}
