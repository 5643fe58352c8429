#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "acquisition/AcquisitionFace.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/SavingOptions.h"
#include "common/GuiTest.h"
#include "common/MessageBoxRecorder.h"
#include "common/TemporaryFolder.h"
#include "console/DialogSavingOptions.h"
#include "console/DialogSavingOptionsWizard.h"
#include "console/MainDAFrame.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FolderBrowser.h"
#include "platform/ui/MessageBox.h"
#include "resources/Resource.h"

namespace
{
// The options registered, a folder of the test's own, and every box answered and kept.
class DialogSavingOptionsTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        m_strFolder = m_folder.Path().string().c_str();
        m_options.SetFolder(m_strFolder);
        m_options.SetName("Sample");
        m_options.SetNumber("0042");
        SetSavingOptions(&m_options);
        RecordMessageBoxes(&m_arrTexts, &m_iAnswer);
    }
    void TearDown() override
    {
        SetDialogTestHook({});
        SetFolderBrowserTestHook({});
        SetSavingOptions(nullptr);
        GuiTest::TearDown();
    }
    // Runs the dialog, the steps acting in place of a person; a dialog the steps leave open is a
    // failure and is closed.
    INT_PTR Run(CDialog& dialog, const std::function<void(CDialog*)>& steps)
    {
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                steps(pDialog);
                if (pDialog->IsWindowVisible())
                {
                    ADD_FAILURE() << "the dialog is still open";
                    pDialog->EndDialog(-1);
                }
            });
        const INT_PTR result = dialog.DoModal();
        SetDialogTestHook({});
        return result;
    }
    static void Press(CDialog* pDialog, UINT nID) { pDialog->SendMessage(WM_COMMAND, nID, 0); }

    CTemporaryFolder m_folder;
    CString m_strFolder;
    CSavingOptions m_options;
    std::vector<CString> m_arrTexts;
    int m_iAnswer = IDOK;
};

TEST_F(DialogSavingOptionsTest, NumbersAreStoredWithinFourDigits)
{
    const std::pair<const char*, const char*> cases[] = {
        {"123456", "9999"}, {"5", "0005"}, {"0042", "0042"}, {"abc", "0000"}, {"12x", "0012"}};
    for (const auto& [pszTyped, pszStored] : cases)
    {
        CDialogSavingOptions dialog;
        EXPECT_EQ(Run(dialog,
                      [&](CDialog* pDialog)
                      {
                          CString strShown;
                          pDialog->GetDlgItemText(IDC_EDIT_SAVING_OPTIONS_NUMBER, strShown);
                          EXPECT_EQ(strShown, m_options.GetNumber());
                          pDialog->SetDlgItemText(IDC_EDIT_SAVING_OPTIONS_NUMBER, pszTyped);
                          pDialog->SetDlgItemText(IDC_EDIT_SAVING_OPTIONS_NAME, "Other");
                          Press(pDialog, IDC_BUTTON_SAVING_OPTIONS_OK);
                      }),
                  IDOK)
            << pszTyped;
        EXPECT_EQ(m_options.GetNumber(), pszStored) << pszTyped;
        EXPECT_EQ(m_options.GetName(), "Other");
        EXPECT_EQ(m_options.GetFolder(), m_strFolder);
    }
    EXPECT_TRUE(m_arrTexts.empty());
}

