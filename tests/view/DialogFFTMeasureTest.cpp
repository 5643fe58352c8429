#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/GraphDocumentsTest.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "foundation/UnitTexts.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/WindowMessages.h"
#include "resources/Resource.h"
#include "shell/ZoltMainFrame.h"
#include "view/Dialog2dFFTFilter.h"
#include "view/DialogFFTMeasure.h"
#include "view/STMView.h"

namespace
{
// Spectra made by the 2D FFT filter of the image window, measured with "Measure FFT".
class DialogFFTMeasureTest : public GraphDocumentsTest
{
protected:
    static void Click(CDialog* pDialog, int nID)
    {
        pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED),
                             reinterpret_cast<LPARAM>(pDialog->GetDlgItem(nID)->m_hWnd));
    }
    CSTMView* NewestView() const
    {
        CDocument* pLast = m_pApp->m_pDocTemplateSTM->GetDocuments().back();
        return pLast ? dynamic_cast<CSTMView*>(pLast->GetFirstView()) : nullptr;
    }
    // sin(2 pi 8 c / 128) over 128 x 128 points and 100 nm, its modulus spectrum in the convention
    // opened in a window of its own: the spectrum's view.
    CSTMView* OpenSpectrum(int iKConvention)
    {
        auto* pImage = new CImageSTM;
        pImage->SetSize(128, 128);
        for (int r = 0; r < 128; ++r)
            for (int c = 0; c < 128; ++c)
                pImage->m_mxData[r][c] = std::sin(2 * 3.14159265358979 * 8 * c / 128.0);
        pImage->UpdateLimits();
        pImage->SetXAmplitude(CMeasure(100, "nm"));
        pImage->SetYAmplitude(CMeasure(100, "nm"));
        pImage->UpdateZAmplitude();
        pImage->SetTitle("sine");
        CDocument* pDoc = m_pApp->OpenGraphInNewDocument(pImage, false);
        auto* pView = pDoc ? dynamic_cast<CSTMView*>(pDoc->GetFirstView()) : nullptr;
        if (!pView)
            return nullptr;
        SetDialogTestHook(
            [iKConvention](CDialog* pDialog)
            {
                auto* pFilter = dynamic_cast<CDialog2dFFTFilter*>(pDialog);
                if (!pFilter)
                    return;
                static_cast<CComboBox*>(pFilter->GetDlgItem(IDC_COMBO_2DFFT_K_CONVENTION))
                    ->SetCurSel(iKConvention);
                pFilter->Recompute();
                Click(pFilter, IDC_BUTTON_CW1);
                Click(pFilter, IDC_BUTTON_EXIT);
            });
        pView->SendMessage(WM_COMMAND, ID_FILTER_2DFFT);
        SetDialogTestHook({});
        PumpPendingMessages();
        CSTMView* pSpectrum = NewestView();
        return pSpectrum != pView ? pSpectrum : nullptr;
    }
    // The mouse of the measuring run over the whole-spectrum cell (X, Y).
    static void MoveToCell(CButton2dfft& picking, int X, int Y)
    {
        int x = 0;
        int y = 0;
        picking.SpectrumToControl(X, Y, &x, &y);
        int atX = 0;
        int atY = 0;
        for (picking.ControlToSpectrum(x, y, &atX, &atY); atX < X;
             picking.ControlToSpectrum(x, y, &atX, &atY))
            ++x;
        for (picking.ControlToSpectrum(x, y, &atX, &atY); atY < Y;
             picking.ControlToSpectrum(x, y, &atX, &atY))
            ++y;
        picking.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    }
    // "Measure FFT" on the spectrum's view, the action run inside the dialog, then OK.
    void Measure(CSTMView* pSpectrum, const std::function<void(CDialogFFTMeasure*)>& action)
    {
        SetDialogTestHook(
            [&action](CDialog* pDialog)
            {
                if (auto* pMeasure = dynamic_cast<CDialogFFTMeasure*>(pDialog))
                {
                    action(pMeasure);
                    Click(pMeasure, IDOK);
                }
            });
        pSpectrum->SendMessage(WM_COMMAND, ID_PROCESS_FFT_MEASUREMENT);
        SetDialogTestHook({});
    }
    CString Pane(int nPane) const { return m_pApp->GetRepresentationFrame()->GetStatusText(nPane); }
};
} // namespace

