#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "common/ClipboardHolder.h"
#include "controls/NumericColorEdit.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "foundation/SystemHelpers.h"
#include "process/DialogFlooding.h"
#include "process/FilterDialogTest.h"
#include "process/FilterTestImages.h"
#include "process/ImageSTMFlooded.h"
#include "resources/Resource.h"

namespace
{
// A flat image of height 1 nm with square pits of depth 1 nm at the given (row, column) corners.
std::unique_ptr<CImageSTM> Pits(int size, std::initializer_list<std::pair<int, int>> corners, int side = 3,
                                const char* pszTitle = "pits", double lfNanometres = 0.0)
{
    const double lfSide = lfNanometres > 0.0 ? lfNanometres : size;
    auto pImage = MakeFilterImage(
        size, size, [](int, int) { return 1.0; }, lfSide, lfSide);
    for (const auto& [row, column] : corners)
        for (int r = row; r < row + side && r < size; ++r)
            for (int c = column; c < column + side && c < size; ++c)
                pImage->m_mxData[r][c] = 0.0;
    pImage->SetZAmplitude(CMeasure(1.0, "nm"));
    pImage->UpdateLimits();
    pImage->SetTitle(pszTitle);
    return pImage;
}

class DialogFloodingWindowTest : public FilterDialogTest
{
protected:
    void SetUp() override
    {
        FilterDialogTest::SetUp();
        CDialogFlooding::GetSettingsMemory().clear();
        CDialogFlooding::DoNotAsk2D() = false;
        CDialogFlooding::Answered2DYes() = false;
    }
    void Open(std::unique_ptr<CImageSTM> pImage)
    {
        Close();
        m_pImage = std::move(pImage);
        m_pDialog = std::make_unique<CDialogFlooding>(nullptr, m_pImage.get());
        ASSERT_TRUE(m_pDialog->Create(IDD_DIALOG_FLOODING));
        PumpPendingMessages();
    }
    void Close()
    {
        if (m_pDialog)
            m_pDialog->DestroyWindow();
        m_pDialog.reset();
    }
    void TearDown() override
    {
        Close();
        CDialogFlooding::GetSettingsMemory().clear();
        FilterDialogTest::TearDown();
    }
    CString Text(int nID)
    {
        CString text;
        m_pDialog->GetDlgItemText(nID, text);
        return text;
    }
    bool Enabled(int nID) { return m_pDialog->GetDlgItem(nID)->IsWindowEnabled() != FALSE; }
    // The point of the flooded preview's client that shows the pixel (row, column).
    POINT PointOf(int row, int column)
    {
        CRect client;
        m_pDialog->GetFloodedPreview().GetClientRect(&client);
        const int side = std::min(client.Width(), client.Height());
        const int n = m_pImage->GetColumns();
        // Columns and rows count from the far corner, as the preview mirrors them.
        return {static_cast<LONG>((n - 1 - column) * side / n), static_cast<LONG>((n - 1 - row) * side / n)};
    }

    std::unique_ptr<CImageSTM> m_pImage;
    std::unique_ptr<CDialogFlooding> m_pDialog;
};
} // namespace

TEST_F(DialogFloodingWindowTest, ApplyCountsTheFeaturesAndEnablesWhatNeedsThem)
{
    Open(Pits(32, {{4, 4}, {20, 20}}));
    EXPECT_EQ(Text(IDC_FLOODING_TEXT_HOLES_NUMBER), "0");
    for (int nID : {ID_FLOODING_LOAD, IDC_BUTTON_CREATE_CENTER_MAP, IDC_BUTTON_AREA_HISTOGRAM})
        EXPECT_FALSE(Enabled(nID)) << nID;
    EXPECT_FALSE(Enabled(IDC_EDIT_FLOODING_MIN_HEIGHT)) << "holes have no lower level";
    m_pDialog->OnApply();
    EXPECT_EQ(Text(IDC_FLOODING_TEXT_HOLES_NUMBER), "2");
    for (int nID : {ID_FLOODING_LOAD, IDC_BUTTON_CREATE_CENTER_MAP, IDC_BUTTON_AREA_HISTOGRAM,
                    IDC_BUTTON_VOLUME_HISTOGRAM, IDC_BUTTON_MAXIMUM_HEIGHT_HISTOGRAM})
        EXPECT_TRUE(Enabled(nID)) << nID;
    EXPECT_EQ(m_pDialog->GetFloodedPreview().GetGraph(), m_pDialog->GetFloodedImage());

    m_pDialog->OnFindHills();
    EXPECT_EQ(Text(IDC_STATIC_NUMBER_OF_HOLES), "Number of Hills");
    EXPECT_EQ(Text(IDC_FLOODING_SHOW_ALL), "Show All Hills");
    EXPECT_EQ(Text(IDC_FLOODING_CHECK_FILL_HOLES_IN_HOLES), "Include holes in hills");
    EXPECT_TRUE(Enabled(IDC_EDIT_FLOODING_MIN_HEIGHT));
    EXPECT_FALSE(Enabled(IDC_EDIT_FLOODING_MAX_HEIGHT));
}