TEST_F(DialogSavingOptionsTest, TypeChosenThenCancelledStaysAndTheRestDoesNot)
{
    m_options.SetSavingType(SAVING_TYPE_ONE);
    CDialogSavingOptions dialog;
    EXPECT_EQ(Run(dialog,
                  [&](CDialog* pDialog)
                  {
                      EXPECT_EQ(pDialog->IsDlgButtonChecked(IDC_RADIO_SAVE_ONE), BST_CHECKED);
                      EXPECT_TRUE(pDialog->GetDlgItem(IDC_STATIC_SAVE_ONE)->IsWindowVisible());
                      EXPECT_FALSE(pDialog->GetDlgItem(IDC_STATIC_SAVE_SECURE)->IsWindowVisible());
                      Press(pDialog, IDC_RADIO_SAVE_AND_SECURE);
                      EXPECT_EQ(m_options.m_iSavingType, SAVING_TYPE_ONE_AND_SECURE);
                      EXPECT_FALSE(pDialog->GetDlgItem(IDC_STATIC_SAVE_ONE)->IsWindowVisible());
                      EXPECT_TRUE(pDialog->GetDlgItem(IDC_STATIC_SAVE_SECURE)->IsWindowVisible());
                      pDialog->SetDlgItemText(IDC_EDIT_SAVING_OPTIONS_NAME, "Discarded");
                      pDialog->CheckDlgButton(IDC_CHECK_SAVING_OPTIONS_SAVE_LITHO_CURVES, BST_CHECKED);
                      Press(pDialog, IDC_RESET_INDEX);
                      CString strNumber;
                      pDialog->GetDlgItemText(IDC_EDIT_SAVING_OPTIONS_NUMBER, strNumber);
                      EXPECT_EQ(strNumber, "0000");
                      Press(pDialog, IDCANCEL);
                  }),
              IDCANCEL);
    EXPECT_TRUE(dialog.m_bCancelled);
    EXPECT_EQ(m_options.m_iSavingType, SAVING_TYPE_ONE_AND_SECURE);
    EXPECT_EQ(m_options.GetName(), "Sample");
    EXPECT_EQ(m_options.GetNumber(), "0042");
    EXPECT_FALSE(m_options.m_bSaveLithoCurves);

    // Accepted, the lithography flag is stored too; a type outside the table checks nothing.
    m_options.SetSavingType(7);
    CDialogSavingOptions accepted;
    Run(accepted,
        [&](CDialog* pDialog)
        {
            for (UINT nRadio : {IDC_RADIO_SAVE_ONE, IDC_RADIO_SAVE_CONTINUOUS, IDC_RADIO_SAVE_AND_SECURE})
                EXPECT_NE(pDialog->IsDlgButtonChecked(nRadio), BST_CHECKED);
            pDialog->CheckDlgButton(IDC_CHECK_SAVING_OPTIONS_SAVE_LITHO_CURVES, BST_CHECKED);
            Press(pDialog, IDOK);
        });
    EXPECT_TRUE(m_options.m_bSaveLithoCurves);
    EXPECT_EQ(m_options.m_iSavingType, 7);
}

TEST_F(DialogSavingOptionsTest, RefusalsKeepTheDialogOpen)
{
    struct
    {
        const char* pszName;
        const char* pszFolder;
        int iAnswer;
        const char* pszText;
    } const cases[] = {
        {"", nullptr, IDOK, "You did not specify a name"},
        {"Sample", "relative/folder", IDOK, "Invalid folder name relative/folder"},
        {"Sample", "/proc/zolt-no-such/inner", IDOK, "The specified folder could not be created."},
        {"Sample", "missing", IDCANCEL, "does not exist. Do you want to create it?"},
        {"a/b", nullptr, IDOK, ""},
        {"tab\there", nullptr, IDOK, "The name cannot be used for a file"},
    };
    for (const auto& test : cases)
    {
        m_arrTexts.clear();
        m_iAnswer = test.iAnswer;
        CString strFolder = test.pszFolder ? CString(test.pszFolder) : m_strFolder;
        if (CString(test.pszFolder) == "missing")
            strFolder = m_strFolder + "/missing/deeper";
        CDialogSavingOptions dialog;
        bool bStillOpen = false;
        Run(dialog,
            [&](CDialog* pDialog)
            {
                pDialog->SetDlgItemText(IDC_EDIT_SAVING_OPTIONS_NAME, test.pszName);
                pDialog->SetDlgItemText(IDC_EDIT_SAVING_OPTIONS_FOLDER, strFolder);
                Press(pDialog, IDOK);
                bStillOpen = pDialog->IsWindowVisible() != FALSE;
                Press(pDialog, IDCANCEL);
            });
        EXPECT_TRUE(bStillOpen) << test.pszName << " " << strFolder.GetString();
        ASSERT_FALSE(m_arrTexts.empty()) << test.pszName;
        // The last box says why; a missing folder is offered first.
        EXPECT_GE(m_arrTexts.back().Find(test.pszText), 0) << m_arrTexts.back().GetString();
        EXPECT_EQ(m_options.GetName(), "Sample");
    }
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "missing"));
}

