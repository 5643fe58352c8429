#include "controls/TextProperties.h"

#include <cstring>

#include "foundation/ParametersFile.h"
#include "platform/ui/DC.h"
#include "platform/ui/Font.h"

namespace
{
const char AXIS_TEXTS_SECTION[] = "Axis Texts";
// The output and clipping precision of stroke fonts.
constexpr BYTE OUT_STROKE_PRECISION = 3;
constexpr BYTE CLIP_STROKE_PRECISION = 2;

CString OrientationKey(const CString& strName)
{
    return strName + " orientation";
}
} // namespace

CTextProperties::CTextProperties()
{
    std::memset(&m_font, 0, sizeof(m_font));
    CFont font;
    if (font.CreateFont(18, 0, 0, 0, FW_MEDIUM, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_STROKE_PRECISION,
                        CLIP_STROKE_PRECISION, DRAFT_QUALITY, VARIABLE_PITCH | FF_ROMAN, "Times New Roman"))
        font.GetLogFont(&m_font);
    else
    {
        m_font.lfHeight = 18;
        m_font.lfWeight = FW_MEDIUM;
        std::strncpy(m_font.lfFaceName, "Times New Roman", LF_FACESIZE - 1);
    }
}

CTextProperties::~CTextProperties() = default;

void CTextProperties::SetAngle(int iDegrees)
{
    m_font.lfEscapement = iDegrees * 10;
    m_font.lfOrientation = iDegrees * 10;
}

void CTextProperties::CopyFrom(const CTextProperties& other)
{
    m_font = other.m_font;
    m_crBackground = other.m_crBackground;
    m_crText = other.m_crText;
    m_text = other.m_text;
    m_iBackgroundMode = other.m_iBackgroundMode;
    m_bEdited = other.m_bEdited;
}

void CTextProperties::Draw(int& iWidth, int& iHeight, CDC* pDC, int iLeft, int iTop, int iRight, int iBottom,
                           bool bFlag) const
{
    iWidth = iHeight = 0;
    if (!pDC)
        return;
    const int iOldMode = pDC->SetBkMode(m_iBackgroundMode);
    const COLORREF crOldBack = pDC->SetBkColor(m_crBackground);
    const CSize extent =
        m_text.Draw(pDC, CRect(iLeft, iTop, iRight, iBottom), m_font, GetAngle(), m_crText, bFlag);
    iWidth = extent.cx;
    iHeight = extent.cy;
    pDC->SetBkColor(crOldBack);
    pDC->SetBkMode(iOldMode);
}

bool CTextProperties::SaveOrientation(CParametersFile& file, const CString& strName) const
{
    file.SetInt(AXIS_TEXTS_SECTION, OrientationKey(strName), GetAngle());
    return true;
}

bool CTextProperties::LoadOrientation(CParametersFile& file, const CString& strName)
{
    m_iStoredOrientation = static_cast<int>(file.GetNumber(AXIS_TEXTS_SECTION, OrientationKey(strName)));
    return true;
}

bool CTextProperties::RemoveOrientation(CParametersFile& file, const CString& strName) const
{
    file.RemoveKey(AXIS_TEXTS_SECTION, OrientationKey(strName));
    return true;
}
