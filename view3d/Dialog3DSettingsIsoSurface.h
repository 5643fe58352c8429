#pragma once

#include <memory>

#include "view3d/ButtonSphere.h"
#include "view3d/DialogIsoSurfaceWorkingCopy.h"

class CScrollBar;
class CSliderCtrl;

// "3D Settings and Preview" of a volume image: display type and projection, angles, scales,
// offsets, the copies of the cell drawn along each vector, the light on its sphere, the colours,
// the opacity and the colouring of the surface (palette, another volume image of the same mesh, or
// one colour), every change seen at once on the working copy. The window takes the copy's 3D
// parameters and cell counts after OK.
class CDialog3DSettingsIsoSurface : public CDialogIsoSurfaceWorkingCopy
{
public:
    static constexpr const char* CAPTION = "3D Settings and Preview";
    static constexpr int DISPLAY_TYPE_COUNT = 5;
    static constexpr const char* DISPLAY_TYPES[DISPLAY_TYPE_COUNT] = {
        "Isosurface only", "Isosurface + Atoms", "Isosurface + Atoms + Bonds", "Atoms only", "Atoms + Bonds"};
    static constexpr int MAX_CELLS = 9;
    static constexpr int FIELD_COUNT = 16;

    CDialog3DSettingsIsoSurface(const CImageIsoSurface* pSource, CWnd* pParent);
    ~CDialog3DSettingsIsoSurface() override;

    const char* GetRuntimeClassName() const override { return "CDialog3DSettingsIsoSurface"; }
    BOOL OnInitDialog() override;

    // The working copy and the controls made equal: the controls' values into the copy, or back.
    void SyncWithModel(bool bToCopy);
    void UpdateTextureButtons();
    // The colour of index (C3DParam's base, background or axes) from the colour dialog.
    void EditColor(int index, COLORREF extraCustomColor);

    void OnBackgroundColor();
    void OnCellColor();
    void OnBaseColor();
    void OnTexturePalette();
    void OnTextureImage();
    void OnSetAsDefault();
    void OnRestore();
    void OnControlsChanged();
    CButtonSphere& GetSphere() { return m_sphere; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    LRESULT OnNumericChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnDrawItemMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // The exchanged values into the controls, or from them.
    void ExchangeControls(bool bFromControls);
    void RefreshSphere();

    CButtonSphere m_sphere{true};
    std::unique_ptr<CNumericEdit> m_pEdits[FIELD_COUNT];
    bool m_bSyncing = false;
    bool m_bInitialised = false;
};
