#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "app/GraphDocumentsTest.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMSelectDialog.h"
#include "foundation/ImageHeader.h"
#include "foundation/UnitAlgebra.h"
#include "foundation/UnitTexts.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowMessages.h"
#include "resources/Resource.h"
#include "view/Dialog2dFFTFilter.h"
#include "view/DialogFFTReverse.h"
#include "view/STMView.h"
#include "view/SecondCandidateHook.h"

namespace
{
constexpr int SIDE = 100;

double Height(int r, int c)
{
    return 2.0 + std::sin(2 * 3.14159265358979 * 5 * c / SIDE) + 0.01 * r * std::cos(0.3 * c);
}

// The "Real Part" and "Imaginary Part" displays of an image's 2D FFT, turned back with "Reverse FFT".
class DialogFFTReverseTest : public GraphDocumentsTest
{
protected:
    void SetUp() override
    {
        GraphDocumentsTest::SetUp();
        CDialogFFTReverse::ResetStartQuestion();
    }
    static void Click(CDialog* pDialog, int nID)
    {
        pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED),
                             reinterpret_cast<LPARAM>(pDialog->GetDlgItem(nID)->m_hWnd));
    }
    static bool IsEnabled(CDialog* pDialog, int nID)
    {
        return pDialog->GetDlgItem(nID)->IsWindowEnabled() != FALSE;
    }
    CSTMView* NewestView() const
    {
        CDocument* pLast = m_pApp->m_pDocTemplateSTM->GetDocuments().back();
        return pLast ? dynamic_cast<CSTMView*>(pLast->GetFirstView()) : nullptr;
    }
    // An image of 100 x 100 points over 100 nm, heights in nm, in a window.
    CSTMView* OpenSource()
    {
        auto* pImage = new CImageSTM;
        pImage->SetSize(SIDE, SIDE);
        for (int r = 0; r < SIDE; ++r)
            for (int c = 0; c < SIDE; ++c)
                pImage->m_mxData[r][c] = Height(r, c);
        pImage->UpdateLimits();
        pImage->SetXAmplitude(CMeasure(100, "nm"));
        pImage->SetYAmplitude(CMeasure(100, "nm"));
        pImage->SetZAmplitude(CMeasure(1, "nm"));
        pImage->UpdateZAmplitude();
        pImage->SetTitle("source");
        CDocument* pDoc = m_pApp->OpenGraphInNewDocument(pImage, false);
        return pDoc ? dynamic_cast<CSTMView*>(pDoc->GetFirstView()) : nullptr;
    }
    // The real part's and the imaginary part's displays of the source's spectrum, each in a window.
    std::pair<CSTMView*, CSTMView*> OpenParts(CSTMView* pSource)
    {
        std::vector<CSTMView*> parts;
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                auto* pFilter = dynamic_cast<CDialog2dFFTFilter*>(pDialog);
                if (!pFilter)
                    return;
                for (const int iDisplay : {CImageSTM::FFT_VALUE_REAL, CImageSTM::FFT_VALUE_IMAGINARY})
                {
                    static_cast<CComboBox*>(pFilter->GetDlgItem(IDC_COMBO_2DFFT_FILTER_DISPLAY))
                        ->SetCurSel(iDisplay);
                    pFilter->Recompute();
                    Click(pFilter, IDC_BUTTON_CW1);
                    parts.push_back(NewestView());
                }
                Click(pFilter, IDC_BUTTON_EXIT);
            });
        pSource->SendMessage(WM_COMMAND, ID_FILTER_2DFFT);
        SetDialogTestHook({});
        PumpPendingMessages();
        if (parts.size() != 2 || parts[0] == pSource || parts[1] == parts[0])
            return {nullptr, nullptr};
        return {parts[0], parts[1]};
    }
    // "Reverse FFT" on the view: the action inside the dialog once it has started, then the button.
    void Reverse(CSTMView* pView, const std::function<void(CDialogFFTReverse*)>& action, int nEndID = IDOK)
    {
        bool bRan = false;
        SetDialogTestHook(ChooseSecondCandidateThen<CDialogFFTReverse>(
            action, [nEndID](CDialogFFTReverse* pReverse) { Click(pReverse, nEndID); }, &bRan));
        pView->SendMessage(WM_COMMAND, ID_PROCESS_FFT_REVERSE);
        SetDialogTestHook({});
        PumpPendingMessages();
        EXPECT_TRUE(bRan);
    }
};
} // namespace