TEST_F(DialogSavingOptionsTest, AMissingFolderIsMadeOnRequest)
{
    const CString strFolder = m_strFolder + "/new/scans";
    CDialogSavingOptions dialog;
    EXPECT_EQ(Run(dialog,
                  [&](CDialog* pDialog)
                  {
                      pDialog->SetDlgItemText(IDC_EDIT_SAVING_OPTIONS_FOLDER, strFolder);
                      Press(pDialog, IDOK);
                  }),
              IDOK);
    EXPECT_TRUE(std::filesystem::is_directory(strFolder.GetString()));
    EXPECT_EQ(m_options.GetFolder(), strFolder);
    ASSERT_EQ(m_arrTexts.size(), 1u);
    EXPECT_GE(m_arrTexts[0].Find("Do you want to create it?"), 0);
}

TEST_F(DialogSavingOptionsTest, TheReducedFormRestartsTheNumberAndPicksFolders)
{
    const CString strChosen = m_strFolder + "/picked";
    std::filesystem::create_directory(strChosen.GetString());
    CString strPickerStart;
    SetFolderBrowserTestHook(
        [&](const FolderBrowserState_t& state)
        {
            strPickerStart = state.strSelection;
            return strChosen;
        });
    CDialogSavingOptionsWizard dialog;
    EXPECT_EQ(Run(dialog,
                  [&](CDialog* pDialog)
                  {
                      CString strCaption;
                      pDialog->GetWindowText(strCaption);
                      EXPECT_EQ(strCaption, "Continuous Saving Options");
                      EXPECT_EQ(pDialog->GetDlgItem(IDC_EDIT_SAVING_OPTIONS_NUMBER), nullptr);
                      pDialog->SetDlgItemText(IDC_EDIT_SAVING_OPTIONS_NAME, "Run");
                      Press(pDialog, IDC_BUTTON_SAVING_OPTIONS_SELECT_FOLDER);
                      // The name typed stays while the folder changes.
                      CString strName;
                      pDialog->GetDlgItemText(IDC_EDIT_SAVING_OPTIONS_NAME, strName);
                      EXPECT_EQ(strName, "Run");
                      Press(pDialog, IDC_BUTTON_SAVING_OPTIONS_OK);
                  }),
              IDOK);
    EXPECT_EQ(strPickerStart, m_strFolder);
    EXPECT_FALSE(dialog.m_bCancelled);
    EXPECT_EQ(m_options.GetNumber(), "0000");
    EXPECT_EQ(m_options.GetName(), "Run");
    EXPECT_EQ(m_options.GetFolder(), strChosen);
}

// The frame is the engine's acquisition face while it lives; the saving options it shows when the
// engine asks are this dialog, run modally.
TEST_F(DialogSavingOptionsTest, TheFrameShowsTheseOptionsWhenTheEngineAsks)
{
    {
        CMainDAFrame frame;
        ASSERT_EQ(GetAcquisitionFace(), &frame);
        int iDialogs = 0;
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                ++iDialogs;
                EXPECT_NE(dynamic_cast<CDialogSavingOptions*>(pDialog), nullptr);
                pDialog->EndDialog(IDCANCEL);
            });
        GetAcquisitionFace()->ShowSavingOptions();
        SetDialogTestHook({});
        EXPECT_EQ(iDialogs, 1);
    }
    EXPECT_EQ(GetAcquisitionFace(), nullptr);
}
} // namespace
