#pragma once

#include <memory>

#include "data/ButtonPreviewWithTools.h"

class CDialogSpotCleaner;
class CImageSTM;

// A view of the spot cleaner: the preview with the box cursor that, while a patch waits to be
// pasted, shows that patch under the box on a work copy of the image it shows (the image behind
// the patch comes back as the box moves), and that turns Ctrl+C and Ctrl+V into the dialog's
// copy and paste options. GUI thread only.
class CButtonSpotCleaner : public CButtonPreviewWithTools
{
public:
    CButtonSpotCleaner() = default;
    ~CButtonSpotCleaner() override;

    // The dialog and a copy of the image (with its palette) as the work image; the side value
    // tells the dialog which view this is.
    void Setup(CDialogSpotCleaner* pDialog, const CImageSTM* pImage, int iSide);
    // A patch to show under the box, or none; columns and rows of the image shown.
    void SetPatch(const CImageSTM* pPatch, int columns, int rows);
    // The image shown with the pending patch pasted under the box at the client point, or the image
    // alone once the patch is gone; null without a work image.
    CImageSTM* PasteAtCursor();
    // Ctrl+C or Ctrl+V: the dialog's copy or paste option; anything else does nothing. True when
    // the key chose an option.
    bool OnControlKey(UINT nChar);
    // The mouse over the view at a client point: the box follows it, and a patch pending is shown
    // under it.
    void MoveMouse(CPoint point);

    // The preview draws an image's first column at its right: a client point of the view becomes a
    // position in the image's own picture (first column at the left), which the dialog's boxes use.
    static CPoint ToPicture(const CImageSTM* pImage, CPoint client);

    int GetSide() const { return m_iSide; }
    bool IsMouseInside() const { return m_bMouseInside; }
    void SetMouseInside(bool bInside) { m_bMouseInside = bInside; }
    bool IsPatchPending() const { return m_pPatch != nullptr; }
    CImageSTM* GetWorkImage() const { return m_pWork.get(); }
    SIZE GetPatchSize() const { return m_sizePatch; }
    CPoint GetCursor() const { return m_ptCursor; }

protected:
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);

    DECLARE_MESSAGE_MAP()

private:
    CDialogSpotCleaner* m_pDialog = nullptr;
    std::unique_ptr<CImageSTM> m_pWork;
    const CImageSTM* m_pPatch = nullptr;
    CPoint m_ptCursor{0, 0};
    SIZE m_sizePatch = {};
    SIZE m_sizeShown = {};
    int m_iSide = 0;
    bool m_bMouseInside = false;
};
