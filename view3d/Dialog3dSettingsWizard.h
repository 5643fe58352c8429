#pragma once

#include <memory>
#include <vector>

#include "controls/DialogResizing.h"
#include "data/3DParam.h"
#include "data/ButtonPreview.h"
#include "platform/ui/Dialog.h"

class CImageSTM;
class CNumericEdit;
class CScrollBar;
class CSliderCtrl;

// "3D Wizard Settings and Preview": view rotation and tilt, lateral and height scales, background
// and base colours over a live 3D preview. It never touches the caller's image: it works on a copy
// of it with a copy of its parameters, which the caller takes with Get3DParam after OK. The full
// 3D settings dialog derives from it with a template of its own. GUI thread only.
class CDialog3dSettingsWizard : public CDialogResizing
{
public:
    static constexpr const char* CAPTION = "3D Wizard Settings and Preview";

    // IDD_DIALOG_3DSETTINGS_WIZARD lays out this dialog; a derived dialog's id leaves the layout
    // to it.
    CDialog3dSettingsWizard(UINT nIDTemplate, CWnd* pParent);
    ~CDialog3dSettingsWizard() override;

    const char* GetRuntimeClassName() const override { return "CDialog3dSettingsWizard"; }

    // A working copy of the image with a copy of its parameters; before the dialog is shown.
    void SetImage(const CImageSTM* pImage);
    // The working parameters, sampling every line.
    virtual void Get3DParam(C3DParam* pParameters) const;
    CImageSTM* GetWorkingImage() const { return m_pImage.get(); }
    CButtonPreview& GetPreview() { return m_preview; }

    CNumericEdit* GetRotationEdit() const { return m_pEditRotation.get(); }
    CNumericEdit* GetTiltEdit() const { return m_pEditTilt.get(); }
    CNumericEdit* GetXYScaleEdit() const { return m_pEditXYScale.get(); }
    CNumericEdit* GetZScaleEdit() const { return m_pEditZScale.get(); }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // The controls a derived dialog adds, set up before the wizard's own; none shows the parameters
    // before the wizard's first synchronisation.
    virtual void InitControls() {}

    // The colour dialog over the parameter's colour, the given colour first among the custom
    // ones; on OK the colour is stored and the preview and the swatches repaint. The flag asks
    // the light sphere of a derived dialog to follow.
    virtual void EditColor(int index, COLORREF customColor, bool bUpdateSphere);
    virtual void OnBackgroundColor();
    virtual void OnBaseColor();
    virtual void OnNumericValueChanged();
    // Compares each edit with its parameter and copies it the way asked; the preview follows
    // when anything changed.
    virtual void SyncWithModel(bool bToModel);

    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    LRESULT OnVScrollMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnNumericChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnDrawItemMessage(WPARAM wParam, LPARAM lParam);
    // The scroll bar of the message, answered by stepping its edit; false when it is none of
    // this dialog's.
    virtual bool StepEditOfScrollBar(HWND hBar, bool bUp);
    // A slider moved: its edit takes the position; false when it is none of this dialog's.
    virtual bool MoveEditOfSlider(HWND hSlider);
    // The colour of an owner-drawn swatch; false for any other item.
    virtual bool GetSwatchColor(UINT nID, COLORREF* pColor);

    C3DParam& Params();
    CSliderCtrl* Slider(int nID);
    // The edit's value into the parameter (to the model) or back; true when they differed.
    bool SyncFloat(CNumericEdit* pEdit, float& parameter, bool bToModel);
    // The scale that shows heights as long as lateral distances.
    double ProportionalZScale() const;
    // The items every layout of the dialog has, the preview at (x, y) and the controls beside it.
    static std::vector<UnitItem_t> WizardItems(int x, int y);

    std::unique_ptr<CImageSTM> m_pImage;
    CButtonPreview m_preview;
    std::unique_ptr<CNumericEdit> m_pEditRotation;
    std::unique_ptr<CNumericEdit> m_pEditTilt;
    std::unique_ptr<CNumericEdit> m_pEditXYScale;
    std::unique_ptr<CNumericEdit> m_pEditZScale;
    bool m_bSyncing = false;
    bool m_bInitialised = false;

    DECLARE_MESSAGE_MAP()
};
