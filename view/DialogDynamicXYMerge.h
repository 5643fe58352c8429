#pragma once

#include <memory>

#include "controls/DialogResizing.h"
#include "controls/NumericColorEdit.h"
#include "data/ButtonPreview.h"
#include "platform/win/String.h"

class CImageSTM;
class CSTMView;

// "Dynamic XY Merge": the in-phase (X) and quadrature (Y) images of a lock-in merged into an
// amplitude √(X² + Y²) and a phase atan2(Y, X) about a centre, in degrees or radians over
// 0 … 360 or −180 … 180. The view's image takes its side by its channel (CH14 and CH16 are Y);
// its partner of the same scan size and paired channel (CH13/CH14, CH15/CH16) with the fewest
// processes and the nearest acquisition time is looked for, ties offered for a choice. OK opens
// both results. GUI thread only.
class CDialogDynamicXYMerge : public CDialogResizing
{
public:
    static constexpr const char* CAPTION = "Dynamic XY Merge";
    static constexpr const char* CAPTION_SWAP = "Swap XY Images";
    static constexpr const char* CAPTION_CHOOSE = "Choose Image...";
    static constexpr const char* MESSAGE_NOT_ENOUGH =
        "Warning, there are not enough images to apply \nthe \"Dynamic XY Merge\" (Amplitude and Phase). "
        "\nYou at "
        "least need to open two images with the same \nnumber of rows and columns.";
    static constexpr const char* MESSAGE_NOT_FOUND = "Warning, there was not found any associated image for "
                                                     "the image selected. Would you like \nto choose one?";
    // The single-precision π and 2π the phase is wrapped and converted with.
    static constexpr double PI_SINGLE = 3.1415927410125732;
    static constexpr double TWO_PI_SINGLE = 6.2831854820251465;
    static constexpr int SIDE_X = 0;
    static constexpr int SIDE_Y = 1;

    explicit CDialogDynamicXYMerge(CSTMView* pView);
    ~CDialogDynamicXYMerge() override;

    const char* GetRuntimeClassName() const override { return "CDialogDynamicXYMerge"; }

    // Copies of the template with the amplitude or the phase of X and Y, owned by the caller; null
    // for images of other sizes or without memory.
    static CImageSTM* ComputeAmplitude(const CImageSTM& model, const CImageSTM& x, const CImageSTM& y);
    static CImageSTM* ComputePhase(const CImageSTM& model, const CImageSTM& x, const CImageSTM& y,
                                   bool bDegrees, bool bRange360, double lfCentre);
    // CH13 with CH14 and CH15 with CH16, either way round, whatever the case.
    static bool ArePartnerChannels(CString first, CString second);

    CImageSTM* GetSideImage(int iSide) const { return m_pSide[iSide].get(); }
    CImageSTM* GetAmplitude() const { return m_pAmplitude.get(); }
    CImageSTM* GetPhase() const { return m_pPhase.get(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnDestroy();
    void OnSideButton(UINT nID);
    void OnSearchButton(UINT nID);
    void OnUnit(UINT nID);
    void OnRange();
    void OnMergeOk();
    LRESULT OnCentreChanged(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    CImageSTM* GetViewImage() const;
    void FindAssociatedImage(const CImageSTM& reference, int iSide, bool bSilent);
    void AskToChooseImage(int iSide, bool bSilent);
    void ChooseImage(int iSide);
    void TakeImage(int iSide, const CImageSTM* pImage);
    // The amplitude (when asked) and the phase, once both sides hold an image.
    void Recompute(const CImageSTM* pModel, bool bAmplitude);
    // The template of a recompute: the side the view's image began on.
    const CImageSTM* GetPhaseModel() const;
    void NotEnoughImages();

    CSTMView* m_pView;
    std::unique_ptr<CImageSTM> m_pAmplitude;
    std::unique_ptr<CImageSTM> m_pPhase;
    std::unique_ptr<CImageSTM> m_pSide[2];
    CButtonPreview m_preview[4];
    CString m_strName[2];
    CNumericColorEdit m_editCentre;
    bool m_bDontAsk = false;
    bool m_bChooseWhenNotFound = true;
    bool m_bSilentSearch = true;
};
