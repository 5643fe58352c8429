#pragma once

#include "platform/ui/ListCtrl.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"
#include "view3d/DialogIsoSurfaceWorkingCopy.h"

// "Atoms and Bonds Settings": the atoms of the working copy in a list; the colour, radius and
// visibility of the selected ones, automatic or custom, and the quality of the spheres, each seen
// at once in the preview. OK or Enter hands the window the atoms' style.
class CDialogIsoSurfaceChangeAtomsAndBonds : public CDialogIsoSurfaceWorkingCopy
{
public:
    static constexpr const char* CAPTION = "Atoms and Bonds Settings";
    // The sphere qualities of the three states, in the order a click steps through them.
    static constexpr int QUALITY_LOW = 10;
    static constexpr int QUALITY_MEDIUM = 18;
    static constexpr int QUALITY_HIGH = 72;

    CDialogIsoSurfaceChangeAtomsAndBonds(const CImageIsoSurface* pSource, CWnd* pParent);

    const char* GetRuntimeClassName() const override { return "CDialogIsoSurfaceChangeAtomsAndBonds"; }
    BOOL OnInitDialog() override;

    // The list's texts of an atom's colour and size.
    static CString ColorText(COLORREF color, bool bAuto);
    static CString RadiusText(double lfRadius, bool bAuto);

    void OnApplyColor();
    void OnApplyRadius();
    void OnChangeVisibility();
    void OnSphereQuality();
    void OnCustomColor();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Enter closes this dialog as OK does.
    void OnOK() override { OnAccept(); }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT OnDrawItemMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void FillRow(int iAtom);
    // The selected rows, first to last.
    std::vector<int> SelectedAtoms() const;
    void ShowFirstSelected();
    void ShowSphereQuality();

    CListCtrl m_listAtoms;
    CNumericEdit m_editRadius;
    COLORREF m_customColor = RGB(255, 255, 255);
    // BST_UNCHECKED low, BST_CHECKED high, BST_INDETERMINATE medium.
    int m_iQualityState = 0;
};
