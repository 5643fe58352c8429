#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <functional>
#include <memory>

#include "common/GuiTest.h"
#include "common/SourceFolders.h"
#include "controls/NumericEdit.h"
#include "files/DialogSaveCurve.h"
#include "files/DialogSaveImage.h"
#include "files/DialogSaveMovie.h"
#include "files/DialogSaveSession.h"
#include "files/SaveFileExtraOptions.h"
#include "platform/ui/FileDialog.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"

namespace
{
class SaveDialogsTest : public GuiTest
{
protected:
    void TearDown() override
    {
        SetFileDialogRunTestHook({});
        SetDialogTestHook({});
        GuiTest::TearDown();
    }

    // Runs the dialog for real; the step acts on the panel while it shows, then OK with the name.
    static INT_PTR Run(CFileDialog& dialog, const std::function<void(CFileDialog*)>& step, BOOL bOK = TRUE)
    {
        SetFileDialogRunTestHook(
            [step, bOK](CFileDialog* pDialog)
            {
                if (step)
                    step(pDialog);
                pDialog->EndFileDialog(bOK);
            });
        return dialog.DoModal();
    }

    static CString NameBox(CFileDialog* pDialog)
    {
        CString strName;
        if (CWnd* pBox = pDialog->GetFileDialogWindow()->GetDlgItem(FILE_DIALOG_NAME_BOX))
            pBox->GetWindowText(strName);
        return strName;
    }

    static void SetNameBox(CFileDialog* pDialog, const CString& strName)
    {
        pDialog->GetFileDialogWindow()->GetDlgItem(FILE_DIALOG_NAME_BOX)->SetWindowText(strName);
    }

    static bool Shown(CFileDialog* pDialog, int nID)
    {
        CWnd* pItem = pDialog->GetDlgItem(nID);
        return pItem && pItem->IsWindowVisible();
    }

    static CNumericEdit* Box(CFileDialog* pDialog, int nID)
    {
        return CWnd::FromHandleAs<CNumericEdit>(pDialog->GetDlgItem(nID)->m_hWnd);
    }
};
} // namespace

TEST_F(SaveDialogsTest, StoredSizesAreRaisedToTheirMinimumsInProportion)
{
    struct Case_t
    {
        double lfRatio;
        int iWidth;
        int iHeight;
        int iStoredWidth;
        int iStoredHeight;
    };
    const Case_t cases[] = {
        {0.5, 30, 15, 40, 20}, // the width's minimum is 20 / ratio
        {2.0, 15, 30, 15, 30}, // 10 is the width's minimum: nothing to raise
        {2.0, 12, 8, 10, 20},  // the height's minimum then widens by 20 / ratio
        {1.0, 300, 200, 300, 200},
        {0.0, 5, 5, 20, 20}, // no ratio: the other side is left as it is, then raised itself
    };
    for (const Case_t& c : cases)
    {
        CSaveFileExtraOptions options(nullptr, c.iWidth, c.iHeight, c.lfRatio, 90, true, false, "");
        options.StoreValues();
        EXPECT_EQ(options.GetWidth(), c.iStoredWidth) << c.lfRatio << " " << c.iWidth;
        EXPECT_EQ(options.GetHeight(), c.iStoredHeight) << c.lfRatio << " " << c.iWidth;
        EXPECT_EQ(options.GetQuality(), 90);
    }
}

TEST_F(SaveDialogsTest, APanelWidthBelowItsMinimumAtClosingIsRaisedAndTheHeightFollows)
{
    CDialogSaveImage dialog("bmp", "scan", "Bitmap Files (*.bmp)|*.bmp||", 100, 50, 0.5, 90, 1);
    dialog.m_strInitialDir = "/tmp";
    ASSERT_EQ(Run(dialog,
                  [](CFileDialog* pDialog)
                  {
                      CNumericEdit* pWidth = Box(pDialog, IDC_EDIT_OUTPUT_WIDTH);
                      ASSERT_NE(pWidth, nullptr);
                      EXPECT_EQ(pWidth->GetValue(), 100);
                      // A 3D view leaves the proportion free: only the width changes.
                      pWidth->SetWindowText("30");
                  }),
              IDOK);
    EXPECT_EQ(dialog.GetWidth(), 40);
    EXPECT_EQ(dialog.GetHeight(), 20);
    EXPECT_EQ(dialog.GetQuality(), 90);
    EXPECT_EQ(dialog.GetPathName(), "/tmp/scan.bmp");
}

