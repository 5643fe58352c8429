#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "controls/NumericEdit.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMSelectDialog.h"
#include "resources/Resource.h"
#include "view/DialogMultipleDynamicZoom.h"
#include "view/ImageDialogsTest.h"
#include "view/STMDoc.h"

namespace
{
class DialogMultipleDynamicZoomTest : public ImageDialogsTest
{
protected:
    int DocumentCount() const { return static_cast<int>(m_pApp->m_pDocTemplateSTM->GetDocuments().size()); }
    // Three other ramps of 64 x 64 points, then the view's own, each offset by its number.
    CSTMView* OpenFour()
    {
        CSTMView* pView = nullptr;
        for (int i = 0; i < 4; ++i)
        {
            pView = OpenRamp(64, 64);
            if (!pView)
                return nullptr;
            CImageSTM* pImage = pView->GetImage();
            for (int r = 0; r < 64; ++r)
                for (int c = 0; c < 64; ++c)
                    pImage->m_mxData[r][c] += 1000.0 * i;
            pImage->UpdateLimits();
            CString title;
            title.Format("image %d", i);
            pImage->SetTitle(title);
        }
        return pView;
    }
    // The zoom dialog from the menu command; the image selection chooses every other image.
    void Zoom(CSTMView* pView, const std::function<void(CDialogMultipleDynamicZoom*)>& hand)
    {
        bool bCame = false;
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                if (dynamic_cast<CImageSTMSelectDialog*>(pDialog))
                {
                    for (int nID : {IDC_T2, IDC_T3, IDC_T4})
                        Click(pDialog, nID);
                    Click(pDialog, IDOK);
                    return;
                }
                auto* pZoom = dynamic_cast<CDialogMultipleDynamicZoom*>(pDialog);
                ASSERT_NE(pZoom, nullptr);
                bCame = true;
                hand(pZoom);
            });
        pView->SendMessage(WM_COMMAND, ID_PROCESS_MULTIPLE_DYNAMIC_ZOOM);
        SetDialogTestHook({});
        PumpPendingMessages();
        EXPECT_TRUE(bCame);
    }
    static std::vector<double> Pixels(const CImageSTM* pImage)
    {
        std::vector<double> pixels;
        for (int r = 0; r < pImage->GetRows(); ++r)
            pixels.insert(pixels.end(), pImage->m_mxData[r], pImage->m_mxData[r] + pImage->GetColumns());
        return pixels;
    }
};
} // namespace

TEST_F(DialogMultipleDynamicZoomTest, ApplyWithThreeChosenImagesOpensFourZoomsScaledToTheRegion)
{
    CSTMView* pView = OpenFour();
    ASSERT_NE(pView, nullptr);
    const int documents = DocumentCount();
    CString label;
    double aperture = 0.0;
    int slots = 0;
    int regionWidth = 0;
    int regionHeight = 0;
    std::vector<double> row;
    double offsetOfSlot1 = 0.0;
    Zoom(pView,
         [&](CDialogMultipleDynamicZoom* pDialog)
         {
             label = ItemText(pDialog, IDC_STATIC_APERTURE_X);
             aperture = dynamic_cast<CNumericEdit*>(pDialog->GetDlgItem(IDC_EDIT_APERTURE_X))->GetValue();
             Click(pDialog, IDC_BUTTON_SELECT_ALL);
             slots = pDialog->GetSlotCount();
             regionWidth = pDialog->GetRegionWidth();
             regionHeight = pDialog->GetRegionHeight();
             pDialog->MouseAt(0.5, 0.5);
             const CImageSTM* pZoom = pDialog->GetZoom(0);
             ASSERT_NE(pZoom, nullptr);
             row.assign(pZoom->m_mxData[0], pZoom->m_mxData[0] + pZoom->GetColumns());
             offsetOfSlot1 = pDialog->GetZoom(1)->m_mxData[0][0] - pZoom->m_mxData[0][0];
             Click(pDialog, IDC_BUTTON_APPLY);
             Click(pDialog, IDCANCEL);
         });
    // A 100 nm image starts with a box of a tenth of it.
    EXPECT_EQ(label, "Size X (nm):");
    EXPECT_DOUBLE_EQ(aperture, 10.0);
    EXPECT_EQ(slots, 4);
    ASSERT_GT(regionWidth, 1);
    ASSERT_GT(regionHeight, 1);
    EXPECT_LE(regionWidth, 8);
    // The ramp rises by one a column: the zoom holds consecutive columns of the image.
    ASSERT_EQ(static_cast<int>(row.size()), regionWidth);
    for (size_t v = 1; v < row.size(); ++v)
        EXPECT_DOUBLE_EQ(row[v] - row[v - 1], 1.0) << v;
    // Around the middle of the view's image, the last opened (offset 3000).
    EXPECT_GT(row[0], 3016.0);
    EXPECT_LT(row[0], 3048.0);
    // Each zoom takes the same region of its own image, which differs by a multiple of 1000.
    EXPECT_NE(offsetOfSlot1, 0.0);
    EXPECT_DOUBLE_EQ(std::fmod(std::fabs(offsetOfSlot1), 1000.0), 0.0) << offsetOfSlot1;
    ASSERT_EQ(DocumentCount(), documents + 4);
    int zooms = 0;
    for (CDocument* pDoc : m_pApp->m_pDocTemplateSTM->GetDocuments())
    {
        auto* pStmDoc = dynamic_cast<CSTMDoc*>(pDoc);
        const auto* pImage = pStmDoc ? dynamic_cast<const CImageSTM*>(pStmDoc->GetGraph()) : nullptr;
        if (!pImage || pImage->GetTitle().Find(" :zoom") < 0)
            continue;
        ++zooms;
        EXPECT_EQ(pImage->GetColumns(), regionWidth);
        EXPECT_EQ(pImage->GetRows(), regionHeight);
        EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue("nm"), 100.0 * regionWidth / 64);
        EXPECT_DOUBLE_EQ(pImage->GetYAmplitude().GetValue("nm"), 100.0 * regionHeight / 64);
    }
    EXPECT_EQ(zooms, 4);
}

