#include "view/DialogFFTReverse.h"

#include <cmath>
#include <new>
#include <vector>

#include "data/GraphDocumentOpener.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMSelectDialog.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Rounding.h"
#include "foundation/UnitAlgebra.h"
#include "foundation/UnitTexts.h"
#include "foundation/Units.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/Button.h"
#include "platform/ui/MessageBox.h"
#include "process/SimilarImagesSource.h"
#include "resources/Resource.h"
#include "view/DialogFFTMeasure.h"

namespace
{
// The k factors of the spectra, as the transform writes them.
constexpr double PI_SINGLE = 3.1415927410125732;
constexpr double TWO_PI_SINGLE = 6.2831854820251465;
constexpr int SORT_BY_DATE_BUT_FIRST = 2;

// The answers of the start-up question, for the whole run of the program.
bool s_bDontAskAgain = false;
bool s_bContinueAnyway = false;

void SetAllValues(CImageSTM* pImage, double lfValue)
{
    for (int r = 0; r < pImage->GetRows(); ++r)
        for (int c = 0; c < pImage->GetColumns(); ++c)
            pImage->m_mxData[r][c] = lfValue;
    pImage->UpdateLimits();
}

// A spectrum display of R x M values back in transform order (the zero frequency first); the
// row or column an odd length leaves out stays 0.
void ToTransformOrder(const CImageSTM& part, CMx<double>& out)
{
    const int R = part.GetRows();
    const int M = part.GetColumns();
    // The quadrants fill every value of even sizes; only what an odd size leaves out is cleared.
    if (R % 2 != 0)
        for (int c = 0; c < M; ++c)
            out[R - 1][c] = 0.0;
    if (M % 2 != 0)
        for (int r = 0; r < R; ++r)
            out[r][M - 1] = 0.0;
    for (int i = 0; i < R / 2; ++i)
        for (int j = 0; j < M / 2; ++j)
        {
            out[i][j] = part.m_mxData[R / 2 - 1 - i][M / 2 - 1 - j];
            out[i][M / 2 + j] = part.m_mxData[R / 2 - 1 - i][M - 1 - j];
            out[R / 2 + i][M / 2 + j] = part.m_mxData[R - 1 - i][M - 1 - j];
            out[R / 2 + i][j] = part.m_mxData[R - 1 - i][M / 2 - 1 - j];
        }
}

bool IsRowType(int iType)
{
    return iType == CImageSTM::FFT_ROWS_PADDED || iType == CImageSTM::FFT_ROWS;
}

bool IsColumnType(int iType)
{
    return iType == CImageSTM::FFT_COLUMNS_PADDED || iType == CImageSTM::FFT_COLUMNS;
}

// The type of a header text; an unknown text is the 2D transform.
int TypeOfText(const CString& text)
{
    return CDialogFFTMeasure::FFTTypeOfText(text);
}

// The real-space length of n samples over a spectrum amplitude; 0 for a zero amplitude.
double RealLength(int n, double lfK, double lfAmplitude)
{
    return lfAmplitude == 0.0 || !std::isfinite(lfAmplitude) ? 0.0 : n * lfK / lfAmplitude;
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogFFTReverse, CDialogResizing)
ON_MESSAGE(WM_DEFERRED_START, &CDialogFFTReverse::OnDeferredStart)
ON_COMMAND(IDC_BUTTON_CHOOSE_RE, &CDialogFFTReverse::OnChooseReal)
ON_COMMAND(IDC_BUTTON_CHOOSE_IM, &CDialogFFTReverse::OnChooseImaginary)
ON_COMMAND(IDC_BUTTON_NO_RE, &CDialogFFTReverse::OnEmptyReal)
ON_COMMAND(IDC_BUTTON_NO_IM, &CDialogFFTReverse::OnEmptyImaginary)
ON_COMMAND(IDC_BUTTON_SWAP, &CDialogFFTReverse::OnSwap)
END_MESSAGE_MAP()

CDialogFFTReverse::CDialogFFTReverse(const CImageSTM* pViewImage, CWnd* pParentWnd)
    : CDialogResizing(IDD_DIALOG_FFT_REVERSE, pParentWnd), m_pViewImage(pViewImage)
{
    const std::vector<UnitItem_t> arrItems = {
        {"Button", "Real Part", BS_GROUPBOX, 5, 5, 130, 160, IDC_STATIC},
        {"Button", "", BS_OWNERDRAW, 10, 16, 120, 120, IDC_BUTTON_FFT_REAL},
        {"Button", "Choose Image", WS_TABSTOP, 10, 142, 60, 14, IDC_BUTTON_CHOOSE_RE},
        {"Button", "Empty", WS_TABSTOP, 72, 142, 58, 14, IDC_BUTTON_NO_RE},
        {"Button", "Imaginary Part", BS_GROUPBOX, 140, 5, 130, 160, IDC_STATIC},
        {"Button", "", BS_OWNERDRAW, 145, 16, 120, 120, IDC_BUTTON_FFT_IMAGINE},
        {"Button", "Choose Image", WS_TABSTOP, 145, 142, 60, 14, IDC_BUTTON_CHOOSE_IM},
        {"Button", "Empty", WS_TABSTOP, 207, 142, 58, 14, IDC_BUTTON_NO_IM},
        {"Button", "Reverse Image", BS_GROUPBOX, 275, 5, 130, 160, IDC_STATIC},
        {"Button", "", BS_OWNERDRAW, 280, 16, 120, 120, IDC_BUTTON_FFT_REVERSE},
        {"Button", "Swap Images", WS_TABSTOP, 5, 172, 70, 14, IDC_BUTTON_SWAP},
        {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 280, 172, 60, 14, IDOK},
        {"Button", "Cancel", WS_TABSTOP, 345, 172, 60, 14, IDCANCEL},
    };
    SetTemplateInDialogUnits(410, 192, arrItems);
    if (!pViewImage)
        return;
    m_pBase.reset(new (std::nothrow) CImageSTM(pViewImage));
    m_pReal.reset(new (std::nothrow) CImageSTM(pViewImage));
    m_pImaginary.reset(new (std::nothrow) CImageSTM(pViewImage));
    m_pResult.reset(new (std::nothrow) CImageSTM(pViewImage));
    if (!m_pBase || !m_pReal || !m_pImaginary || !m_pResult ||
        m_pImaginary->GetRows() != pViewImage->GetRows())
    {
        LogMessage("[CDialogFFTReverse::CDialogFFTReverse] No memory for the copies of the image");
        m_pBase.reset();
        m_pReal.reset();
        m_pImaginary.reset();
        m_pResult.reset();
        return;
    }
    SetAllValues(m_pImaginary.get(), 0.0);
}

CDialogFFTReverse::~CDialogFFTReverse() = default;

void CDialogFFTReverse::ResetStartQuestion()
{
    s_bDontAskAgain = false;
    s_bContinueAnyway = false;
}

BOOL CDialogFFTReverse::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText("FFT Reverse");
    const struct
    {
        CButtonPreviewWithTools* pPreview;
        int nID;
        CImageSTM* pImage;
    } previews[] = {
        {&m_previewReal, IDC_BUTTON_FFT_REAL, m_pReal.get()},
        {&m_previewImaginary, IDC_BUTTON_FFT_IMAGINE, m_pImaginary.get()},
        {&m_previewResult, IDC_BUTTON_FFT_REVERSE, nullptr},
    };
    for (const auto& preview : previews)
    {
        preview.pPreview->SubclassDlgItem(preview.nID, this);
        preview.pPreview->InitPreview();
        SIZE removed = {};
        preview.pPreview->MakeSquare(&removed);
        if (preview.pImage)
            preview.pPreview->SetGraph(preview.pImage);
    }
    if (CWnd* pEmpty = GetDlgItem(IDC_BUTTON_NO_IM))
        pEmpty->EnableWindow(FALSE);
    std::unique_ptr<CArray<CGraph*>> pCandidates(
        GetSimilarOpenImages(m_pViewImage, SORT_BY_DATE_BUT_FIRST, true));
    if (!pCandidates || pCandidates->GetSize() < 2)
        EnableChoosing(false);
    UpdateButtons();
    PostMessage(WM_DEFERRED_START, 0, 0);
    return TRUE;
}

