#pragma once

#include <memory>

#include "controls/ColorButton.h"
#include "controls/DialogResizing.h"
#include "data/ButtonPreview.h"
#include "data/STMPalette.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/SpinButtonCtrl.h"
#include "view/ButtonLUTCreation.h"
#include "view/ButtonLUTDraw.h"
#include "view/LutSlopePicture.h"
#include "view/LutUndoHistory.h"

class CNumericEdit;
class CZoltImage;

// "Palette settings": the editor of an image's palette. The red, green and blue curves with their
// control points, brightness and contrast on top of them (shifting the indexes or scaling the
// levels), one palette index painted in a colour of the user's choice, inversion, undo and redo,
// and palette files of a folder. A copy of the image previews every change; the opener's image
// changes only when it takes GetPalette after OK.
class CDialogLut : public CDialogResizing, public CLUTCreationOwner
{
public:
    // Who opened the editor: the image preview shows Z labels only for an image view.
    static constexpr int KIND_BROWSER = -1;
    static constexpr int KIND_IMAGE_VIEW = 0;
    static constexpr int KIND_CURRENT_IMAGING = 1;
    static constexpr int KIND_SPECTROSCOPY_IMAGING = 2;
    static constexpr int KIND_MOVIE_VIEW = 3;
    static constexpr int KIND_ISO_SURFACE = 4;

    static constexpr const char* MODE_CONTINUOUS = "CONTINUOUS";
    static constexpr const char* MODE_DISCRETE = "DISCRETE";
    static constexpr const char* MESSAGE_NO_PALETTE = "There is no palette selected, using default.";
    static constexpr const char* MESSAGE_BAD_FILE = "This is not a good palette file.";
    static constexpr const char* MESSAGE_COPIED = "Palette copied to clipboard";
    static constexpr int BAR_RANGE = 1000;
    static constexpr double MAX_CONTRAST = 12.8;

    // A copy of the image previews the palette; without an image (the file browser) the caller
    // runs InitPalettes itself. bFlag is not used.
    CDialogLut(CWnd* pParent, const CZoltImage* pImage, int iKind, BOOL bFlag = FALSE);
    ~CDialogLut() override;

    const char* GetRuntimeClassName() const override { return "CDialogLut"; }

    // The working palette becomes a copy of the palette, or the grey ramp with a message for none.
    void InitPalettes(const CSTMPalette* pPalette);
    // The palette the dialog ends with; the caller copies it.
    const CSTMPalette* GetPalette() const { return m_pResult.get(); }
    const CSTMPalette* GetWorkingPalette() const { return m_pWorking.get(); }
    const CZoltImage* GetPreviewImage() const { return m_pPreviewImage.get(); }
    CButtonLUTCreation* GetCurveEditor() { return &m_curves; }
    CListBox* GetFileList() { return &m_list; }
    CNumericEdit* GetBrightnessEdit() const { return m_pBrightness.get(); }
    CNumericEdit* GetContrastEdit() const { return m_pContrast.get(); }
    CNumericEdit* GetIndexEdit() const { return m_pIndex.get(); }
    const CLutUndoHistory& GetHistory() const { return m_history; }
    CString GetFolder() const { return m_strFolder; }
    CString GetModeText() const { return m_strMode; }
    COLORREF GetParticularColor() const { return m_particularColor; }

    // The scroll bars' scale: brightness -999..999 and contrast 0.01..1..12.8 on 0..1000.
    static int BrightnessToPosition(double lfBrightness);
    static double PositionToBrightness(int iPosition);
    static int ContrastToPosition(double lfContrast);
    static double PositionToContrast(int iPosition);