TEST_F(DialogMultipleDynamicZoomTest, ABoxAcrossTheBorderOrAFrozenImageLeavesTheZoomsAsTheyWere)
{
    CSTMView* pView = OpenFour();
    ASSERT_NE(pView, nullptr);
    bool bBoxAtBorder = true;
    bool bSameAtBorder = false;
    bool bSameFrozen = false;
    bool bMovedAfter = false;
    CString position[2];
    Zoom(pView,
         [&](CDialogMultipleDynamicZoom* pDialog)
         {
             pDialog->MouseAt(0.5, 0.5);
             const std::vector<double> middle = Pixels(pDialog->GetZoom(0));
             position[0] = ItemText(pDialog, IDC_EDIT_MDZ_DATA_SOURCE);
             pDialog->MouseAt(0.0, 0.5);
             bBoxAtBorder = pDialog->GetMainPreview().m_bBoxMode;
             bSameAtBorder = Pixels(pDialog->GetZoom(0)) == middle;
             // The readout follows the pointer all the same.
             position[1] = ItemText(pDialog, IDC_EDIT_MDZ_DATA_SOURCE);
             Click(pDialog, IDC_BUTTON_IMG_SOURCE);
             pDialog->MouseAt(0.3, 0.3);
             bSameFrozen = Pixels(pDialog->GetZoom(0)) == middle;
             Click(pDialog, IDC_BUTTON_IMG_SOURCE);
             pDialog->MouseAt(0.3, 0.3);
             bMovedAfter = Pixels(pDialog->GetZoom(0)) != middle && pDialog->GetMainPreview().m_bBoxMode;
             Click(pDialog, IDCANCEL);
         });
    EXPECT_FALSE(bBoxAtBorder);
    EXPECT_TRUE(bSameAtBorder);
    EXPECT_NE(position[0], position[1]);
    EXPECT_EQ(position[1].Left(3), "0.0");
    EXPECT_TRUE(bSameFrozen);
    EXPECT_TRUE(bMovedAfter);
}