TEST_F(DialogFFTReverseTest, TheRealAndImaginaryDisplaysOfASpectrumGiveTheImageBackPaddingIncluded)
{
    CSTMView* pSource = OpenSource();
    ASSERT_NE(pSource, nullptr);
    const auto [pReal, pImaginary] = OpenParts(pSource);
    ASSERT_NE(pReal, nullptr);
    ASSERT_NE(pImaginary, nullptr);
    const int n = pReal->GetImage()->GetRows();
    ASSERT_EQ(n, 128) << "the transform pads 100 to a power of two";
    Reverse(pReal,
            [](CDialogFFTReverse* pDialog)
            {
                EXPECT_TRUE(pDialog->IsImaginaryEmpty());
                EXPECT_FALSE(IsEnabled(pDialog, IDC_BUTTON_NO_IM));
                Click(pDialog, IDC_BUTTON_CHOOSE_IM);
                EXPECT_FALSE(pDialog->IsImaginaryEmpty());
                EXPECT_TRUE(IsEnabled(pDialog, IDC_BUTTON_NO_IM));
            });
    CSTMView* pResultView = NewestView();
    ASSERT_NE(pResultView, pImaginary);
    const CImageSTM* pResult = pResultView->GetImage();
    EXPECT_EQ(pResult->GetTitle(), CDialogFFTReverse::TITLE_RESULT);
    ASSERT_EQ(pResult->GetRows(), n);
    ASSERT_EQ(pResult->GetColumns(), n);
    double worst = 0.0;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            worst = std::max(
                worst, std::fabs(pResult->m_mxData[r][c] - (r < SIDE && c < SIDE ? Height(r, c) : 0.0)));
    EXPECT_LT(worst, 1e-9);
    for (const CMeasure& length : {pResult->GetXAmplitude(), pResult->GetYAmplitude()})
    {
        EXPECT_EQ(length.GetUnit(), "nm");
        EXPECT_NEAR(length.GetValue("nm"), 128.0, 1e-9);
    }
    EXPECT_EQ(pResult->GetZUnit(), "nm");
    EXPECT_FALSE(
        pResult->GetHeader()->HasKey(CZoltImage::SECTION_GENERAL_INFO, CImageSTM::KEY_X_STARTING_OFFSET));
}

TEST_F(DialogFFTReverseTest, EmptyingBothPartsGivesZerosAndSwappingTwiceRestoresTheButtons)
{
    CSTMView* pSource = OpenSource();
    ASSERT_NE(pSource, nullptr);
    const auto [pReal, pImaginary] = OpenParts(pSource);
    ASSERT_NE(pImaginary, nullptr);
    const int windows = static_cast<int>(m_pApp->m_pDocTemplateSTM->GetDocuments().size());
    Reverse(
        pReal,
        [](CDialogFFTReverse* pDialog)
        {
            const int buttons[] = {IDC_BUTTON_CHOOSE_RE, IDC_BUTTON_NO_RE, IDC_BUTTON_CHOOSE_IM,
                                   IDC_BUTTON_NO_IM};
            std::vector<bool> before;
            for (const int nID : buttons)
                before.push_back(IsEnabled(pDialog, nID));
            EXPECT_EQ(before, (std::vector<bool>{true, true, true, false}));
            const CImageSTM* pFirstReal = pDialog->GetRealPart();
            Click(pDialog, IDC_BUTTON_SWAP);
            EXPECT_TRUE(pDialog->IsRealEmpty());
            EXPECT_FALSE(pDialog->IsImaginaryEmpty());
            EXPECT_EQ(pDialog->GetImaginaryPart(), pFirstReal);
            EXPECT_FALSE(IsEnabled(pDialog, IDC_BUTTON_NO_RE));
            EXPECT_TRUE(IsEnabled(pDialog, IDC_BUTTON_NO_IM));
            Click(pDialog, IDC_BUTTON_SWAP);
            std::vector<bool> after;
            for (const int nID : buttons)
                after.push_back(IsEnabled(pDialog, nID));
            EXPECT_EQ(after, before);
            EXPECT_EQ(pDialog->GetRealPart(), pFirstReal);
            EXPECT_FALSE(pDialog->IsRealEmpty());
            EXPECT_TRUE(pDialog->IsImaginaryEmpty());

            Click(pDialog, IDC_BUTTON_NO_RE);
            EXPECT_FALSE(IsEnabled(pDialog, IDOK));
            EXPECT_FALSE(IsEnabled(pDialog, IDC_BUTTON_SWAP));
            const CImageSTM* pResult = pDialog->GetResult();
            ASSERT_NE(pResult, nullptr);
            bool bAllZero = true;
            for (int r = 0; r < pResult->GetRows(); ++r)
                for (int c = 0; c < pResult->GetColumns(); ++c)
                    bAllZero = bAllZero && pResult->m_mxData[r][c] == 0.0;
            EXPECT_TRUE(bAllZero);
        },
        IDCANCEL);
    EXPECT_EQ(static_cast<int>(m_pApp->m_pDocTemplateSTM->GetDocuments().size()), windows);
}