TEST_F(SaveDialogsTest, AKeptProportionFollowsTheEditedSideWithoutEchoAndTheToggleRecomputesTheWidth)
{
    CDialogSaveImage dialog("jpg", "scan", "A|*.a|B|*.b|Bitmap|*.bmp|JPEG|*.jpg||", 200, 150, 0.75, 90, 0);
    ASSERT_EQ(Run(dialog,
                  [](CFileDialog* pDialog)
                  {
                      CNumericEdit* pWidth = Box(pDialog, IDC_EDIT_OUTPUT_WIDTH);
                      CNumericEdit* pHeight = Box(pDialog, IDC_EDIT_OUTPUT_HEIGHT);
                      pWidth->SetWindowText("400");
                      EXPECT_EQ(pHeight->GetValue(), 300);
                      // 401 x 0.75 is 300 once truncated; an echo would make the width 400.
                      pWidth->SetWindowText("401");
                      EXPECT_EQ(pHeight->GetValue(), 300);
                      EXPECT_EQ(pWidth->GetValue(), 401);
                      // The toggle turns the proportion off and still sets the width from the height.
                      auto* pDialogSave = dynamic_cast<CDialogSaveImage*>(pDialog);
                      pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CHECK_KEEP_PROPORTION, BN_CLICKED), 0);
                      EXPECT_FALSE(pDialogSave->GetKeepProportion());
                      EXPECT_EQ(pWidth->GetValue(), 400);
                      pHeight->SetWindowText("100");
                      EXPECT_EQ(pWidth->GetValue(), 400);
                  }),
              IDOK);
    EXPECT_EQ(dialog.GetWidth(), 400);
    EXPECT_EQ(dialog.GetHeight(), 100);
}

TEST_F(SaveDialogsTest, TheImageAndMovieDialogsShowTheOptionsOfTheChosenType)
{
    struct Case_t
    {
        bool bMovie;
        INT_PTR nViewType;
        int iFilter;
        bool bSize;
        bool bQuality;
        bool bKeep;
    };
    const Case_t cases[] = {
        {false, 0, 1, false, false, false}, {false, 0, 3, true, false, false},
        {false, 0, 4, true, true, false},   {false, 1, 3, true, false, true},
        {false, 1, 4, true, true, true},    {false, 1, 5, false, false, false},
        {true, 0, 3, true, false, false},   {true, 1, 3, true, false, true},
        {true, 1, 4, false, false, false},
    };
    const char* filter = "N|*.stp|V|*.stp|B|*.bmp|J|*.jpg|T|*.txt||";
    for (const Case_t& c : cases)
    {
        std::unique_ptr<CDialogSaveFile> pDialog;
        if (c.bMovie)
            pDialog = std::make_unique<CDialogSaveMovie>("stp", "m", filter, 64, 32, 0.5, 90, c.nViewType);
        else
            pDialog = std::make_unique<CDialogSaveImage>("stp", "m", filter, 64, 32, 0.5, 90, c.nViewType);
        Run(
            *pDialog,
            [&c](CFileDialog* pFile)
            {
                EXPECT_FALSE(Shown(pFile, IDC_EDIT_OUTPUT_WIDTH));
                pFile->SelectFileType(c.iFilter);
                EXPECT_EQ(Shown(pFile, IDC_EDIT_OUTPUT_WIDTH), c.bSize) << c.iFilter;
                EXPECT_EQ(Shown(pFile, IDC_STATIC_OUTPUT_RESOLUTION), c.bSize) << c.iFilter;
                EXPECT_EQ(Shown(pFile, IDC_SLIDER_QUALITY), c.bQuality) << c.iFilter;
                EXPECT_EQ(Shown(pFile, IDC_EDIT_QUALITY), c.bQuality) << c.iFilter;
                EXPECT_EQ(Shown(pFile, IDC_CHECK_KEEP_PROPORTION), c.bKeep) << c.iFilter;
                if (c.bKeep)
                {
                    EXPECT_EQ(pFile->IsDlgButtonChecked(IDC_CHECK_KEEP_PROPORTION), BST_UNCHECKED);
                }
            },
            FALSE);
        EXPECT_EQ(pDialog->GetFilterIndex(), c.iFilter);
        EXPECT_EQ(pDialog->GetKeepProportion(), c.nViewType == 0);
    }
}