TEST_F(DialogFloodingWindowTest, TheDefaultMinimumSizeIsOneAndFourPixelAreasAt256And512)
{
    struct Case_t
    {
        int size;
        double pixels;
    };
    for (const Case_t& test : {Case_t{256, 1.0}, Case_t{512, 4.0}})
    {
        SCOPED_TRACE(test.size);
        // 100 nm across keep the sizes within the edit's 5 decimals of nm².
        Open(Pits(test.size, {}, 3, test.size == 256 ? "small" : "large", 100.0));
        const double pixel = m_pDialog->m_measPixelArea.GetValue("");
        EXPECT_EQ(m_pDialog->m_measPixelArea.GetUnit(), "nm\xB2");
        EXPECT_NEAR(m_pDialog->GetMinSizeEdit()->GetValue() / pixel, test.pixels, 1e-3);
        EXPECT_EQ(Text(IDC_STATIC_FLOODING_MIN_SIZE),
                  "Min. Size (" + m_pDialog->m_measPixelArea.GetUnit() + "):");
        // A scroll step adds one pixel area.
        m_pDialog->StepScrollBar(IDC_SCROLL_FLOODING_MIN_SIZE, true);
        EXPECT_NEAR(m_pDialog->GetMinSizeEdit()->GetValue() / pixel, test.pixels + 1.0, 1e-3);
    }
}

TEST_F(DialogFloodingWindowTest, ASecondDialogOnTheSameTitleStartsWithTheLastSettings)
{
    Open(Pits(32, {{4, 4}}));
    m_pDialog->CheckDlgButton(IDC_FLOODING_CHECK_IGNORE_BORDERS, 1);
    m_pDialog->GetMaxHeightEdit()->SetValue(0.25);
    m_pDialog->OnFindHills();
    const double lfMinHeight = m_pDialog->m_lfMinHeight;
    Close();
    ASSERT_EQ(CDialogFlooding::GetSettingsMemory().size(), 1u);

    Open(Pits(32, {{10, 10}}));
    EXPECT_EQ(m_pDialog->m_iFloodingType, CImageSTM::FLOOD_HILLS);
    EXPECT_EQ(m_pDialog->m_iPreviousFloodingType, -1);
    EXPECT_EQ(m_pDialog->m_bIgnoreBorders, TRUE);
    EXPECT_TRUE(m_pDialog->IsDlgButtonChecked(IDC_FLOODING_FIND_HILLS));
    EXPECT_DOUBLE_EQ(m_pDialog->m_lfMinHeight, lfMinHeight);

    Open(Pits(32, {{10, 10}}, 3, "other"));
    EXPECT_EQ(m_pDialog->m_iFloodingType, CImageSTM::FLOOD_HOLES);
    EXPECT_EQ(m_pDialog->m_bIgnoreBorders, FALSE);
    EXPECT_DOUBLE_EQ(m_pDialog->m_lfMaxHeight, 0.5);
}

TEST_F(DialogFloodingWindowTest, RestoredHeightsAreHeldToTheNewImage)
{
    FloodingSettingsMemory_t remembered;
    remembered.strImageTitle = "pits";
    remembered.measMinSize = CMeasure(0.0, "nm\xB2");
    remembered.lfMaxHeight = 50.0;
    remembered.lfMinHeight = -3.0;
    remembered.iFloodingType = CImageSTM::FLOOD_SECTIONS;
    CDialogFlooding::GetSettingsMemory().push_back(remembered);
    Open(Pits(32, {{4, 4}}));
    EXPECT_EQ(m_pDialog->m_lfMaxHeight, 1.0);
    EXPECT_EQ(m_pDialog->m_lfMinHeight, 0.0);
}

