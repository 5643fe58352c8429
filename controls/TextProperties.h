#pragma once

#include "foundation/FormattedString.h"
#include "platform/ui/GdiTypes.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CDC;
class CParametersFile;

// Everything needed to draw one formatted text on an image or a graph: font (its escapement and
// orientation carry the angle in tenths of a degree), colours, background mode (1 transparent,
// 2 opaque) and the rich text. The orientation of axis texts is kept in a parameters file,
// section "Axis Texts", key "<item> orientation".
class CTextProperties
{
public:
    CTextProperties();
    virtual ~CTextProperties();
    CTextProperties(const CTextProperties&) = default;
    CTextProperties& operator=(const CTextProperties&) = default;

    void SetFont(const LOGFONT& font) { m_font = font; }
    void GetFont(LOGFONT& font) const { font = m_font; }
    void SetAngle(int iDegrees);
    int GetAngle() const { return m_font.lfOrientation / 10; }
    void SetTextColor(COLORREF color) { m_crText = color; }
    COLORREF GetTextColor() const { return m_crText; }
    void SetBackgroundColor(COLORREF color) { m_crBackground = color; }
    COLORREF GetBackgroundColor() const { return m_crBackground; }
    void SetBackgroundMode(int iMode) { m_iBackgroundMode = iMode; }
    int GetBackgroundMode() const { return m_iBackgroundMode; }
    // Font height over the smaller side of the window that shows the text; its users write it.
    void SetRelativeSize(double lfSize) { m_lfRelativeSize = lfSize; }
    double GetRelativeSize() const { return m_lfRelativeSize; }
    void SetEdited(bool bEdited) { m_bEdited = bEdited; }
    bool IsEdited() const { return m_bEdited; }
    CFormattedString GetText() const { return m_text; }
    void SetText(const CFormattedString& text) { m_text = text; }
    // -1 until an orientation was read.
    int GetStoredOrientation() const { return m_iStoredOrientation; }

    // Font, colours, text, background mode and the edited flag; not the relative size nor the
    // stored orientation.
    void CopyFrom(const CTextProperties& other);

    // Draws the text from the rectangle's top-left, bottom-left, bottom-right or top-right corner
    // for the angles 0, 90, 180 and 270, with its superscripts, subscripts and Symbol runs (only
    // measured without bFlag); the extent comes back in the size.
    void Draw(int& iWidth, int& iHeight, CDC* pDC, int iLeft, int iTop, int iRight, int iBottom,
              bool bFlag) const;

    bool SaveOrientation(CParametersFile& file, const CString& strName) const;
    // A missing key reads as 0.
    bool LoadOrientation(CParametersFile& file, const CString& strName);
    bool RemoveOrientation(CParametersFile& file, const CString& strName) const;

private:
    LOGFONT m_font;
    COLORREF m_crText = 0;
    COLORREF m_crBackground = 0xFFFFFF;
    int m_iBackgroundMode = 1;
    CFormattedString m_text;
    double m_lfRelativeSize = 0.0;
    bool m_bEdited = false;
    int m_iStoredOrientation = -1;
};