LRESULT CDialogFFTReverse::OnDeferredStart(WPARAM, LPARAM)
{
    if (!m_pBase)
    {
        EndDialog(IDCANCEL);
        return 0;
    }
    const bool bPasses = m_pBase->IsFFTImage() && m_pBase->GetColumns() == m_pBase->GetRows() &&
                         IsPowerOfTwo(m_pBase->GetColumns());
    if (!bPasses && !s_bDontAskAgain)
        s_bContinueAnyway = ShowMessageBoxParent(MESSAGE_NOT_FFT, MB_YESNO | MB_ICONWARNING, &s_bDontAskAgain,
                                                 0, nullptr) == IDYES;
    if (bPasses || s_bContinueAnyway)
        ComputeReverse();
    else
        EndDialog(IDCANCEL);
    return 0;
}

CString CDialogFFTReverse::ReverseZUnit(const CString& spectrumUnit, const CString& xUnit,
                                        const CString& yUnit, const CString& fftType)
{
    if (spectrumUnit == UNIT_TEXT_ARBITRARY || spectrumUnit.IsEmpty())
        return spectrumUnit;
    const int iType = TypeOfText(fftType);
    CString unit = spectrumUnit;
    // Each lateral factor the transform multiplied in is divided out; equal bases merge, so
    // "nm³" over "nm" over "nm" is "nm" again.
    if (!IsColumnType(iType) && IsLengthUnit(xUnit))
        unit = DivideUnits(unit, xUnit);
    if (!IsRowType(iType) && IsLengthUnit(yUnit))
        unit = DivideUnits(unit, yUnit);
    return unit;
}

