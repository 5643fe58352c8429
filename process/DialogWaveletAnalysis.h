#pragma once

#include <array>
#include <memory>

#include "controls/DialogResizing.h"
#include "data/ButtonPreview.h"
#include "data/ButtonPreviewWithTools.h"
#include "foundation/Mx.h"
#include "platform/win/Point.h"
#include "platform/win/String.h"

class CCurve;
class CImageSTM;
class CNumericColorEdit;

// "Wavelet Analysis": a square image convolved with a two-dimensional Mexican hat of a chosen
// scale in nm, through the image's spectrum taken once, shown beside the source. The scale is
// typed, stepped, or measured between two points marked on the source (the image, or a profile
// of it); up to three results are kept for comparison, and the current one opens as a new image
// window. The image and the profile stay the caller's. GUI thread only.
class CDialogWaveletAnalysis : public CDialogResizing
{
public:
    static constexpr const char* TITLE = "Wavelet Analysis";
    static constexpr const char* WINDOW_TITLE = "Convoluted image";
    static constexpr int SLOTS = 3;

    // Points in pixels of the image (x the column, y the row; in curve mode x the profile point
    // and y 0), -1 when unset.
    CDialogWaveletAnalysis(CImageSTM* pImage, CCurve* pProfile, double lfScaleNm, CPoint point1,
                           CPoint point2, CWnd* pParent);
    ~CDialogWaveletAnalysis() override;

    const char* GetRuntimeClassName() const override { return "CDialogWaveletAnalysis"; }

    // The filtered image at the scale in nm; FALSE (the previous result kept, logged) for a scale
    // not above 0, an X amplitude of 0 or an image without a spectrum.
    BOOL Filter(double lfScaleNm);
    // The image filtered at the scale through its centred spectrum (real, imaginary); a new image
    // owned by the caller, null (logged) when nothing can be filtered.
    static CImageSTM* FilteredImage(const CImageSTM& image, const CMx<double>& real,
                                    const CMx<double>& imaginary, double lfScaleNm);
    CImageSTM* GetFilteredImage() const;
    CImageSTM* GetSlotImage(int iSlot) const;
    double GetScale() const;
    bool IsImageMode() const { return m_bImageMode; }
    CPoint GetPoint(int iWhich) const { return iWhich == 0 ? m_point1 : m_point2; }
    // The largest scale the field takes: the X amplitude (image mode) or the profile's X range
    // (curve mode), in nm.
    double GetMaximumScale() const;

    // The handlers' work, public for the tests that drive the dialog.
    // A click on the source at fractions of its drawing area (x from the left, y from the bottom).
    void MarkPoint(int iWhich, double lfX, double lfY);
    void OnStore(int iSlot);
    void OnRecall(int iSlot);
    void OnCreateWindow();
    void OnViewImage();
    void OnScaleStepped();
    // The window counter of the program run: the next "Create window" gives this number.
    static int& WindowCounter();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Enter in the scale field.
    void OnOK() override;

    LRESULT OnFirstPoint(WPARAM wParam, LPARAM lParam);
    LRESULT OnSecondPoint(WPARAM wParam, LPARAM lParam);
    LRESULT OnScaleScrolled(WPARAM wParam, LPARAM lParam);
    void OnStore0() { OnStore(0); }
    void OnStore1() { OnStore(1); }
    void OnStore2() { OnStore(2); }
    void OnRecall0() { OnRecall(0); }
    void OnRecall1() { OnRecall(1); }
    void OnRecall2() { OnRecall(2); }

    DECLARE_MESSAGE_MAP()

private:
    void ClearPoints();
    void ShowSource();
    void UpdateScaleLimits();
    void ScaleFromPoints();
    double XAmplitudeNm() const;
    double ProfileRangeNm() const;

    CImageSTM* m_pImage;
    CCurve* m_pProfile;
    bool m_bImageMode = true;
    double m_lfInitialScale;
    CPoint m_point1;
    CPoint m_point2;
    std::array<std::array<CPoint, 2>, SLOTS> m_arrSlotPoints;
    std::array<bool, SLOTS> m_arrSlotFilled{};
    CMx<double> m_mxReal;
    CMx<double> m_mxImaginary;
    bool m_bHasSpectrum = false;
    double m_lfScale = 0.0;
    std::unique_ptr<CNumericColorEdit> m_pScaleEdit;
    CButtonPreviewWithTools m_source;
    CButtonPreview m_filtered;
    std::array<CButtonPreview, SLOTS> m_slots;
};