TEST_F(DialogFloodingWindowTest, SectionsBackToHolesGiveBothEditsTheFullHeight)
{
    Open(Pits(32, {{4, 4}}));
    m_pDialog->GetMinHeightEdit()->SetValue(0.2);
    m_pDialog->m_lfMinHeight = 0.2;
    m_pDialog->OnFindInterval();
    EXPECT_EQ(m_pDialog->GetMaxHeightEdit()->GetMinimum(), 0.2);
    EXPECT_EQ(m_pDialog->GetMinHeightEdit()->GetMaximum(), 0.5);
    // A step of the lower level raises the upper edit's floor with it.
    m_pDialog->StepScrollBar(IDC_SCROLL_FLOODING_MIN_HEIGHT, true);
    EXPECT_NEAR(m_pDialog->GetMaxHeightEdit()->GetMinimum(), 0.3, 1e-12);
    m_pDialog->OnFindHoles();
    for (CNumericColorEdit* pEdit : {m_pDialog->GetMaxHeightEdit(), m_pDialog->GetMinHeightEdit()})
    {
        EXPECT_EQ(pEdit->GetMinimum(), 0.0);
        EXPECT_EQ(pEdit->GetMaximum(), 1.0);
    }
}

TEST_F(DialogFloodingWindowTest, AClickSelectsTheNearestFeatureWithinNineteenRings)
{
    // One 2-pixel pit at (5, 5) in a 64-pixel image.
    Open(Pits(64, {{5, 5}}, 2));
    m_pDialog->OnApply();
    ASSERT_EQ(m_pDialog->m_nFeatures, 1);
    // 19 rings from the pit's nearest pixel: nothing.
    m_pDialog->ClickFloodedAt(PointOf(5 + 1 + 20, 5));
    EXPECT_EQ(m_pDialog->m_nSelectedFeature, -1);
    // In the letterbox margin below a wide image: nothing either.
    CRect client;
    m_pDialog->GetFloodedPreview().GetClientRect(&client);
    m_pDialog->ClickFloodedAt({client.right + 5, client.bottom + 5});
    EXPECT_EQ(m_pDialog->m_nSelectedFeature, -1);
    // Ring 18 reaches it.
    m_pDialog->ClickFloodedAt(PointOf(5 + 1 + 17, 5));
    EXPECT_EQ(m_pDialog->m_nSelectedFeature, 0);
    EXPECT_EQ(m_pDialog->m_nFeatures, 1);
    EXPECT_FALSE(m_pDialog->IsDlgButtonChecked(IDC_FLOODING_SHOW_ALL));
    EXPECT_FALSE(Enabled(IDC_BUTTON_AREA_HISTOGRAM));
    // "Show All" clicked back on returns to every feature.
    m_pDialog->CheckDlgButton(IDC_FLOODING_SHOW_ALL, 1);
    m_pDialog->OnShowAll();
    EXPECT_EQ(m_pDialog->m_nSelectedFeature, -1);
}

TEST_F(DialogFloodingWindowTest, TheClipboardGetsTheFeatureTableOrAMessageWithoutFeatures)
{
    // Nothing calculated yet.
    Open(Pits(32, {{4, 4}}));
    m_pDialog->OnCopyFloodingInfo();
    ASSERT_EQ(m_arrMessages.size(), 1u);
    EXPECT_EQ(m_arrMessages[0], CDialogFlooding::MESSAGE_NO_DATA_TO_COPY);

    Open(Pits(32, {{4, 4}, {20, 20}}));
    m_pDialog->OnApply();
    m_pDialog->OnCopyFloodingInfo();
    CString pasted;
    ASSERT_EQ(PasteTextFromClipboard(pasted), 0);
    EXPECT_EQ(pasted, m_pDialog->GetFeatureTable());
    EXPECT_EQ(pasted.Find("Flodding Information: Holes\r\nIndex\tArea["), 0);
    {
        CHeldOnOtherThread held = HoldTheClipboard();
        m_pDialog->OnCopyFloodingInfo();
    }
    ASSERT_EQ(m_arrMessages.size(), 2u);
    EXPECT_EQ(m_arrMessages[1], CDialogFlooding::MESSAGE_CLIPBOARD_ERROR);
}

