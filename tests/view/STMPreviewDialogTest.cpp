#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "data/DialogCommentsRepresentation.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RichEditCtrl.h"
#include "resources/Resource.h"
#include "view/ImageDialogsTest.h"
#include "view/STMDoc.h"
#include "view/STMPreviewDialog.h"

namespace
{
class STMPreviewDialogTest : public ImageDialogsTest
{
protected:
    // The dialogs that open inside Info, answered in turn by their runtime class.
    void Info(CSTMView* pView, const std::function<void(CSTMPreviewDialog*)>& hand,
              const std::function<void(CDialogCommentsRepresentation*)>& comments = {})
    {
        bool bCame = false;
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                if (auto* pComments = dynamic_cast<CDialogCommentsRepresentation*>(pDialog))
                {
                    if (comments)
                        comments(pComments);
                    else
                        Click(pDialog, IDCANCEL);
                    return;
                }
                auto* pInfo = dynamic_cast<CSTMPreviewDialog*>(pDialog);
                ASSERT_NE(pInfo, nullptr);
                bCame = true;
                hand(pInfo);
            });
        pView->SendMessage(WM_COMMAND, ID_DISPLAY_INFO);
        SetDialogTestHook({});
        PumpPendingMessages();
        EXPECT_TRUE(bCame);
    }
    static CSTMDoc* DocumentOf(CSTMView* pView) { return dynamic_cast<CSTMDoc*>(pView->GetDocument()); }
};
} // namespace

