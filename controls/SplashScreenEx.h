#pragma once

#include <vector>

#include "platform/ui/AnimateWindow.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Font.h"
#include "platform/ui/Rgn.h"
#include "platform/ui/Wnd.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// To the notify window: an item was clicked (wParam its index), and the close area was clicked
// (wParam the splash window's handle). A splash window that gets WM_SPLASH_CLOSE hides the window
// of wParam.
inline constexpr UINT WM_SPLASH_ITEM_CLICKED = WM_APP + 0x97;
inline constexpr UINT WM_SPLASH_CLOSE = WM_APP + 0x98;

inline constexpr DWORD SPLASH_FADE_IN = 0x01;
inline constexpr DWORD SPLASH_FADE_OUT = 0x02;
// Creation goes on when the window class is registered already.
inline constexpr DWORD SPLASH_SHARED_CLASS = 0x04;
inline constexpr DWORD SPLASH_CENTER_SCREEN = 0x08;
// Centred across the notify window, a third of the way down it.
inline constexpr DWORD SPLASH_CENTER_PARENT = 0x10;
inline constexpr DWORD SPLASH_RESTORE_PLACEMENT = 0x40;

// The colour of an item under the mouse.
inline constexpr COLORREF SPLASH_ITEM_HOVER_COLOUR = 0x00FF00;
// A pixel differs from the transparent colour, and is shown, when its distance to it is above
// this: the largest channel difference plus a quarter of the other two.
inline constexpr int SPLASH_TRANSPARENT_DISTANCE = 60;

// A borderless top-level window shaped like its picture: only the pixels that differ from the
// transparent colour show. Over the picture it draws a main text and text items with captions;
// it may fade in and out, close itself after a time, be dragged alone or with a group of windows,
// shift by two pixels under the mouse, report clicks on its items and keep its place in the
// settings. Made with new: a destroyed window deletes itself, leaving its drag group first. GUI
// thread only.
class CSplashScreenEx : public CWnd
{
public:
    CSplashScreenEx();
    ~CSplashScreenEx() override;

    // Makes the window, hidden until Show. FALSE when the window cannot be made, or its class is
    // registered already and the style lacks SPLASH_SHARED_CLASS.
    BOOL Create(CWnd* pWndNotify, LPCTSTR lpszText, int nTimeout, DWORD dwStyle, int xDefault, int yDefault);
    // The picture from the program's bitmap resources; the rectangle list of the region grows in
    // steps of nAllocStep (-1: the picture's height), and a progress text shows the scan in the
    // status bar. FALSE, with the old picture gone and the rest kept, when the resource is missing.
    BOOL SetBitmap(UINT nBitmapID, int nAllocStep, const CString& strProgressText, COLORREF crTransparent);
    void Show();
    // Hides the window, fading with SPLASH_FADE_OUT; with bDestroy the window (and the object) ends.
    void Hide(BOOL bDestroy);
    // Face, size in tenths of a point, style bits (1 bold, 2 italic, 4 underline), and which font:
    // 0 the items', 1 the main text's, any other the captions'.
    void SetTextFont(LPCTSTR lpszFace, int nPointSize, int nStyle, int nWhich);
    // bMain: the main text's and the captions' colour; else the items' colour, every item's too.
    void SetTextColor(COLORREF crColour, BOOL bMain);
    // Replace the item of the index, or append one item for a new index.
    void SetItemText(int nIndex, const CString& strText);
    void SetItemCaption(int nIndex, const CString& strCaption);
    void SetItemRect(int nIndex, const RECT& rect);
    // The key under "Window placements": "Splash screen " + the name.
    void SetPlacementName(const CString& strName);
    virtual int SetNotifyWindow(CWnd* pWndNotify);
    // The first item whose rectangle holds the point; -1 for none.
    int ItemFromPoint(int x, int y) const;
    void ResetItemHover();
    // To the drag start moved by (dx, dy).
    void MoveBy(int dx, int dy);

    // The region of the picture's pixels that differ from the transparent colour (rows of one
    // pixel's height); null when the picture cannot be read.
    HRGN CreateRegionFromBitmap(CBitmap* pBitmap, COLORREF crTransparent, int nAllocStep,
                                const CString& strProgressText);
    // Whether a pixel of the colour shows, the transparent colour being the other.
    static bool IsOpaque(COLORREF crPixel, COLORREF crTransparent);

    // What the window holds, for its users and tests.
    int GetItemCount() const { return static_cast<int>(m_arrItemRects.size()); }
    COLORREF GetItemColor(int nIndex) const;
    POINT GetPosition() const { return {m_nX, m_nY}; }
    SIZE GetPictureSize() const { return {m_nWidth, m_nHeight}; }
    const CRect& GetTextRect() const { return m_rcText; }
    const CString& GetPlacementName() const { return m_strPlacementName; }

    // Set by the users.
    bool m_bSavePlacement = false;
    bool m_bItemsClickable = false;
    bool m_bHoverShift = false;
    CRect m_rcClose;
    UINT m_nTextFormat = DT_CENTER | DT_VCENTER | DT_WORDBREAK;
    std::vector<CSplashScreenEx*>* m_pDragGroup = nullptr;

protected:
    virtual void DrawWindow(CDC* pDC);
    virtual BOOL EraseBackground(CDC* pDC);
    void PostNcDestroy() override;

    void ApplyBitmap(int nAllocStep, const CString& strProgressText, COLORREF crTransparent);
    void CalcPosition(int cx, int cy);
    // The items and the main text with every rectangle moved by the offset, and the captions in
    // the band of the given height and gap above their items.
    void DrawTexts(CDC* pDC, CPoint ptOffset, int iCaptionHeight, int iCaptionGap);

    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnTimer(UINT_PTR nIDEvent);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnDestroy();
    LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    LRESULT OnSplashClose(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

    // Null where the system fades no windows.
    AnimateWindowFunction m_fnAnimateWindow = &AnimateWindow;
    CWnd* m_pWndNotify = nullptr;
    CBitmap m_bitmap;
    HRGN m_hRegion = nullptr;
    CFont m_fontItems;
    CFont m_fontText;
    CFont m_fontCaptions;
    DWORD m_dwStyle = 0;
    int m_nTimeout = 2000;
    CString m_strText;
    CString m_strPlacementName;
    CRect m_rcText;
    std::vector<CRect> m_arrItemRects;
    std::vector<CString> m_arrItemTexts;
    std::vector<CString> m_arrItemCaptions;
    std::vector<COLORREF> m_arrItemColors;
    COLORREF m_crItems = RGB(0, 0, 0);
    COLORREF m_crText = RGB(255, 255, 255);
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nX = 0;
    int m_nY = 0;
    bool m_bDragging = false;
    CPoint m_ptDragStart{0, 0};
    CPoint m_ptMouseDown{0, 0};
    CPoint m_ptDefault{0, 0};
    bool m_bTracking = false;
    bool m_bDraggable = true;

private:
    void InitFonts();
    // The item of the index, appended when the index is new.
    std::size_t ItemIndex(int nIndex);
    void Redraw();
    // The windows that move together: the group, or this window alone.
    std::vector<CSplashScreenEx*> DragWindows();
    CPoint PresentPosition() const;
};
