#pragma once

#include <array>
#include <memory>

#include "controls/DialogResizing.h"
#include "controls/NumericEdit.h"
#include "data/ButtonPreview.h"
#include "foundation/Measure.h"
#include "platform/win/String.h"

class CDialogCLScanCalibration;
class CImageSTM;
class CSTMView;

// One calibration set of the closed-loop scanner calibration: five images of one scan (the
// topography, the X and Y sensor signals and the X and Y drive signals) with the scan's physical
// size. Forward scans fill Set 1 and backward scans Set 2 at start; "Choose image" picks another
// open image of the same size for a slot. The slot images are copies the page owns. GUI thread.
class CDialogCLScanCalibrationTabCtrl : public CDialogResizing
{
public:
    static constexpr int SLOT_TOPOGRAPHY = 1;
    static constexpr int SLOT_SENSOR_X = 2;
    static constexpr int SLOT_SENSOR_Y = 3;
    static constexpr int SLOT_X_SCAN = 4;
    static constexpr int SLOT_Y_SCAN = 5;
    static constexpr int SLOTS = 5;
    static constexpr const char* MESSAGE_ONLY_TOPOGRAPHY = "Only topography images can be loaded";
    static constexpr const char* MESSAGE_NO_MORE_IMAGES = "There are not more images for selection.";

    CDialogCLScanCalibrationTabCtrl(int iSetIndex, CSTMView* pSourceView, CDialogCLScanCalibration* pDialog,
                                    CWnd* pParent);
    ~CDialogCLScanCalibrationTabCtrl() override;

    const char* GetRuntimeClassName() const override { return "CDialogCLScanCalibrationTabCtrl"; }

    // Slot 1 to 5; null (and nothing stored) for any other number.
    CImageSTM* GetImage(int iSlot) const;
    // Takes over a copy made by the caller; the old one is deleted. Preview and title follow.
    void SetImage(int iSlot, CImageSTM* pImage);
    CButtonPreview* GetPreview(int iSlot);
    void SetSlotTitle(int iSlot, const CString& strTitle);
    CString GetSlotTitle(int iSlot) const;
    const CMeasure& GetSizeX() const { return m_measSizeX; }
    const CMeasure& GetSizeY() const { return m_measSizeY; }
    void SetSizeX(const CMeasure& size) { m_measSizeX = size; }
    void SetSizeY(const CMeasure& size) { m_measSizeY = size; }
    // The sizes into their edits and labels.
    void ShowSizes();
    void SetCurrentSet(int iSet) { m_iCurrentSet = iSet; }
    int GetCurrentSet() const { return m_iCurrentSet; }
    int GetSetIndex() const { return m_iSetIndex; }
    // Every slot of the set is filled.
    bool IsComplete() const;
    // The slot from an open image picked in the image selection dialog.
    void ChooseImage(int iSlot);

protected:
    BOOL OnInitDialog() override;
    void OnChooseImage1() { ChooseImage(1); }
    void OnChooseImage2() { ChooseImage(2); }
    void OnChooseImage3() { ChooseImage(3); }
    void OnChooseImage4() { ChooseImage(4); }
    void OnChooseImage5() { ChooseImage(5); }
    LRESULT OnNumericValueChanged(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // The open images of this page's scanning direction: the first topography into slot 1, the
    // scan and sensor channels into theirs.
    void AssignImagesAutomatically();
    // A copy of the image into the slot, previewed and titled; slot 1 also takes its sizes.
    void PlaceCopy(int iSlot, const CImageSTM* pImage);

    int m_iSetIndex;
    int m_iCurrentSet = 0;
    CSTMView* m_pSourceView;
    CDialogCLScanCalibration* m_pDialog;
    CMeasure m_measSizeX;
    CMeasure m_measSizeY;
    std::array<std::unique_ptr<CImageSTM>, SLOTS> m_arrImages;
    std::array<CString, SLOTS> m_arrTitles;
    std::array<CButtonPreview, SLOTS> m_arrPreviews;
    CNumericEdit m_editSizeX;
    CNumericEdit m_editSizeY;
};