TEST_F(DialogFFTMeasureTest, ThePeakOfASineReadsItsWaveNumberInEachConventionWhichOkWrites)
{
    const struct
    {
        int iConvention;
        const char* pszK;
    } cases[] = {
        {0, "k = 0.08 1/nm"},
        {1, "k = 0.503 1/nm"},
        {2, "k = 0.251 1/nm"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.iConvention);
        CSTMView* pSpectrum = OpenSpectrum(test.iConvention);
        ASSERT_NE(pSpectrum, nullptr);
        CImageSTM* pImage = pSpectrum->GetImage();
        ASSERT_TRUE(CSTMView::CanMeasureFFT(pImage));
        // The written convention goes: OK puts back the one the dialog read.
        pImage->GetHeader()->RemoveKey(CZoltImage::SECTION_MISCELLANEOUS, CImageSTM::KEY_K_CONVENTION);
        pImage->GetHeader()->SetString(CZoltImage::SECTION_MISCELLANEOUS, CImageSTM::KEY_K_CONVENTION,
                                       CDialogFFTMeasure::K_CONVENTION_TEXTS[test.iConvention]);
        bool bRan = false;
        Measure(pSpectrum,
                [&](CDialogFFTMeasure* pDialog)
                {
                    bRan = true;
                    EXPECT_EQ(pDialog->GetKConvention(), test.iConvention);
                    EXPECT_EQ(pDialog->GetFFTType(), CImageSTM::FFT_2D);
                    pDialog->StartMeasuring();
                    MoveToCell(pDialog->GetPickingControl(), 64 + 8, 64);
                    EXPECT_EQ(Pane(1), test.pszK);
                });
        EXPECT_TRUE(bRan);
        EXPECT_EQ(
            pImage->GetHeader()->GetString(CZoltImage::SECTION_MISCELLANEOUS, CImageSTM::KEY_K_CONVENTION),
            CDialogFFTMeasure::K_CONVENTION_TEXTS[test.iConvention]);
    }
    EXPECT_TRUE(m_arrBoxes.empty());
}

TEST_F(DialogFFTMeasureTest, ALineSpectrumMeasuresAlongXAndAnUnknownTypeAsTwoDimensional)
{
    CSTMView* pSpectrum = OpenSpectrum(0);
    ASSERT_NE(pSpectrum, nullptr);
    CImageSTM* pImage = pSpectrum->GetImage();
    pImage->SetXFrequency(CMeasure(10, "Hz"));
    const struct
    {
        const char* pszType;
        int iType;
        const char* pszK;
        const char* pszFrequency;
    } cases[] = {
        // Eight cells right and six up: 2D takes both, the row spectrum only X.
        {"1D-FFT (rows)", CImageSTM::FFT_ROWS_PADDED, "k = 0.08 1/nm", "f = 160 Hz"},
        {"not a type", CImageSTM::FFT_2D, "k = 0.1 1/nm", ""},
        {"2D-FFT", CImageSTM::FFT_2D, "k = 0.1 1/nm", ""},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.pszType);
        pImage->GetHeader()->SetString(CZoltImage::SECTION_MISCELLANEOUS, CImageSTM::KEY_FFT_TYPE,
                                       test.pszType);
        m_pApp->GetRepresentationFrame()->SetStatusText("", 3, FALSE);
        Measure(pSpectrum,
                [&](CDialogFFTMeasure* pDialog)
                {
                    EXPECT_EQ(pDialog->GetFFTType(), test.iType);
                    pDialog->StartMeasuring();
                    MoveToCell(pDialog->GetPickingControl(), 64 + 8, 64 + 6);
                    EXPECT_EQ(Pane(1), test.pszK);
                    EXPECT_EQ(Pane(3), test.pszFrequency);
                });
    }

    // A spectrum without an extent reads the centre, never an infinite size.
    pImage->SetXAmplitude(CMeasure(0, pImage->GetXAmplitude().GetUnit()));
    pImage->GetHeader()->SetString(CZoltImage::SECTION_MISCELLANEOUS, CImageSTM::KEY_FFT_TYPE, "2D-FFT");
    Measure(pSpectrum,
            [&](CDialogFFTMeasure* pDialog)
            {
                EXPECT_EQ(pDialog->GetSpectrumSizeX(), 0.0);
                pDialog->StartMeasuring();
                MoveToCell(pDialog->GetPickingControl(), 64 + 8, 64);
                EXPECT_EQ(Pane(1), CString("k = 0 1/") + UNIT_TEXT_ANGSTROM);
            });
    EXPECT_TRUE(m_arrBoxes.empty());
}
