#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "controls/NumericEdit.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMSelectDialog.h"
#include "foundation/ImageHeader.h"
#include "platform/ui/ControlMessages.h"
#include "view/DialogDynamicXYMerge.h"
#include "view/ImageDialogsTest.h"

namespace
{
using D = CDialogDynamicXYMerge;

std::unique_ptr<CImageSTM> Constant(double lfValue)
{
    auto pImage = std::make_unique<CImageSTM>();
    pImage->SetSize(4, 4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            pImage->m_mxData[r][c] = lfValue;
    pImage->UpdateLimits();
    pImage->SetZAmplitude(CMeasure(1.0, "V"));
    return pImage;
}

struct PhaseCase_t
{
    double x;
    double y;
    bool bDegrees;
    bool bRange360;
    double lfCentre;
    double lfExpected;
    double lfTolerance;
};

class DynamicXYMergeTest : public ImageDialogsTest
{
protected:
    // A lock-in image of channel, scan size, acquisition minute and processes, of value X = Y = 1.
    CSTMView* OpenChannel(const char* pszChannel, double lfSize, int minute, const char* pszProcesses,
                          const char* pszTitle)
    {
        auto* pImage = new CImageSTM;
        pImage->SetSize(16, 16);
        for (int r = 0; r < 16; ++r)
            for (int c = 0; c < 16; ++c)
                pImage->m_mxData[r][c] = 1.0;
        pImage->UpdateLimits();
        pImage->SetXAmplitude(CMeasure(lfSize, "nm"));
        pImage->SetYAmplitude(CMeasure(lfSize, "nm"));
        pImage->SetZAmplitude(CMeasure(1.0, "V"));
        pImage->SetAcquisitionChannel(pszChannel);
        SYSTEMTIME time{};
        time.wYear = 2024;
        time.wMonth = 3;
        time.wDay = 1;
        time.wHour = 10;
        time.wMinute = static_cast<WORD>(minute);
        pImage->SetAcquisitionTime(CDateTime(time));
        pImage->GetHeader()->SetString("General Info", "Image processes", pszProcesses);
        pImage->SetTitle(pszTitle);
        CDocument* pDoc = m_pApp->OpenGraphInNewDocument(pImage, false);
        return pDoc ? dynamic_cast<CSTMView*>(pDoc->GetFirstView()) : nullptr;
    }
    int DocumentCount() const { return static_cast<int>(m_pApp->m_pDocTemplateSTM->GetDocuments().size()); }
};
} // namespace

TEST(DynamicXYMerge, AmplitudeAndPhaseWrapIntoTheRangeWithTheSinglePrecisionPi)
{
    const auto one = Constant(1.0);
    std::unique_ptr<CImageSTM> pAmplitude(D::ComputeAmplitude(*one, *one, *one));
    ASSERT_NE(pAmplitude, nullptr);
    EXPECT_DOUBLE_EQ(pAmplitude->m_mxData[2][3], std::sqrt(2.0));
    EXPECT_EQ(pAmplitude->GetZUnit(), "V");

    const double pi = 3.14159265358979323846;
    const PhaseCase_t cases[] = {
        // 45° − 180° = −135°, wrapped to about 225°.
        {1, 1, true, true, 180, 225, 1e-5},
        {1, 1, true, true, 0, 45, 1e-5},
        // π is not above the single-precision upper limit: it stays, just under 180°.
        {-1, 0, true, false, 0, pi * 180 / D::PI_SINGLE, 1e-12},
        // Radians about π/2 shift every phase by π/2.
        {1, 1, false, false, pi / 2, pi / 4 - pi / 2, 1e-12},
        {-1, 0, false, false, pi / 2, pi / 2, 1e-12},
    };
    for (const PhaseCase_t& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " about " << c.lfCentre);
        const auto x = Constant(c.x);
        const auto y = Constant(c.y);
        std::unique_ptr<CImageSTM> pPhase(D::ComputePhase(*x, *x, *y, c.bDegrees, c.bRange360, c.lfCentre));
        ASSERT_NE(pPhase, nullptr);
        EXPECT_NEAR(pPhase->m_mxData[1][1], c.lfExpected, c.lfTolerance);
        EXPECT_EQ(pPhase->GetZUnit(), c.bDegrees ? "Deg" : "Rad");
    }
    const auto minusOne = Constant(-1.0);
    const auto zero = Constant(0.0);
    std::unique_ptr<CImageSTM> pEdge(D::ComputePhase(*minusOne, *minusOne, *zero, true, false, 0));
    EXPECT_LT(pEdge->m_mxData[0][0], 180.0);
    EXPECT_GT(pEdge->m_mxData[0][0], 179.9999);
    // Images of other sizes give nothing.
    CImageSTM other;
    other.SetSize(2, 2);
    EXPECT_EQ(D::ComputeAmplitude(*one, other, *one), nullptr);
}

TEST(DynamicXYMerge, OnlyTheLockInChannelsPair)
{
    EXPECT_TRUE(D::ArePartnerChannels("CH13", "ch14"));
    EXPECT_TRUE(D::ArePartnerChannels("CH16", "CH15"));
    EXPECT_FALSE(D::ArePartnerChannels("CH14", "CH15"));
    EXPECT_FALSE(D::ArePartnerChannels("CH13", "CH13"));
}