TEST(STMPreviewDialogComments, TheFirstLineShowsCutToSeventeenCharactersAndAnEllipsis)
{
    const struct
    {
        const char* pszComments;
        const char* pszShown;
    } cases[] = {
        {"tip changed\r\nsecond line", "tip changed"},
        // Only a carriage return before the line feed goes.
        {"abc\ndef", "abc"},
        {"\nsecond line", ""},
        {"", ""},
        {"12345678901234567890", "12345678901234567890"},
        {"123456789012345678901", "12345678901234567..."},
        {"Au(111) reconstruction at 5 K.", "Au(111) reconstru..."},
        {"a very long first line of comments\r\nshort", "a very long first..."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSTMPreviewDialog::GetCommentsLine(c.pszComments), c.pszShown) << c.pszComments;
}

TEST(STMPreviewDialogKeys, TheConversionKeysAreShownAsTextUpToTheFirstMissingNumber)
{
    CImageHeader header;
    for (const char* pszKey : {"Conversion Factor 00", "Conversion Factor 01", "Conversion Factor 03"})
        header.SetString("General Info", pszKey, "1.5");
    const auto keys = CSTMPreviewDialog::GetPlainTextKeys(&header);
    const auto has = [&](const char* pszKey)
    {
        return std::find(keys.begin(), keys.end(), std::pair<CString, CString>("General Info", pszKey)) !=
               keys.end();
    };
    for (const char* pszKey :
         {"Conversion Factor 00", "Conversion Offset 00", "Conversion Factor 01", "Conversion Offset 01"})
        EXPECT_TRUE(has(pszKey)) << pszKey;
    for (const char* pszKey : {"Conversion Factor 02", "Conversion Factor 03", "Conversion Offset 03"})
        EXPECT_FALSE(has(pszKey)) << pszKey;
    EXPECT_TRUE(has("Acquisition channel"));
    EXPECT_TRUE(std::find(keys.begin(), keys.end(),
                          std::pair<CString, CString>("Miscellaneous", "Comments")) != keys.end());
}

TEST_F(STMPreviewDialogTest, TheValuesOfTheHeaderShowNormalisedWithTheirUnits)
{
    CSTMView* pView = OpenRamp(64, 32);
    ASSERT_NE(pView, nullptr);
    CImageSTM* pImage = pView->GetImage();
    pImage->SetXAmplitude(CMeasure(1000.0, "nm"));
    pImage->SetYAmplitude(CMeasure(500.0, "nm"));
    pImage->SetAcquisitionChannel("CH2");
    pImage->SetComments("Au(111) reconstruction at 5 K.\r\nSecond line");
    CString title;
    CString shown[6];
    CString okCaption;
    bool bExtractShown = true;
    Info(pView,
         [&](CSTMPreviewDialog* pDialog)
         {
             pDialog->GetWindowText(title);
             shown[0] = ItemText(pDialog, IDC_STM_PREVIEW_DIALOG_REALXAMPL);
             shown[1] = ItemText(pDialog, IDC_PREVIEW_DIALOG_TEXT_REALXAMPL);
             shown[2] = ItemText(pDialog, IDC_STM_PREVIEW_DIALOG_REALYAMPL);
             shown[3] = ItemText(pDialog, IDC_STM_PREVIEW_DIALOG_COLS) + "x" +
                        ItemText(pDialog, IDC_STM_PREVIEW_DIALOG_ROWS);
             shown[4] = ItemText(pDialog, IDC_STM_PREVIEW_DIALOG_IMAGETYPE);
             shown[5] = ItemText(pDialog, IDC_STATIC_COMMENTS);
             okCaption = ItemText(pDialog, IDOK);
             bExtractShown = pDialog->GetDlgItem(IDC_BUTTON_EXTRACT)->IsWindowVisible();
             Click(pDialog, IDCANCEL);
         });
    EXPECT_EQ(title, "Info: ramp");
    EXPECT_EQ(shown[0], "1.0");
    EXPECT_EQ(shown[1], "X Amplitude [\xB5m]:");
    EXPECT_EQ(shown[2], "500.0");
    EXPECT_EQ(shown[3], "64x32");
    EXPECT_EQ(shown[4], "CH2");
    EXPECT_EQ(shown[5], "Au(111) reconstru...");
    // Opened from the view: the name is edited and kept with OK, and there is nothing to extract.
    EXPECT_EQ(okCaption, "OK");
    EXPECT_FALSE(bExtractShown);
}

TEST_F(STMPreviewDialogTest, FullWindowModeTurnsTheScaleSettingsOffAndA3DImageHasNeither)
{
    CSTMView* pView = OpenRamp();
    ASSERT_NE(pView, nullptr);
    bool enabled[3] = {};
    CString captions[2];
    Info(pView,
         [&](CSTMPreviewDialog* pDialog)
         {
             enabled[0] = pDialog->GetDlgItem(ID_BUTTON_IMAGE_SCALE_SETTINGS)->IsWindowEnabled();
             Click(pDialog, IDC_BUTTON_STM_PREVIEW_FULLSCREEN);
             captions[0] = ItemText(pDialog, IDC_BUTTON_STM_PREVIEW_FULLSCREEN);
             enabled[1] = pDialog->GetDlgItem(ID_BUTTON_IMAGE_SCALE_SETTINGS)->IsWindowEnabled();
             Click(pDialog, IDC_BUTTON_STM_PREVIEW_FULLSCREEN);
             captions[1] = ItemText(pDialog, IDC_BUTTON_STM_PREVIEW_FULLSCREEN);
             enabled[2] = pDialog->GetDlgItem(ID_BUTTON_IMAGE_SCALE_SETTINGS)->IsWindowEnabled();
             Click(pDialog, IDCANCEL);
         });
    EXPECT_TRUE(enabled[0]);
    EXPECT_EQ(captions[0], CSTMPreviewDialog::CAPTION_SCALE_MODE);
    EXPECT_FALSE(enabled[1]);
    EXPECT_EQ(captions[1], CSTMPreviewDialog::CAPTION_FULLWINDOW_MODE);
    EXPECT_TRUE(enabled[2]);

    pView->GetImage()->SetViewType(1);
    bool b3DButtons[2] = {true, true};
    int mode = 0;
    Info(pView,
         [&](CSTMPreviewDialog* pDialog)
         {
             b3DButtons[0] = pDialog->GetDlgItem(ID_BUTTON_IMAGE_SCALE_SETTINGS)->IsWindowEnabled();
             b3DButtons[1] = pDialog->GetDlgItem(IDC_BUTTON_STM_PREVIEW_FULLSCREEN)->IsWindowEnabled();
             mode = pDialog->GetPreview().GetPreviewMode();
             Click(pDialog, IDCANCEL);
         });
    pView->GetImage()->SetViewType(0);
    EXPECT_FALSE(b3DButtons[0]);
    EXPECT_FALSE(b3DButtons[1]);
    EXPECT_EQ(mode, CButtonPreview::MODE_3D);
}

TEST_F(STMPreviewDialogTest, EditedCommentsReachTheImageOnlyWithOK)
{
    CSTMView* pView = OpenRamp();
    ASSERT_NE(pView, nullptr);
    pView->GetImage()->SetComments("before");
    DocumentOf(pView)->SetModifiedFlag(FALSE);
    const auto edit = [](const char* pszText)
    {
        return [pszText](CDialogCommentsRepresentation* pComments)
        {
            pComments->SetDlgItemText(IDC_RICHEDIT_COMMENTS, pszText);
            Click(pComments, IDOK);
        };
    };
    CString line;
    Info(
        pView,
        [&](CSTMPreviewDialog* pDialog)
        {
            Click(pDialog, IDC_BUTTON_STM_PREVIEW_COMMENTS);
            line = ItemText(pDialog, IDC_STATIC_COMMENTS);
            Click(pDialog, IDCANCEL);
        },
        edit("cancelled"));
    EXPECT_EQ(line, "cancelled");
    EXPECT_EQ(pView->GetImage()->GetComments(), "before");
    EXPECT_FALSE(DocumentOf(pView)->IsModified());

    Info(
        pView,
        [&](CSTMPreviewDialog* pDialog)
        {
            Click(pDialog, IDC_BUTTON_STM_PREVIEW_COMMENTS);
            Click(pDialog, IDOK);
        },
        edit("kept"));
    EXPECT_EQ(pView->GetImage()->GetComments(), "kept");
    EXPECT_TRUE(DocumentOf(pView)->IsModified());
}

TEST_F(STMPreviewDialogTest, AFilesPreviewShowsTheCommentsReadOnly)
{
    CImageSTM image;
    image.SetSize(8, 8);
    image.ZeroData();
    image.UpdateLimits();
    image.SetComments("from the file");
    bool bReadOnly = false;
    CString text;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            if (dynamic_cast<CDialogCommentsRepresentation*>(pDialog))
            {
                CWnd* pEdit = pDialog->GetDlgItem(IDC_RICHEDIT_COMMENTS);
                bReadOnly = pEdit && (pEdit->GetStyle() & ES_READONLY) != 0;
                text = ItemText(pDialog, IDC_RICHEDIT_COMMENTS);
                Click(pDialog, IDCANCEL);
                return;
            }
            Click(pDialog, IDC_BUTTON_STM_PREVIEW_COMMENTS);
            Click(pDialog, IDCANCEL);
        });
    CSTMPreviewDialog dialog(&image, true, CDialogGraphPreview::MODE_PREVIEW, nullptr, nullptr);
    dialog.DoModal();
    SetDialogTestHook({});
    EXPECT_TRUE(bReadOnly);
    EXPECT_EQ(text, "from the file");
}