TEST_F(DialogMultipleDynamicZoomTest, TheZoomsTakeTheirSourcesRangeUnlessAskedToRecalculateIt)
{
    CSTMView* pView = OpenFour();
    ASSERT_NE(pView, nullptr);
    double ranges[2][2] = {};
    Zoom(pView,
         [&](CDialogMultipleDynamicZoom* pDialog)
         {
             pDialog->MouseAt(0.5, 0.5);
             ranges[0][0] = pDialog->GetZoom(0)->GetMinimum();
             ranges[0][1] = pDialog->GetZoom(0)->GetMaximum();
             pDialog->CheckDlgButton(IDC_CHECK_MDZ_RECAL_MAX_MIN_IN_ZOOM, BST_CHECKED);
             Click(pDialog, IDC_CHECK_MDZ_RECAL_MAX_MIN_IN_ZOOM);
             pDialog->MouseAt(0.5, 0.5);
             ranges[1][0] = pDialog->GetZoom(0)->GetMinimum();
             ranges[1][1] = pDialog->GetZoom(0)->GetMaximum();
             Click(pDialog, IDCANCEL);
         });
    EXPECT_DOUBLE_EQ(ranges[0][0], 3000.0);
    EXPECT_DOUBLE_EQ(ranges[0][1], 3063.0);
    EXPECT_GT(ranges[1][0], 3000.0);
    EXPECT_LT(ranges[1][1], 3063.0);
    EXPECT_LT(ranges[1][0], ranges[1][1]);
}

TEST_F(DialogMultipleDynamicZoomTest, AClickOnAZoomMakesItsImageTheLargeOneNamesIncluded)
{
    CSTMView* pView = OpenFour();
    ASSERT_NE(pView, nullptr);
    CString names[2][2];
    const CImageSTM* pSwapped[2] = {};
    double firstPixel = 0.0;
    Zoom(pView,
         [&](CDialogMultipleDynamicZoom* pDialog)
         {
             Click(pDialog, IDC_BUTTON_SELECT_ALL);
             names[0][0] = ItemText(pDialog, IDC_EDIT_MDZ_NAME0);
             names[0][1] = ItemText(pDialog, IDC_EDIT_MDZ_NAME2);
             const CImageSTM* pSecond = pDialog->GetSource(2);
             Click(pDialog, IDC_BUTTON_IMG_ZOOM2);
             names[1][0] = ItemText(pDialog, IDC_EDIT_MDZ_NAME0);
             names[1][1] = ItemText(pDialog, IDC_EDIT_MDZ_NAME2);
             pSwapped[0] = pDialog->GetSource(0);
             pSwapped[1] = pSecond;
             firstPixel = pDialog->GetSource(0)->m_mxData[0][0];
             EXPECT_EQ(pDialog->GetMainPreview().GetGraph(), pDialog->GetSource(0));
             Click(pDialog, IDCANCEL);
         });
    EXPECT_EQ(names[0][0], "image 3");
    EXPECT_EQ(names[1][0], names[0][1]);
    EXPECT_EQ(names[1][1], "image 3");
    EXPECT_EQ(pSwapped[0], pSwapped[1]);
    EXPECT_NE(firstPixel, 3000.0);
}

TEST_F(DialogMultipleDynamicZoomTest, ABoxOfOnePixelDisablesTheEndingButtonsButTheCloseBoxStillCancels)
{
    CSTMView* pView = OpenRamp(64, 64);
    ASSERT_NE(pView, nullptr);
    pView->GetImage()->SetXAmplitude(CMeasure(1000.0, "nm"));
    const int documents = DocumentCount();
    CString label;
    double aperture = 0.0;
    bool enabled[3] = {true, true, true};
    bool bStillOpen = true;
    Zoom(pView,
         [&](CDialogMultipleDynamicZoom* pDialog)
         {
             label = ItemText(pDialog, IDC_STATIC_APERTURE_X);
             auto* pEdit = dynamic_cast<CNumericEdit*>(pDialog->GetDlgItem(IDC_EDIT_APERTURE_X));
             aperture = pEdit->GetValue();
             pEdit->SetValue(0.0);
             pDialog->SendMessage(WM_NUMERIC_CHANGED, 0, reinterpret_cast<LPARAM>(pEdit));
             int i = 0;
             for (int nID : {IDOK, IDC_BUTTON_APPLY, IDCANCEL})
                 enabled[i++] = pDialog->GetDlgItem(nID)->IsWindowEnabled();
             pDialog->SendMessage(WM_CLOSE);
             bStillOpen = pDialog->IsWindowVisible();
             if (bStillOpen)
                 Click(pDialog, IDCANCEL);
         });
    // 1000 nm is 1 µm: the box is typed in µm.
    EXPECT_EQ(label, "Size X (\xB5m):");
    EXPECT_DOUBLE_EQ(aperture, 0.1);
    for (bool bEnabled : enabled)
        EXPECT_FALSE(bEnabled);
    EXPECT_FALSE(bStillOpen);
    EXPECT_EQ(DocumentCount(), documents);
}