TEST_F(DynamicXYMergeTest, AY16ImageFindsItsBestX15PartnerAndOKOpensAmplitudeAndPhase)
{
    ASSERT_NE(OpenChannel("CH15", 100, 0, "", "far"), nullptr);
    ASSERT_NE(OpenChannel("CH15", 100, 9, "plane", "processed"), nullptr);
    ASSERT_NE(OpenChannel("CH15", 200, 9, "", "other size"), nullptr);
    ASSERT_NE(OpenChannel("CH13", 100, 9, "", "other pair"), nullptr);
    ASSERT_NE(OpenChannel("CH15", 100, 8, "", "partner"), nullptr);
    CSTMView* pView = OpenChannel("CH16", 100, 10, "", "y");
    ASSERT_NE(pView, nullptr);
    const int documents = DocumentCount();
    CString names[2];
    double centres[2] = {};
    ASSERT_TRUE(
        Command(pView, ID_PROCESS_DYNAMIC_XY_MERGE,
                [&](CDialog* pDialog)
                {
                    ASSERT_NE(dynamic_cast<D*>(pDialog), nullptr) << "a choice came";
                    names[0] = ItemText(pDialog, IDC_MP_ED1);
                    names[1] = ItemText(pDialog, IDC_MP_ED2);
                    for (UINT nSearch : {IDC_MP_BUTTON_X2, IDC_MP_BUTTON_Y2})
                        EXPECT_NE(pDialog->GetDlgItem(nSearch)->SendMessage(BM_GETIMAGE, IMAGE_ICON), 0)
                            << "the search button's bulb";
                    auto* pCentre = dynamic_cast<CNumericEdit*>(pDialog->GetDlgItem(IDC_EDIT_SCAN_PHASE));
                    Click(pDialog, IDC_RADIO_UNIT2);
                    centres[0] = pCentre->GetValue();
                    Click(pDialog, IDC_RADIO_UNIT1);
                    centres[1] = pCentre->GetValue();
                    Click(pDialog, IDC_MP_BUTTON_OK);
                }));
    EXPECT_EQ(names[0], "partner");
    EXPECT_EQ(names[1], "y");
    EXPECT_NEAR(centres[0], 3.14, 0.005);
    EXPECT_EQ(centres[1], 180.0);
    ASSERT_EQ(DocumentCount(), documents + 2);
    const auto& list = m_pApp->m_pDocTemplateSTM->GetDocuments();
    CImageSTM* pPhase = dynamic_cast<CSTMView*>(list.back()->GetFirstView())->GetImage();
    CImageSTM* pAmplitude = dynamic_cast<CSTMView*>((*std::next(list.rbegin()))->GetFirstView())->GetImage();
    EXPECT_NE(pAmplitude->GetTitle().Find("amplitude"), -1) << pAmplitude->GetTitle().GetString();
    EXPECT_NE(pPhase->GetTitle().Find("phase"), -1) << pPhase->GetTitle().GetString();
    EXPECT_DOUBLE_EQ(pAmplitude->m_mxData[3][3], std::sqrt(2.0));
    EXPECT_NEAR(pPhase->m_mxData[3][3], 225.0, 1e-5);
}

TEST_F(DynamicXYMergeTest, TwoEquallyGoodPartnersAreOfferedAndAloneTheDialogCloses)
{
    CSTMView* pAlone = OpenChannel("CH13", 100, 10, "", "alone");
    ASSERT_NE(pAlone, nullptr);
    // Alone, the dialog says so and closes as by Cancel, opening nothing.
    const int documents = DocumentCount();
    Command(pAlone, ID_PROCESS_DYNAMIC_XY_MERGE, [](CDialog* pDialog) { Click(pDialog, IDC_MP_BUTTON_OK); });
    EXPECT_EQ(DocumentCount(), documents);
    ASSERT_FALSE(m_arrBoxes.empty());
    EXPECT_EQ(m_arrBoxes[0], D::MESSAGE_NOT_ENOUGH);

    m_arrBoxes.clear();
    ASSERT_NE(OpenChannel("CH14", 100, 9, "", "before"), nullptr);
    ASSERT_NE(OpenChannel("CH14", 100, 11, "", "after"), nullptr);
    std::vector<CString> dialogs;
    ASSERT_TRUE(Command(pAlone, ID_PROCESS_DYNAMIC_XY_MERGE,
                        [&](CDialog* pDialog)
                        {
                            if (dynamic_cast<CImageSTMSelectDialog*>(pDialog))
                            {
                                dialogs.push_back("choice");
                                Click(pDialog, IDC_T2);
                                return;
                            }
                            dialogs.push_back(ItemText(pDialog, IDC_MP_ED2));
                            Click(pDialog, IDC_MP_BUTTON_CANCEL);
                        }));
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0], "choice");
    EXPECT_FALSE(dialogs[1].IsEmpty());
    EXPECT_TRUE(m_arrBoxes.empty());
}
