#pragma once

#include <memory>
#include <vector>

#include "controls/DialogResizing.h"
#include "controls/RoundSliderCtrl.h"
#include "data/ButtonPreviewWithTools.h"
#include "platform/ui/ColorDialog.h"
#include "platform/win/String.h"

class CCommonSTMViewInterface;
class CGraph;
class CGraphicLayer;
class CGraphicLayerParam;
class CImageHeader;
class CImageMovie;
class CImageSTM;
class CMovView;
class CSTMView;
class CView;

// "New Parameter Layer" / "Edit Parameter Layer": a text over an image or a movie, a fixed text,
// the value of a key of the header or, over a movie, one line of a text file per frame, placed by
// a click in the position picker. Every change shows at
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

    static constexpr const char* MESSAGE_LOAD_FAILED = "Could not load file ";
    // What Delete this layer ends the dialog with.
    static constexpr INT_PTR LAYER_DELETED = -1;

    // Without a layer a new one is made and added to the view at once.
    CDialogGraphicLayerParam(CGraphicLayerParam* pLayer, CSTMView* pView, CImageSTM* pImage);
    CDialogGraphicLayerParam(CGraphicLayerParam* pLayer, CMovView* pView, CImageMovie* pMovie);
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
    void OnSourceFile();
    void OnBrowseFile();
    void OnDeleteLayer();
    void OnChanged();
    void OnTransparent();
    void OnFont();
    void OnBackgroundColor();
    LRESULT OnDrawItemMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnPicked(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    CDialogGraphicLayerParam(CGraphicLayerParam* pLayer, CView* pView, CCommonSTMViewInterface* pLayers,
                             CImageSTM* pImage, CImageMovie* pMovie);
    CImageHeader* GetHeader() const;
    // The unit a movie's per-frame key is shown in; empty for others.
    CString FrameKeyUnit(const CString& strSection, const CString& strKey) const;
    void RemoveLayer();
    void FillKeys();
    void SetSource(int iSource);
    void ApplyLive();
    // The swatch is for an opaque background only.
    void EnableBackgroundColor();
    void ApplyToLayer();
    CString ComboText(int nID) const;

    CView* m_pView;
    CCommonSTMViewInterface* m_pLayers;
    CImageSTM* m_pImage;
    CImageMovie* m_pMovie;
    CString m_strFilePath;
    bool m_bNewLayer;
    CGraphicLayerParam* m_pLayer;
    std::unique_ptr<CGraphicLayerParam> m_pBackup;
    std::unique_ptr<CImageSTM> m_pPreview;
    CButtonPreviewWithTools m_picker;
    CRoundSliderCtrl m_dial;
    std::vector<CSTMView*> m_arrTargets;
    int m_iSource = 0;
    bool m_bInitialised = false;
    // The custom colours of the colour chooser, kept for the program's run.
    static COLORREF s_arrCustomColors[CUSTOM_COLOR_COUNT];
};