void CDialogFFTReverse::ComputeReverse()
{
    if (!m_pReal || !m_pImaginary || !m_pBase)
        return;
    const int R = m_pReal->GetRows();
    const int M = m_pReal->GetColumns();
    if (m_pImaginary->GetRows() != R || m_pImaginary->GetColumns() != M || R == 0 || M == 0)
    {
        LogMessage("[CDialogFFTReverse::ComputeReverse] Parts of %d x %d and %d x %d values", M, R,
                   m_pImaginary->GetColumns(), m_pImaginary->GetRows());
        return;
    }
    CMx<double>& re = m_mxTransformReal;
    CMx<double>& im = m_mxTransformImaginary;
    if (!re.SetSize(M, R) || !im.SetSize(M, R))
    {
        LogMessage("[CDialogFFTReverse::ComputeReverse] No memory for %d x %d values", M, R);
        return;
    }
    ToTransformOrder(*m_pReal, re);
    ToTransformOrder(*m_pImaginary, im);
    // The base image's copy without its values, which the transform gives.
    std::unique_ptr<CImageSTM> pResult(new (std::nothrow) CImageSTM(*m_pBase, R, M));
    if (pResult)
        pResult->SetSaveAsFloat(false);
    if (!pResult || pResult->GetRows() != R || pResult->GetColumns() != M ||
        !CImageSTM::InverseFFT(re, im, true))
    {
        LogMessage("[CDialogFFTReverse::ComputeReverse] The inverse transform of %d x %d values failed", M,
                   R);
        return;
    }

    CImageHeader* pHeader = pResult->GetHeader();
    const CString convention =
        pHeader->GetString(CZoltImage::SECTION_MISCELLANEOUS, CImageSTM::KEY_K_CONVENTION);
    const CString typeText = pHeader->GetString(CZoltImage::SECTION_MISCELLANEOUS, CImageSTM::KEY_FFT_TYPE);
    const int iType = TypeOfText(typeText);
    double c = 1.0;
    if (convention == CDialogFFTMeasure::K_CONVENTION_TEXTS[CImageSTM::K_PI_OVER_WAVELENGTH])
        c = PI_SINGLE;
    else if (convention == CDialogFFTMeasure::K_CONVENTION_TEXTS[CImageSTM::K_TWO_PI_OVER_WAVELENGTH])
        c = TWO_PI_SINGLE;
    const CMeasure kx = m_pBase->GetXAmplitude();
    const CMeasure ky = m_pBase->GetYAmplitude();
    CMeasure x = kx;
    CMeasure y = ky;
    const bool bChangeX = !IsColumnType(iType);
    const bool bChangeY = !IsRowType(iType);
    // A zero spectrum amplitude keeps the base image's size and offset on that axis.
    const double kxValue = kx.GetValue(kx.GetUnit().GetString());
    const double kyValue = ky.GetValue(ky.GetUnit().GetString());
    if (bChangeX && kxValue != 0.0 && std::isfinite(kxValue))
    {
        x = CMeasure(RealLength(M, c, kxValue), InvertUnit(kx.GetUnit()));
        pHeader->RemoveKey(CZoltImage::SECTION_GENERAL_INFO, CImageSTM::KEY_X_STARTING_OFFSET);
    }
    if (bChangeY && kyValue != 0.0 && std::isfinite(kyValue))
    {
        y = CMeasure(RealLength(R, c, kyValue), InvertUnit(ky.GetUnit()));
        pHeader->RemoveKey(CZoltImage::SECTION_GENERAL_INFO, CImageSTM::KEY_Y_STARTING_OFFSET);
    }
    pResult->SetXAmplitude(x);
    pResult->SetYAmplitude(y);

    // The display's normalisation factor, or the one its transform would have written.
    double q =
        pHeader->HasKey(CZoltImage::SECTION_MISCELLANEOUS, CImageSTM::KEY_FFT_Z_NORMALIZATION_FACTOR)
            ? pHeader->GetNumber(CZoltImage::SECTION_MISCELLANEOUS, CImageSTM::KEY_FFT_Z_NORMALIZATION_FACTOR)
            : 0.0;
    if (!(q > 0.0) || !std::isfinite(q))
    {
        const double xLength = x.GetValue(x.GetUnit().GetString());
        double yLength = y.GetValue(y.GetUnit().GetString());
        // Both lengths in the X unit when they differ.
        const double toX = ConvertUnitFactor(y.GetUnit().GetString(), x.GetUnit().GetString());
        if (toX > 0.0)
            yLength *= toX;
        const bool bTwoDimensional = !IsRowType(iType) && !IsColumnType(iType);
        if (IsRowType(iType))
            q = xLength / M;
        else if (IsColumnType(iType))
            q = yLength / R;
        else
            q = xLength * yLength / (static_cast<double>(M) * R);
        if (c != 1.0)
            q = bTwoDimensional ? q / c : q / std::sqrt(c);
        LogMessage("[CDialogFFTReverse::ComputeReverse] No normalisation factor in the header; %g is used",
                   q);
    }
    const CString zUnit = ReverseZUnit(pResult->GetZUnit(), x.GetUnit(), y.GetUnit(), typeText);
    pResult->SetZAmplitude(CMeasure(0.0, zUnit));
    const bool bScaled = q > 0.0 && std::isfinite(q);
    if (!bScaled)
        LogMessage(
            "[CDialogFFTReverse::ComputeReverse] A normalisation factor of %g; the values stay unscaled", q);
    // The real part of the inverse, scaled, in one pass.
    const double lfScale = bScaled ? 1.0 / q : 1.0;
    for (int r = 0; r < R; ++r)
    {
        const double* pFrom = re[r];
        double* pTo = pResult->m_mxData[r];
        for (int col = 0; col < M; ++col)
            pTo[col] = pFrom[col] * lfScale;
    }
    pResult->UpdateZAmplitude();
    m_pResult = std::move(pResult);
    if (m_previewResult.GetSafeHwnd())
    {
        m_previewResult.SetGraph(m_pResult.get());
        m_previewResult.Refresh(FALSE, TRUE);
    }
}

