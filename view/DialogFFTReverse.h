#pragma once

#include <memory>

#include "controls/DialogResizing.h"
#include "data/ButtonPreviewWithTools.h"
#include "foundation/Mx.h"

class CImageSTM;

// "FFT Reverse": a real-space image rebuilt from a spectrum given as its real part and its
// imaginary part, two images in the layout of the image window's 2D FFT displays. The view's
// image starts as the real part and zeros as the imaginary part; either part can be another open
// image of the same size, emptied, or the two swapped, each change computing the result again.
// OK opens the result as "FFT Reversed".
class CDialogFFTReverse : public CDialogResizing
{
public:
    static constexpr const char* TITLE_RESULT = "FFT Reversed";
    static constexpr const char* MESSAGE_NOT_FFT =
        "\nWarning, the image to process it's not FFT or it's not square"
        "\nor isn't power of two. Would you like to continue?";
    static constexpr const char* MESSAGE_NO_IMAGES = "There isn't any images to fill the %s";

    // The view's image, whose like open images are the candidates of both parts.
    CDialogFFTReverse(const CImageSTM* pViewImage, CWnd* pParentWnd);
    ~CDialogFFTReverse() override;

    const char* GetRuntimeClassName() const override { return "CDialogFFTReverse"; }

    // The spectrum of the two parts back in transform order, transformed back and scaled into the
    // real-space lengths and Z unit. Parts of unequal size are refused (log line, result unchanged).
    void ComputeReverse();
    const CImageSTM* GetRealPart() const { return m_pReal.get(); }
    const CImageSTM* GetImaginaryPart() const { return m_pImaginary.get(); }
    const CImageSTM* GetResult() const { return m_pResult.get(); }
    bool IsRealEmpty() const { return m_bRealEmpty; }
    bool IsImaginaryEmpty() const { return m_bImaginaryEmpty; }

    // The spectrum's Z unit without the lateral factors the transform of the type added.
    static CString ReverseZUnit(const CString& spectrumUnit, const CString& xUnit, const CString& yUnit,
                                const CString& fftType);
    // The process-wide answers of the start-up question.
    static void ResetStartQuestion();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    LRESULT OnDeferredStart(WPARAM wParam, LPARAM lParam);
    void OnChooseReal();
    void OnChooseImaginary();
    void OnEmptyReal();
    void OnEmptyImaginary();
    void OnSwap();

    DECLARE_MESSAGE_MAP()

private:
    bool ChooseImage(std::unique_ptr<CImageSTM>& pSlot, const char* pszPartName);
    void EmptyPart(std::unique_ptr<CImageSTM>& pSlot, CButtonPreviewWithTools& preview, bool& bEmpty,
                   int nEmptyButton);
    void EnableChoosing(bool bEnable);
    void UpdateButtons();

    std::unique_ptr<CImageSTM> m_pBase;
    std::unique_ptr<CImageSTM> m_pReal;
    std::unique_ptr<CImageSTM> m_pImaginary;
    std::unique_ptr<CImageSTM> m_pResult;
    // The transform's working values, kept from one computation to the next of the same size.
    CMx<double> m_mxTransformReal;
    CMx<double> m_mxTransformImaginary;
    CButtonPreviewWithTools m_previewReal;
    CButtonPreviewWithTools m_previewImaginary;
    CButtonPreviewWithTools m_previewResult;
    bool m_bRealEmpty = false;
    bool m_bImaginaryEmpty = true;
    const CImageSTM* m_pViewImage = nullptr;
};
