#pragma once

#include <memory>
#include <vector>

#include "controls/DialogResizing.h"
#include "data/ButtonPreviewWithTools.h"
#include "platform/win/String.h"

class CGraph;
class CGraphicLayer;
class CGraphicLayerParam;
class CCommonSTMViewInterface;
class CImageSTM;
class CSTMView;
class CView;
class CZoltImage;

// "New Parameter Layer" / "Edit Parameter Layer": a text over an image, a fixed text or the value
// of a key of the image's header, placed by a click in the position picker. Every change shows at
// once on the window's live layer; Cancel takes a new layer out again, or puts an edited one back.
// GUI thread only.
class CDialogGraphicLayerParam : public CDialogResizing
{
public:
    static constexpr const char* CAPTION_NEW = "New Parameter Layer";
    static constexpr const char* CAPTION_EDIT = "Edit Parameter Layer";
    static constexpr const char* MESSAGE_FIXED_TEXT =
        "Fixed text cannot contain the following characters: ; : |";
    static constexpr const char* MESSAGE_LAYER_NAME =
        "Layer name cannot contain the following characters: ; : |";

    // Without a layer a new one is made and added to the view at once.
    CDialogGraphicLayerParam(CGraphicLayerParam* pLayer, CSTMView* pView, CImageSTM* pImage);
    // Over any layer list drawn by the window (a movie's): the keys come from the source's header,
    // the position picker shows the preview image.
    CDialogGraphicLayerParam(CGraphicLayerParam* pLayer, CView* pView, CCommonSTMViewInterface* pLayers,
                             CZoltImage* pSource, const CImageSTM* pPreviewImage);
    ~CDialogGraphicLayerParam() override;

    const char* GetRuntimeClassName() const override { return "CDialogGraphicLayerParam"; }

    CGraphicLayerParam* GetLayer() const { return m_pLayer; }
    // A window of another image that also gets a copy of the layer on OK.
    void AddTargetView(CSTMView* pView);
    // The layers dialog's "Edit Layer" on a parameter layer of an image view; false for another.
    static bool EditLayer(CGraphicLayer* pLayer, CSTMView* pView, CGraph* pGraph);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnSourceFixed();
    void OnSourceHeader();
    void OnSectionChanged();
    void OnChanged();
    LRESULT OnPicked(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void FillKeys();
    void SetSource(int iSource);
    void ApplyLive();
    void ApplyToLayer();
    CString ComboText(int nID) const;

    CView* m_pView;
    CCommonSTMViewInterface* m_pLayers;
    CZoltImage* m_pSource;
    bool m_bNewLayer;
    CGraphicLayerParam* m_pLayer;
    std::unique_ptr<CGraphicLayerParam> m_pBackup;
    std::unique_ptr<CImageSTM> m_pPreview;
    CButtonPreviewWithTools m_picker;
    std::vector<CSTMView*> m_arrTargets;
    int m_iSource = 0;
    bool m_bInitialised = false;
};