TEST_F(STMPreviewDialogTest, TheCopiesGoToTheClipboardWithTheColourBarBesideTheImage)
{
    CSTMView* pView = OpenRamp();
    ASSERT_NE(pView, nullptr);
    LONG widths[2] = {};
    int previewWidth = 0;
    std::vector<CString> boxes;
    SetMessageBoxTestHook(
        [&](const MessageBoxParams_t& params)
        {
            boxes.push_back(params.strText);
            return IDOK;
        });
    // The recording reads back as the picture it draws.
    const auto copiedWidth = []
    {
        LONG width = 0;
        if (!OpenClipboard(nullptr))
            return width;
        if (HANDLE hDib = GetClipboardData(CF_DIB))
        {
            if (const auto* pHeader = static_cast<const BITMAPINFOHEADER*>(GlobalLock(hDib)))
                width = pHeader->biWidth;
            GlobalUnlock(hDib);
        }
        CloseClipboard();
        return width;
    };
    Info(pView,
         [&](CSTMPreviewDialog* pDialog)
         {
             CRect client;
             pDialog->GetPreview().GetClientRect(&client);
             previewWidth = client.Width();
             Click(pDialog, ID_BUTTON_INFO_COPY_CLIPBOARD_WITH_SCALE);
             widths[0] = copiedWidth();
             // In full-window mode the bar stands a twentieth of the width further right.
             Click(pDialog, IDC_BUTTON_STM_PREVIEW_FULLSCREEN);
             Click(pDialog, ID_BUTTON_INFO_COPY_CLIPBOARD_WITH_SCALE);
             widths[1] = copiedWidth();
             Click(pDialog, IDC_BUTTON_TO_CLIPBOARD);
             Click(pDialog, IDCANCEL);
         });
    SetMessageBoxTestHook({});
    EXPECT_GT(widths[0], previewWidth);
    EXPECT_GT(widths[1], static_cast<LONG>(previewWidth * 1.05));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], CSTMPreviewDialog::MESSAGE_PALETTE_COPIED);
}