    // What the curve editor asks.
    void RecordCurveUndo(const CSTMPalette& palette) override;
    void UpdateChannelControls(int iChannel) override;
    void SwitchOffParticularIndex() override;
    void SetWorkingPalette(const CSTMPalette& palette) override;

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnLutOk();
    void OnRadioRed() { SelectChannelRadio(CSTMPalette::CHANNEL_RED); }
    void OnRadioGreen() { SelectChannelRadio(CSTMPalette::CHANNEL_GREEN); }
    void OnRadioBlue() { SelectChannelRadio(CSTMPalette::CHANNEL_BLUE); }
    void OnCheckSmooth();
    void OnRadioAutomatic() { OnEndSlope(true); }
    void OnRadioZero() { OnEndSlope(false); }
    void OnRadioContinuous() { OnMode(false); }
    void OnRadioDiscrete() { OnMode(true); }
    void OnCheckIndex();
    void OnColorSwatch();
    void OnUndo();
    void OnRedo();
    void OnInvert();
    void OnSelchangeList();
    void OnChooseFolder();
    void OnSave();
    void OnMerge();
    void OnCopyToClipboard();
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    LRESULT OnNumericChanged(WPARAM wParam, LPARAM lParam);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    void OnEndSlope(bool bAutomatic);
    void OnMode(bool bDiscrete);
    void OnSpin(int iDelta);
    // The refresh step: the result from the working palette with brightness and contrast, the
    // colour bar, the curve editor unless bKeepCurves, and the preview when the result changed.
    void ApplyPalette(bool bKeepCurves);
    void Refresh();
    void RefreshKeepingCurves();
    void ApplyToPreview();
    void PreviewParticularIndex();
    void ReplacePalette(const CSTMPalette* pPalette);
    void LoadPalette(const CSTMPalette* pPalette);
    void FillPaletteList();
    void LoadSelectedPalette();
    void UpdateZLabels();
    void ResetBrightnessContrastEdits();
    void EnableSmoothing(bool bOn);
    void EnableDerivativeControls(bool bOn);
    void SelectChannelRadio(int iChannel);
    void SetChannelRadio(int iChannel);
    int GetChannelRadio() const;
    bool IsIndexActive() const;
    // The box set through its handler, recording nothing.
    void ClickQuietly(UINT nID, bool bOn, void (CDialogLut::*pHandler)());
    void SetIndexActiveQuietly(bool bOn);
    void SetSmoothQuietly(bool bOn);
    void SetModeRadio(bool bDiscrete);
    void SetEditQuietly(CNumericEdit* pEdit, double lfValue);
    void MoveBarsToEdits();
    // The particular fields of the result as the Active box, index and colour stand.
    void CompleteParticularIndex();
    void RestorePaintedEntry();
    LutEditState_t CurrentState(const CSTMPalette* pCurves) const;
    // An edit's state before it goes: the redo stack is emptied unless Undo or Redo runs.
    void Record(const LutEditState_t& state, const CLutUndoHistory::Kind_t& kind);
    void RestoreState(const LutEditState_t& entry);
    void EnableUndoRedo();
    void ClearStatusPanes();
    void PaintSwatch();

    double m_lfBrightness = 0.0;
    double m_lfContrast = 1.0;
    int m_iIndex = 0;
    bool m_bRecordedActive = false;
    CLutUndoHistory m_history;
    bool m_bInitialised = false;
    CString m_strFolder;
    CString m_strSelectedFile;
    bool m_bSuppressRecording = false;
    bool m_bSuppressApply = false;
    bool m_bForceRefresh = false;
    int m_iPaintedIndex = -1;
    PALETTEENTRY m_paintedEntry = {};
    CWnd* m_pParent = nullptr;
    std::unique_ptr<CSTMPalette> m_pResult;
    std::unique_ptr<CSTMPalette> m_pLastApplied;
    CString m_strMode;
    std::unique_ptr<CSTMPalette> m_pWorking;
    std::unique_ptr<CNumericEdit> m_pBrightness;
    std::unique_ptr<CNumericEdit> m_pContrast;
    std::unique_ptr<CNumericEdit> m_pIndex;
    std::unique_ptr<CZoltImage> m_pPreviewImage;
    COLORREF m_particularColor = RGB(43, 211, 255);
    COLORREF m_arrCustomColors[16] = {};
    int m_iKind = KIND_IMAGE_VIEW;
    bool m_bInUndo = false;
    CListBox m_list;
    CSpinButtonCtrl m_spin;
    CButtonPreview m_preview;
    CScrollBar m_barContrast;
    CScrollBar m_barBrightness;
    CButtonLUTDraw m_colorBar;
    CButtonLUTCreation m_curves;
    CLutSlopePicture m_pictureSmooth{CLutSlopePicture::KIND_SMOOTH};
    CLutSlopePicture m_pictureAutomatic{CLutSlopePicture::KIND_AUTOMATIC};
    CLutSlopePicture m_pictureZero{CLutSlopePicture::KIND_ZERO};
    CColorButton m_swatch;
};
