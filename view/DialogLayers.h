#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/win/Array.h"
#include "platform/win/String.h"
#include "shell/ZoltDialog.h"

class CCurveView;
class CGraph;
class CGraphicLayer;
class CSTMView;

// "Layers": the graphic layers of a window listed by index, each shown or hidden, deleted when its
// kind may go, and a parameter text opened in its editor. It works on the owner's list in place;
// the owner keeps copies and restores them unless the answer is IDOK. Profile windows of deleted
// "Profiles" layers are forgotten at once and closed only by OK. GUI thread only.
class CDialogLayers : public CZoltDialog
{
public:
    static constexpr const char* CAPTION = "Layers";
    static constexpr const char* MESSAGE_IMAGE = "Can not delete Image layer.\nYou can only hide it.";
    static constexpr const char* MESSAGE_SCALEBAR = "Can not delete Scalebar layer.\nYou can only hide it.";
    static constexpr const char* MESSAGE_CONTOURS = "Can not delete Contours layer.\nYou can only hide it.";
    static constexpr const char* MESSAGE_GRID = "Can not delete the grid layer.\nYou can only hide it.";
    static constexpr const char* MESSAGE_CURVES_POSITION =
        "Can not delete the Curves position layer.\nYou can only hide it.";

    // The editor of a parameter-text layer over an image view: runs modally on the layer with the
    // view and its graph; false when the layer is no parameter layer. Null until one registers.
    using ParameterLayerEditor_t = bool (*)(CGraphicLayer* pLayer, CSTMView* pView, CGraph* pGraph);
    static void SetParameterLayerEditor(ParameterLayerEditor_t editor);
    static ParameterLayerEditor_t GetParameterLayerEditor();

    // The list and the window that draws it are the owner's and outlive the dialog.
    CDialogLayers(CArray<CGraphicLayer*>* pLayers, CWnd* pOwner);
    ~CDialogLayers() override;

    const char* GetRuntimeClassName() const override { return "CDialogLayers"; }
    // The profile windows that OK closes, in the order their layers were deleted.
    const CArray<CCurveView*>& GetWindowsToClose() const { return m_arrWindowsToClose; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void OnSelchangeLayer();
    void OnLayerVisible();
    void OnDeleteLayer();
    void OnEditLayer();

    DECLARE_MESSAGE_MAP()

private:
    void FillLayerList();
    // The layer of the selected entry; null without a selection.
    CGraphicLayer* GetSelectedLayer() const;
    // The refusal of the layer's kind; null when it may be deleted.
    static const char* DeleteRefusal(const CGraphicLayer* pLayer);
    // Every contours layer linked to an image has that image's bitmap rebuilt.
    void RefreshContours();
    void InvalidateOwner();

    CButton m_buttonDelete;
    CComboBox m_comboLayers;
    BOOL m_bVisible = FALSE;
    CArray<CCurveView*> m_arrWindowsToClose;
    CArray<CGraphicLayer*>* m_pLayers;
    CWnd* m_pOwner;
};
