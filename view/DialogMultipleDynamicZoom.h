#pragma once

#include <array>
#include <memory>
#include <vector>

#include "controls/DialogResizing.h"
#include "data/ButtonPreviewWithTools.h"
#include "foundation/Measure.h"
#include "platform/win/String.h"

class CImageSTM;
class CNumericColorEdit;
class CSTMView;

// "Multiple dynamic zoom...": the image large under a box of a chosen real size; while the mouse
// moves over it, up to four zoom windows show pixel for pixel the region under the box in the
// image and in up to three other open images of its size, with the pointed place and the Z of each
// image there. Apply and OK open every zoom as a new image, process "zoom". The dialog works on
// copies: no open image changes. GUI thread only.
class CDialogMultipleDynamicZoom : public CDialogResizing
{
public:
    static constexpr const char* CAPTION = "Multiple dynamic zoom...";
    static constexpr const char* PROCESS_NAME = "zoom";
    static constexpr const char* MESSAGE_NO_MORE_IMAGES = "There are not more images for selection.";
    // The slots that have a zoom window, a name and a readout.
    static constexpr int SHOWN_SLOTS = 4;

    CDialogMultipleDynamicZoom(const CImageSTM* pImage, CSTMView* pView);
    ~CDialogMultipleDynamicZoom() override;

    const char* GetRuntimeClassName() const override { return "CDialogMultipleDynamicZoom"; }

    // The mouse over the large image at fractions of the drawing (x from the left, y from the
    // bottom): readouts, and the zooms when the whole box lies inside the drawing.
    void MouseAt(double rx, double ry);
    // Every zoom opens as a new image; false when a document could not be made.
    bool Apply();
    // Slot 0 and slot a (1 to 3) exchange images, zooms and names.
    void SwapWithFirst(int a);
    // The other images of the slots, after the first: copies are taken.
    void SetOtherImages(const std::vector<const CImageSTM*>& arrImages);

    // The zoom's pixels from the source's, from (firstColumn, firstRow) on; those outside the
    // source keep their value. The zoom takes the source's range, or its own with bRecalculate.
    static void CopyRegion(const CImageSTM& source, CImageSTM* pZoom, int firstColumn, int firstRow,
                           bool bRecalculate);

    int GetSlotCount() const { return static_cast<int>(m_arrSources.size()); }
    const CImageSTM* GetSource(int i) const;
    const CImageSTM* GetZoom(int i) const;
    int GetRegionWidth() const { return m_iRegionWidth; }
    int GetRegionHeight() const { return m_iRegionHeight; }
    CButtonPreviewWithTools& GetMainPreview() { return m_main; }
    CButtonPreviewWithTools& GetZoomPreview(int i) { return m_arrZoomPreviews[i]; }
    bool IsFrozen() const { return m_bFrozen; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnSelectImages();
    void OnApply();
    void OnZoomClicked(UINT nID);
    void OnMainClicked();
    void OnRecalculate();
    LRESULT OnApertureCommitted(WPARAM wParam, LPARAM lParam);
    LRESULT OnApertureChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnPreviewMouseMove(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // The box from the apertures, in fractions of the image and in pixels of the drawing.
    void SetBox(double x, double y);
    void ComputeRegion();
    // 1 for changed and valid, 0 unchanged, -1 invalid (OK, Apply and Cancel then disabled).
    int ReadApertures();
    void ApplyApertures();
    void EnableEnding(bool bEnable);
    // A zoom of the region's size filled with (int(minimum) + maximum) / 2.
    void ResetZoom(CImageSTM* pZoom) const;
    void ShowZoom(int i);
    void UpdateZooms(int centreColumn, int centreRow);
    void ClearStatusText();

    std::array<CButtonPreviewWithTools, SHOWN_SLOTS> m_arrZoomPreviews;
    CButtonPreviewWithTools m_main;
    CMeasure m_xSizeUnit;
    CMeasure m_ySizeUnit;
    double m_lfApertureX = 0.0;
    double m_lfApertureY = 0.0;
    int m_iBoxWidth = 0;
    int m_iBoxHeight = 0;
    int m_iRegionWidth = 0;
    int m_iRegionHeight = 0;
    std::vector<std::unique_ptr<CImageSTM>> m_arrZooms;
    std::vector<std::unique_ptr<CImageSTM>> m_arrSources;
    std::vector<bool> m_arrSlots;
    CSTMView* m_pView;
    std::unique_ptr<CNumericColorEdit> m_pEditX;
    std::unique_ptr<CNumericColorEdit> m_pEditY;
    bool m_bInitialised = false;
    bool m_bRecalculateRange = false;
    bool m_bFrozen = false;
};