TEST_F(DialogFFTReverseTest, AnImageThatIsNoSpectrumAsksOnceTheAnswerIsKeptAndAloneItHasNothingToChoose)
{
    CSTMView* pSource = OpenSource();
    ASSERT_NE(pSource, nullptr);
    int answer = IDNO;
    SetMessageBoxTestHook(
        [&](const MessageBoxParams_t& params)
        {
            m_arrBoxes.push_back(params.strText);
            // "Don't ask again" ticked.
            return answer | MB_CHECKBOXCHECKED;
        });
    const size_t documents = m_pApp->m_pDocTemplateSTM->GetDocuments().size();
    pSource->SendMessage(WM_COMMAND, ID_PROCESS_FFT_REVERSE);
    PumpPendingMessages();
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], CDialogFFTReverse::MESSAGE_NOT_FFT);

    // Not asked again: the No stands, and the dialog closes at once.
    answer = IDYES;
    pSource->SendMessage(WM_COMMAND, ID_PROCESS_FFT_REVERSE);
    PumpPendingMessages();
    EXPECT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_pApp->m_pDocTemplateSTM->GetDocuments().size(), documents);

    // Asked again with Yes: the lone image has nothing to choose from.
    CDialogFFTReverse::ResetStartQuestion();
    m_arrBoxes.clear();
    Reverse(
        pSource,
        [this](CDialogFFTReverse* pDialog)
        {
            for (const int nID :
                 {IDC_BUTTON_CHOOSE_RE, IDC_BUTTON_NO_RE, IDC_BUTTON_CHOOSE_IM, IDC_BUTTON_NO_IM})
                EXPECT_FALSE(IsEnabled(pDialog, nID)) << nID;
            EXPECT_TRUE(IsEnabled(pDialog, IDOK));
            ASSERT_NE(pDialog->GetResult(), nullptr);
            EXPECT_EQ(m_arrBoxes.size(), 1u) << "the question, once";
        },
        IDCANCEL);
}

