#pragma once

#include <memory>

#include "controls/DialogResizing.h"
#include "process/ButtonSpotCleaner.h"

class CImageSTM;
class CNumericEdit;

// The matrix cells under a box: columns and rows from the first, end excluded (rows counted from
// the bottom).
struct SpotRegion_t
{
    int iFirstColumn = 0;
    int iEndColumn = 0;
    int iFirstRow = 0;
    int iEndRow = 0;
    int Columns() const { return iEndColumn - iFirstColumn; }
    int Rows() const { return iEndRow - iFirstRow; }
};

// "Spot Cleaner": small defects of a copy of an image are repaired by hand under a box that slides
// over the image, with a zoom of the area under it: the box's region is copied, a copied patch
// pasted, its outliers replaced by its mean ("Medium") or it is smoothed ("Smooth"), either in the
// zoom (mapped back into the image) or in the image itself. One step can be undone. GUI thread
// only.
class CDialogSpotCleaner : public CDialogResizing
{
public:
    static constexpr const char* TITLE = "Spot Cleaner";
    static constexpr const char* OPTION_COPY = "Copy (Control+C)";
    static constexpr const char* OPTION_PASTE = "Paste (Control+V)";
    static constexpr const char* OPTION_MEDIUM = "Medium";
    static constexpr const char* OPTION_SMOOTH = "Smooth";
    static constexpr const char* MESSAGE_APERTURE_TOO_SMALL = "Aperture to small";
    static constexpr const char* STATE_REAL_TIME = "Real time zoom";
    static constexpr const char* STATE_FROZEN = "Zoom freeze";
    static constexpr int SIDE_SOURCE = 0;
    static constexpr int SIDE_ZOOM = 1;

    CDialogSpotCleaner(const CImageSTM* pImage, CWnd* pParent = nullptr);
    ~CDialogSpotCleaner() override;

    const char* GetRuntimeClassName() const override { return "CDialogSpotCleaner"; }

    // The region of the box of w x h picture pixels centred at (cx, cy) in the image's drawn picture.
    static SpotRegion_t GetRegion(const CImageSTM* pImage, int cx, int cy, int w, int h);
    // The region's cells as a new image (positions outside the image read as its minimum), and the
    // patch written into the image with its first cell at the region's first cell, clipped.
    static std::unique_ptr<CImageSTM> CopyRegion(const CImageSTM* pImage, const SpotRegion_t& region);
    static void PasteRegion(CImageSTM* pImage, const CImageSTM* pPatch, const SpotRegion_t& region);
    // Values farther than cutoff times the robust spread from the robust mean become that mean.
    static void ReplaceOutliers(CImageSTM* pPatch, double lfCutoff);
    // Every interior cell becomes the mean of its 3 x 3 neighbourhood; false, nothing changed, for 5
    // rows or fewer.
    static bool SmoothInterior(CImageSTM* pPatch);

    // The edited image, still the dialog's.
    CImageSTM* GetWork() const { return m_pWork.get(); }
    CImageSTM* GetZoom() const { return m_pZoom.get(); }
    CString GetOption() const { return m_strOption; }
    bool IsZoomFrozen() const { return m_bZoomFrozen; }
    bool IsPatchHeld() const { return m_bPatchHeld; }
    bool IsSelectInZoom() const { return m_bSelectInZoom; }
    bool IsPastePreview() const { return m_strOption == OPTION_PASTE && m_bPatchHeld; }
    CImageSTM* GetPatch() const { return m_pPatch.get(); }
    CButtonSpotCleaner& GetSourceView() { return m_viewSource; }
    CButtonSpotCleaner& GetZoomView() { return m_viewZoom; }
    // The box sizes in picture pixels of the image and of the zoom.
    SIZE GetSourceBox() const;
    SIZE GetZoomBox() const;
    // The target's image that a view's patch preview starts from.
    const CImageSTM* GetShownImage(int iSide) const;

    // The handlers' work, public for the views and for the tests that drive the dialog.
    void SelectOption(const CString& option);
    void SetSelectInZoom(bool bInZoom);
    // The box of the image moved to (cx, cy): the zoom follows unless frozen.
    void MoveSourceBox(int cx, int cy);
    void MoveZoomBox(int cx, int cy);
    void ClickSource();
    void ClickZoom();
    void UndoLast();
    void SetApertures(int iSourceX, int iSourceY, int iZoomX, int iZoomY);
    void SetCutoff(double lfCutoff) { m_lfCutoff = lfCutoff; }
    void SetRecalculateZoomLimits(bool bOn) { m_bRecalculateZoomLimits = bOn; }
    void OnSpotCleanerOk();
    void OnCancel() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOptionChange();
    void OnSelectInZoomClicked();
    void OnUndoLastClicked();
    LRESULT OnNumericChanged(WPARAM wParam, LPARAM lParam);
    void OnMouseMove(UINT nFlags, CPoint point);
    LRESULT OnPreviewMouseMove(WPARAM wParam, LPARAM lParam);
    LRESULT OnPreviewButtonDown(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // The zoom image takes the size of the source box and the pixels under it.
    void ResizeZoom();
    void FillZoom();
    // The current option on the image (with its box at the recorded centre) or on the zoom.
    void RunOption(bool bOnZoom);
    void WriteBack(bool bOnZoom, const SpotRegion_t& region);
    void MapZoomIntoWork();
    void Redraw();
    void ShowZoomState();

    CButtonSpotCleaner m_viewZoom;
    CButtonSpotCleaner m_viewSource;
    int m_iSourceX = 10;
    int m_iSourceY = 10;
    int m_iZoomX = 15;
    int m_iZoomY = 15;
    double m_lfCutoff = 2.0;
    CPoint m_ptFrozen{0, 0};
    CPoint m_ptSource{0, 0};
    CPoint m_ptZoom{0, 0};
    std::unique_ptr<CImageSTM> m_pWork;
    std::unique_ptr<CImageSTM> m_pUndoWork;
    std::unique_ptr<CImageSTM> m_pUndoZoom;
    std::unique_ptr<CImageSTM> m_pZoom;
    std::unique_ptr<CImageSTM> m_pPatch;
    std::unique_ptr<CNumericEdit> m_arrEdits[5];
    bool m_bZoomFrozen = false;
    bool m_bInitialized = false;
    bool m_bInterpolateZoom = false;
    bool m_bRecalculateZoomLimits = false;
    bool m_bPatchHeld = false;
    CString m_strOption = OPTION_COPY;
    bool m_bSelectInZoom = false;
};