bool CDialogFFTReverse::ChooseImage(std::unique_ptr<CImageSTM>& pSlot, const char* pszPartName)
{
    std::unique_ptr<CArray<CGraph*>> pCandidates(
        GetSimilarOpenImages(m_pViewImage, SORT_BY_DATE_BUT_FIRST, true));
    if (!pCandidates || pCandidates->GetSize() < 2)
    {
        CString text;
        text.Format(MESSAGE_NO_IMAGES, pszPartName);
        ShowMessageBox(text, MB_ICONERROR);
        EnableChoosing(false);
        return false;
    }
    CImageSTMSelectDialog dialog(*pCandidates, this, FALSE, FALSE);
    if (dialog.DoModal() != IDOK)
        return false;
    const auto* pChosen = dynamic_cast<const CImageSTM*>(dialog.GetFirstSelectedImage());
    if (!pChosen)
        return false;
    std::unique_ptr<CImageSTM> pCopy(new (std::nothrow) CImageSTM(pChosen));
    if (!pCopy || pCopy->GetRows() != pChosen->GetRows())
    {
        LogMessage("[CDialogFFTReverse::ChooseImage] No memory for a copy of the chosen image");
        return false;
    }
    pSlot = std::move(pCopy);
    return true;
}

void CDialogFFTReverse::OnChooseReal()
{
    if (!ChooseImage(m_pReal, "Real Part"))
        return;
    m_bRealEmpty = false;
    m_previewReal.SetGraph(m_pReal.get());
    m_previewReal.Refresh(FALSE, TRUE);
    if (CWnd* pEmpty = GetDlgItem(IDC_BUTTON_NO_RE))
        pEmpty->EnableWindow(TRUE);
    UpdateButtons();
    ComputeReverse();
}