// Spectra with odd sides, a zero or an undefined amplitude on one axis: the result is finite, the
// same each time it is computed, and an axis without an amplitude keeps its size and offset.
TEST_F(DialogFFTReverseTest, OddSidesAndAZeroOrUndefinedAmplitudeGiveAFiniteResultThatKeepsThatAxis)
{
    const struct
    {
        int iRows;
        int iColumns;
        double lfKx;
        const char* pszWhat;
    } cases[] = {
        {5, 7, 0.5, "odd sides"},
        {8, 8, 0.0, "no X amplitude"},
        {8, 6, std::nan(""), "an undefined X amplitude"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.pszWhat);
        // A spectrum display whose unread row and column (the middle ones of an odd side) hold
        // large values: they must not reach the result.
        const auto makeSpectrum = [&test](double lfUnread)
        {
            auto pSpectrum = std::make_unique<CImageSTM>();
            pSpectrum->SetSize(test.iRows, test.iColumns);
            for (int r = 0; r < test.iRows; ++r)
                for (int c = 0; c < test.iColumns; ++c)
                {
                    const bool bUnread = (test.iRows % 2 != 0 && r == test.iRows / 2) ||
                                         (test.iColumns % 2 != 0 && c == test.iColumns / 2);
                    pSpectrum->m_mxData[r][c] = bUnread ? lfUnread : 1.0 + 0.1 * r + 0.01 * c;
                }
            pSpectrum->UpdateLimits();
            pSpectrum->SetXAmplitude(CMeasure(test.lfKx, InvertUnit("nm")));
            pSpectrum->SetYAmplitude(CMeasure(0.5, InvertUnit("nm")));
            pSpectrum->GetHeader()->SetNumber(CZoltImage::SECTION_GENERAL_INFO,
                                              CImageSTM::KEY_X_STARTING_OFFSET, 7);
            pSpectrum->GetHeader()->SetString(CZoltImage::SECTION_MISCELLANEOUS, CImageSTM::KEY_FFT_TYPE,
                                              "2D-FFT");
            return pSpectrum;
        };
        const auto values = [](const CImageSTM* pImage)
        {
            std::vector<double> all;
            for (int r = 0; pImage && r < pImage->GetRows(); ++r)
                for (int c = 0; c < pImage->GetColumns(); ++c)
                    all.push_back(pImage->m_mxData[r][c]);
            return all;
        };
        const auto pSpectrum = makeSpectrum(1e6);
        CDialogFFTReverse dialog(pSpectrum.get(), nullptr);
        dialog.ComputeReverse();
        const CImageSTM* pResult = dialog.GetResult();
        ASSERT_NE(pResult, nullptr);
        ASSERT_EQ(pResult->GetRows(), test.iRows);
        ASSERT_EQ(pResult->GetColumns(), test.iColumns);
        const std::vector<double> first = values(pResult);
        EXPECT_TRUE(std::all_of(first.begin(), first.end(), [](double v) { return std::isfinite(v); }));
        // The transform's working values are kept between computations: a second one reads
        // nothing the first left behind.
        dialog.ComputeReverse();
        EXPECT_EQ(values(dialog.GetResult()), first);
        const auto pOther = makeSpectrum(-3.0);
        CDialogFFTReverse other(pOther.get(), nullptr);
        other.ComputeReverse();
        EXPECT_EQ(values(other.GetResult()), first) << "the unread values reached the result";

        const bool bKeepsX = !(test.lfKx != 0.0 && std::isfinite(test.lfKx));
        const double lfX = dialog.GetResult()->GetXAmplitude().GetValue(
            dialog.GetResult()->GetXAmplitude().GetUnit().GetString());
        EXPECT_TRUE(std::isfinite(lfX) || std::isnan(test.lfKx));
        EXPECT_EQ(dialog.GetResult()->GetHeader()->HasKey(CZoltImage::SECTION_GENERAL_INFO,
                                                          CImageSTM::KEY_X_STARTING_OFFSET),
                  bKeepsX);
        if (!bKeepsX)
        {
            EXPECT_NEAR(lfX, test.iColumns / test.lfKx, 1e-9);
        }
    }
}

TEST(DialogFFTReverseUnitTest, TheLateralFactorsOfTheTransformAreTakenOutOfTheSpectrumsUnit)
{
    const struct
    {
        CString spectrum;
        const char* pszX;
        const char* pszY;
        const char* pszType;
        const char* pszExpected;
    } cases[] = {
        {MultiplyUnits("nm", "nm", "nm"), "nm", "nm", "2D-FFT", "nm"},
        {MultiplyUnits("V", "nm", UNIT_TEXT_ANGSTROM), "nm", UNIT_TEXT_ANGSTROM, "2D-FFT", "V"},
        {MultiplyUnits("V", "nm"), "nm", UNIT_TEXT_ANGSTROM, "1D-FFT (rows)", "V"},
        {MultiplyUnits("V", "nm"), "nm", "nm", "1D-No Pad FT (rows)", "V"},
        {MultiplyUnits("A", UNIT_TEXT_ANGSTROM), "nm", UNIT_TEXT_ANGSTROM, "1D-FFT (columns)", "A"},
        {MultiplyUnits("V", "nm", "nm"), "nm", "nm", "an unknown type", "V"},
        {"a.u.", "nm", "nm", "2D-FFT", "a.u."},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.spectrum + " " + test.pszType);
        EXPECT_EQ(CDialogFFTReverse::ReverseZUnit(test.spectrum, test.pszX, test.pszY, test.pszType),
                  CString(test.pszExpected));
    }
}
