#pragma once

#include "platform/ui/Bitmap.h"
#include "platform/ui/GdiTypes.h"
#include "platform/win/Size.h"
#include "platform/win/Types.h"

class CDC;
class CWnd;
class CxImage;

// Size modes of a picture control.
inline constexpr int PICTURE_SIZE_FREE = 0;
inline constexpr int PICTURE_SIZE_FIXED = 1;
inline constexpr int PICTURE_SIZE_OF_PICTURE = 2;
inline constexpr int PICTURE_SIZE_FIXED_ASPECT = 3;
inline constexpr int PICTURE_SIZE_ASPECT_OF_PICTURE = 4;

// Makes a static control draw a picture of the program's image collection (or one of its own),
// stretched to the control, and keep the control's size to one of the size modes; without a
// picture the control is transparent (its text drawn over what lay behind it) or filled with one
// colour. It has no window of its own: the derived control wires its messages to the message
// parts below. GUI thread only.
class CZoltExtendedGUI
{
public:
    // The window served, normally the derived control itself.
    explicit CZoltExtendedGUI(CWnd* pWnd);
    virtual ~CZoltExtendedGUI();
    CZoltExtendedGUI(const CZoltExtendedGUI&) = delete;
    CZoltExtendedGUI& operator=(const CZoltExtendedGUI&) = delete;

    // Takes the parent's item over as an owner-drawn static showing the picture in the mode; the
    // result of taking it over.
    BOOL SubclassControl(int nID, CWnd* pParent, int iImageIndex, int iSizeMode);
    // Takes the parent's item over and makes it owner-drawn; FALSE when there is no such item.
    BOOL SubclassOwnerDraw(int nID, CWnd* pParent);
    // The same, filled with the colour where no picture is shown.
    BOOL SubclassOpaque(int nID, CWnd* pParent, COLORREF crBackground);

    // -1 shows the control's own picture. A new index drops the own picture and refreshes the
    // control; the current one changes nothing.
    void SetImageIndex(int iImageIndex);
    int GetImageIndex() const { return m_iImageIndex; }
    // Modes 2 and 4 take the size or the ratio from the picture shown at that moment.
    void SetSizeMode(int iSizeMode);
    int GetSizeMode() const { return m_iSizeMode; }
    // The collection's picture of the index, or the own picture for -1; null when there is none.
    CxImage* GetPicture() const;
    CSize GetFixedSize() const { return m_sizeFixed; }
    BOOL IsFixedSizeMode() const;
    BOOL IsKeepAspectMode() const;
    // Changes the width and height to the size mode's rule; TRUE when they changed.
    bool AdjustSize(int& iWidth, int& iHeight) const;
    // Gives the window the size of the rule, through its placement.
    void ApplySize();
    // Re-reads size or ratio from the picture, applies the size and repaints the control now.
    void Refresh();

    // The message parts. The reflected WM_CTLCOLOR's brush (not to be deleted).
    HBRUSH OnCtlColor(CDC* pDC);
    // WM_ERASEBKGND without a picture: the first erase keeps what the control shows, every later
    // one puts it back.
    void SaveOrRestoreBackground(CDC* pDC);
    // WM_WINDOWPOSCHANGING: the pending size follows the rule.
    void OnWindowPosChanging(int* pcx, int* pcy) const;
    // The picture stretched smoothly over the client area, else the colour when opaque.
    void Draw(CDC* pDC);

protected:
    CWnd* m_pWnd;
    // Shown while the index is -1; owned.
    CxImage* m_pOwnPicture = nullptr;
    bool m_bTransparent = true;
    COLORREF m_crBackground = RGB(255, 255, 255);
    CBitmap m_bmpBackground;
    int m_iImageIndex = -1;
    int m_iSizeMode = PICTURE_SIZE_FREE;
    CSize m_sizeFixed{0, 0};
    double m_lfAspectRatio = 1.0;
};