void CDialogFFTReverse::OnChooseImaginary()
{
    if (!ChooseImage(m_pImaginary, "Imaginary Part"))
        return;
    m_bImaginaryEmpty = false;
    m_previewImaginary.SetGraph(m_pImaginary.get());
    m_previewImaginary.Refresh(FALSE, TRUE);
    if (CWnd* pEmpty = GetDlgItem(IDC_BUTTON_NO_IM))
        pEmpty->EnableWindow(TRUE);
    UpdateButtons();
    ComputeReverse();
}

void CDialogFFTReverse::EmptyPart(std::unique_ptr<CImageSTM>& pSlot, CButtonPreviewWithTools& preview,
                                  bool& bEmpty, int nEmptyButton)
{
    if (!pSlot)
        return;
    SetAllValues(pSlot.get(), 0.0);
    bEmpty = true;
    preview.Refresh(FALSE, TRUE);
    if (CWnd* pEmpty = GetDlgItem(nEmptyButton))
        pEmpty->EnableWindow(FALSE);
    UpdateButtons();
    ComputeReverse();
}

void CDialogFFTReverse::OnEmptyReal()
{
    EmptyPart(m_pReal, m_previewReal, m_bRealEmpty, IDC_BUTTON_NO_RE);
}

void CDialogFFTReverse::OnEmptyImaginary()
{
    EmptyPart(m_pImaginary, m_previewImaginary, m_bImaginaryEmpty, IDC_BUTTON_NO_IM);
}

void CDialogFFTReverse::OnSwap()
{
    std::swap(m_bRealEmpty, m_bImaginaryEmpty);
    for (const auto& pair : {std::pair{IDC_BUTTON_NO_RE, IDC_BUTTON_NO_IM},
                             std::pair{IDC_BUTTON_CHOOSE_RE, IDC_BUTTON_CHOOSE_IM}})
    {
        CWnd* pFirst = GetDlgItem(pair.first);
        CWnd* pSecond = GetDlgItem(pair.second);
        if (!pFirst || !pSecond)
            continue;
        const BOOL bFirst = pFirst->IsWindowEnabled();
        pFirst->EnableWindow(pSecond->IsWindowEnabled());
        pSecond->EnableWindow(bFirst);
    }
    std::swap(m_pReal, m_pImaginary);
    m_previewReal.SetGraph(m_pReal.get());
    m_previewImaginary.SetGraph(m_pImaginary.get());
    m_previewReal.Refresh(FALSE, TRUE);
    m_previewImaginary.Refresh(FALSE, TRUE);
    UpdateButtons();
    ComputeReverse();
}

void CDialogFFTReverse::EnableChoosing(bool bEnable)
{
    for (const int nID : {IDC_BUTTON_CHOOSE_RE, IDC_BUTTON_CHOOSE_IM, IDC_BUTTON_NO_RE, IDC_BUTTON_NO_IM})
        if (CWnd* pButton = GetDlgItem(nID))
            pButton->EnableWindow(bEnable ? TRUE : FALSE);
}

void CDialogFFTReverse::UpdateButtons()
{
    const BOOL bEnable = m_bRealEmpty && m_bImaginaryEmpty ? FALSE : TRUE;
    for (const int nID : {IDOK, IDC_BUTTON_SWAP})
        if (CWnd* pButton = GetDlgItem(nID))
            pButton->EnableWindow(bEnable);
}

void CDialogFFTReverse::OnOK()
{
    if ((m_bRealEmpty && m_bImaginaryEmpty) || !m_pResult)
        return;
    auto* pCopy = new (std::nothrow) CImageSTM(m_pResult.get());
    if (pCopy)
    {
        pCopy->SetTitle(TITLE_RESULT);
        bool bReturnView = true;
        if (!OpenGraphInNewStmDocument(pCopy, "", bReturnView, ""))
            delete pCopy;
    }
    EndDialog(IDOK);
}