TEST_F(DialogFloodingWindowTest, The2DQuestionIsAskedOnceWhenTheUserSaysSo)
{
    auto pImage = Pits(32, {{4, 4}});
    pImage->GetHeader()->SetString("Miscellaneous", "View type", "3D");
    ASSERT_TRUE(pImage->IsView3D());
    m_iAnswer = IDYES;
    Open(std::make_unique<CImageSTM>(pImage.get()));
    PumpPendingMessages();
    ASSERT_EQ(m_arrMessages.size(), 1u);
    EXPECT_NE(m_arrMessages[0].Find("show the view in 2d"), -1);
    EXPECT_EQ(m_pDialog->GetActualPreview().GetPreviewMode(), 0);
    EXPECT_TRUE(CDialogFlooding::Answered2DYes());

    // With "do not ask again" and Yes remembered, a later dialog starts in 2D without a question.
    CDialogFlooding::DoNotAsk2D() = true;
    Open(std::make_unique<CImageSTM>(pImage.get()));
    PumpPendingMessages();
    EXPECT_EQ(m_arrMessages.size(), 1u);
    EXPECT_EQ(m_pDialog->GetActualPreview().GetPreviewMode(), 0);

    // No remembered: 3D stays and the tools that need 2D are off.
    CDialogFlooding::Answered2DYes() = false;
    Open(std::make_unique<CImageSTM>(pImage.get()));
    PumpPendingMessages();
    EXPECT_EQ(m_arrMessages.size(), 1u);
    EXPECT_EQ(m_pDialog->GetActualPreview().GetPreviewMode(), CButtonPreview::MODE_3D);
    EXPECT_FALSE(Enabled(IDC_FLOODING_CHECK_VIEW_CENTERS));
    EXPECT_FALSE(Enabled(IDC_BUTTON_FLOODING_CUT_STM));
}

// Images too small or too flat for two features go through every search and a click without
// fault, and what needs two features stays disabled.
TEST_F(DialogFloodingWindowTest, TinyFlatAndOneColumnImagesFindAtMostOneFeatureWithoutFault)
{
    struct Case_t
    {
        int rows;
        int columns;
        bool bFlat;
    };
    for (const Case_t& test : {Case_t{1, 1, false}, Case_t{2, 2, false}, Case_t{2, 2, true},
                               Case_t{16, 1, false}, Case_t{1, 16, false}, Case_t{8, 8, true}})
    {
        SCOPED_TRACE(testing::Message() << test.rows << " x " << test.columns << (test.bFlat ? " flat" : ""));
        auto pImage = MakeFilterImage(
            test.rows, test.columns, [&](int r, int c) { return test.bFlat ? 1.0 : 0.1 * (r * 7 + c * 3); },
            10.0, 10.0);
        pImage->SetZAmplitude(CMeasure(1.0, "nm"));
        pImage->UpdateLimits();
        pImage->SetTitle("tiny");
        Open(std::move(pImage));
        for (auto search :
             {&CDialogFlooding::OnFindHoles, &CDialogFlooding::OnFindHills, &CDialogFlooding::OnFindInterval})
        {
            (m_pDialog.get()->*search)();
            m_pDialog->OnApply();
            m_pDialog->OnShowAll();
            const POINT corner = PointOf(0, 0);
            m_pDialog->GetFloodedPreview().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON,
                                                       MAKELPARAM(corner.x, corner.y));
            m_pDialog->GetFloodedPreview().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(corner.x, corner.y));
            PumpPendingMessages();
            // A level at the image's top (or bottom) takes the whole image as its one feature.
            EXPECT_LE(std::atoi(Text(IDC_FLOODING_TEXT_HOLES_NUMBER).GetString()), 1);
            EXPECT_FALSE(Enabled(IDC_BUTTON_AREA_HISTOGRAM)) << "under two features";
            EXPECT_FALSE(Enabled(IDC_BUTTON_FRACTAL_ANALYSIS));
        }
    }
}