TEST_F(SaveDialogsTest, TheCurveDialogStripsTheNativeExtensionOnceAndFollowsTheType)
{
    CDialogSaveCurve dialog("fz.cur", "run.fz.cur", "F|*.fz.cur|G|*.fz.cur|B|*.bmp|J|*.jpg||", 10, 10, 1.0,
                            90, "fz.cur");
    ASSERT_EQ(Run(dialog,
                  [](CFileDialog* pDialog)
                  {
                      EXPECT_EQ(NameBox(pDialog), "run.fz.cur");
                      auto* pCurve = dynamic_cast<CDialogSaveCurve*>(pDialog);
                      // A change of the name strips the extension, the first time only.
                      SetNameBox(pDialog, "run.fz.cur");
                      pCurve->StripDefaultExtension();
                      EXPECT_EQ(NameBox(pDialog), "run");
                      SetNameBox(pDialog, "other.fz.cur");
                      pCurve->StripDefaultExtension();
                      EXPECT_EQ(NameBox(pDialog), "other.fz.cur");
                      // A typed name without extension stays through the types.
                      SetNameBox(pDialog, "typed");
                      pDialog->SelectFileType(3);
                      pDialog->SelectFileType(1);
                      EXPECT_EQ(NameBox(pDialog), "typed");
                      // The bitmap type takes its own extension off (exact case only).
                      SetNameBox(pDialog, "picture.bmp");
                      pDialog->SelectFileType(3);
                      EXPECT_EQ(NameBox(pDialog), "picture");
                      pDialog->SelectFileType(1);
                      SetNameBox(pDialog, "picture.BMP");
                      pDialog->SelectFileType(3);
                      EXPECT_EQ(NameBox(pDialog), "picture.BMP");
                      EXPECT_FALSE(Shown(pDialog, IDC_EDIT_OUTPUT_WIDTH));
                      EXPECT_FALSE(Shown(pDialog, IDC_CHECK_KEEP_PROPORTION));
                      SetNameBox(pDialog, "final");
                  }),
              IDOK);
    // The default extension is added back to a name without one.
    EXPECT_TRUE(dialog.GetPathName().Right(13) == "/final.fz.cur") << dialog.GetPathName().GetString();
}

TEST_F(SaveDialogsTest, TheSaveAsFolderStartsTheDialogAndNeverTheCurrentDirectory)
{
    const auto pOwnApp = GetCommonApp() ? nullptr : std::make_unique<CCommonApp>();
    CCommonApp* pApp = GetCommonApp();
    ASSERT_NE(pApp, nullptr);
    char before[PATH_MAX] = {};
    ASSERT_NE(getcwd(before, sizeof(before)), nullptr);
    pApp->SetSaveAsPath(TestDataDir().c_str());
    CDialogSaveImage dialog("bmp", "x", "B|*.bmp||", 10, 10, 1.0, 90, 0);
    dialog.EnterSaveAsFolder();
    EXPECT_EQ(dialog.m_strInitialDir, TestDataDir().c_str());
    CString strShownFolder;
    ASSERT_EQ(Run(dialog,
                  [&](CFileDialog* pDialog)
                  {
                      SetNameBox(pDialog, "/tmp/elsewhere.bmp");
                      char during[PATH_MAX] = {};
                      ASSERT_NE(getcwd(during, sizeof(during)), nullptr);
                      EXPECT_STREQ(during, before);
                  }),
              IDOK);
    dialog.RememberSaveAsFolder();
    EXPECT_EQ(pApp->GetSaveAsPath(), "/tmp/");
    char after[PATH_MAX] = {};
    ASSERT_NE(getcwd(after, sizeof(after)), nullptr);
    EXPECT_STREQ(after, before);
    pApp->SetSaveAsPath("");
}

TEST_F(SaveDialogsTest, TheSessionDialogGivesTheSliderQualityAndTheComments)
{
    CDialogSaveSession dialog;
    EXPECT_EQ(dialog.GetPreviewQuality(), 100.0);
    EXPECT_EQ(dialog.GetDefaultExtension(), "zolt");
    EXPECT_EQ(dialog.GetInitialFileName(), "default.zolt");
    EXPECT_EQ(dialog.m_strTitle, "Zolt session files ");
    SetDialogTestHook(
        [](CDialog* pComments)
        {
            pComments->SetDlgItemText(IDC_RICHEDIT_COMMENTS, "two\nlines");
            pComments->SendMessage(WM_COMMAND, IDOK, 0);
        });
    ASSERT_EQ(Run(dialog,
                  [](CFileDialog* pDialog)
                  {
                      pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BUTTON_ADD_COMMENT, BN_CLICKED), 0);
                      SetNameBox(pDialog, "/tmp/run");
                  }),
              IDOK);
    // Closed without touching the slider: its starting position, not the constructor's value.
    EXPECT_EQ(dialog.GetPreviewQuality(), 80.0);
    EXPECT_EQ(dialog.GetComments(), "two\nlines");
    EXPECT_EQ(dialog.GetPathName(), "/tmp/run.zolt");

    CDialogSaveSession moved;
    Run(
        moved,
        [](CFileDialog* pDialog)
        {
            auto* pSlider =
                CWnd::FromHandleAs<CSliderCtrl>(pDialog->GetDlgItem(IDC_SLIDER_PREVIEW_QUALITY)->m_hWnd);
            pSlider->MoveTo(35);
            auto* pEdit =
                CWnd::FromHandleAs<CNumericEdit>(pDialog->GetDlgItem(IDC_EDIT_PREVIEW_QUALITY)->m_hWnd);
            EXPECT_EQ(pEdit->GetValue(), 35);
        },
        FALSE);
    EXPECT_EQ(moved.GetPreviewQuality(), 35.0);
}
