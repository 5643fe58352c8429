#include "data/GraphicLayerParam.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "data/ImageMovie.h"
#include "data/ZoltImage.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/Measure.h"
#include "foundation/NumberTexts.h"
#include "foundation/PathHelpers.h"
#include "foundation/Rounding.h"
#include "foundation/StringHelpers.h"
#include "foundation/ValueTexts.h"
#include "platform/ui/DC.h"
#include "platform/ui/Font.h"

namespace
{
constexpr const char* KEY_SECTION = "htitle";
constexpr const char* KEY_KEY = "hlabel";
constexpr const char* KEY_FIXED_TEXT = "fixedtext";
constexpr const char* KEY_UNIT = "hunit";
constexpr const char* KEY_TITLE = "paramlayername";
constexpr const char* KEY_TYPE = "htype";
constexpr const char* KEY_SOURCE = "source";
constexpr const char* KEY_SHOW_NAME = "showname";
constexpr const char* KEY_TRANSPARENT = "transparentbackground";
constexpr const char* KEY_PROPORTIONAL = "proportionalfontsize";
constexpr const char* KEY_PROPORTION = "fontproportion";
constexpr const char* KEY_TEXT_COLOR = "textcolor";
constexpr const char* KEY_BACKGROUND_COLOR = "backgroundcolor";
constexpr const char* KEY_POSITION = "position";
constexpr const char* KEY_FONT = "font";

const char* YesNo(bool b)
{
    return b ? "Yes" : "No";
}

bool ParseYesNo(CString value)
{
    return value.MakeLower() == "yes";
}

int TextToInt(const CString& value)
{
    return SaturateToInt(StringToDouble(value));
}

// "height|width|...|face": missing pieces leave their fields.
void ParseFont(const CString& value, LOGFONT* pFont)
{
    CStringArray pieces;
    SplitString(value, "|", &pieces);
    LONG* longs[] = {&pFont->lfHeight, &pFont->lfWidth, &pFont->lfEscapement, &pFont->lfOrientation,
                     &pFont->lfWeight};
    BYTE* bytes[] = {&pFont->lfItalic,  &pFont->lfUnderline,     &pFont->lfStrikeOut,
                     &pFont->lfCharSet, &pFont->lfOutPrecision,  &pFont->lfClipPrecision,
                     &pFont->lfQuality, &pFont->lfPitchAndFamily};
    for (int i = 0; i < pieces.GetSize(); ++i)
    {
        const CString piece = TrimString(pieces[i]);
        if (i < 5)
            *longs[i] = TextToInt(piece);
        else if (i < 13)
            *bytes[i - 5] = static_cast<BYTE>(TextToInt(piece));
        else if (i == 13)
        {
            std::memset(pFont->lfFaceName, 0, sizeof(pFont->lfFaceName));
            std::strncpy(pFont->lfFaceName, piece.GetString(), sizeof(pFont->lfFaceName) - 1);
        }
    }
}

CString FrameKey(const char* pszFormat, int frame)
{
    CString key;
    key.Format(pszFormat, frame);
    return key;
}
} // namespace

CGraphicLayerParam::CGraphicLayerParam() : CGraphicLayer(LAYER_NAME_PARAMETER)
{
    m_font.lfHeight = -20;
    m_font.lfOutPrecision = 4;
    m_font.lfQuality = 2;
    m_font.lfPitchAndFamily = 0x22;
    std::strncpy(m_font.lfFaceName, "Courier New", sizeof(m_font.lfFaceName) - 1);
}

CGraphicLayerParam::CGraphicLayerParam(const CGraphicLayerParam* pSource) : CGraphicLayer(pSource)
{
    if (pSource)
        CopyFrom(*pSource);
}

void CGraphicLayerParam::CopyFrom(const CGraphicLayerParam& source)
{
    if (&source == this)
        return;
    m_strSection = source.m_strSection;
    m_strKey = source.m_strKey;
    m_strFixedText = source.m_strFixedText;
    m_arrWords.Copy(source.m_arrWords);
    m_strTitle = source.m_strTitle;
    m_iValueType = source.m_iValueType;
    m_strUnit = source.m_strUnit;
    m_iSource = source.m_iSource;
    m_bShowName = source.m_bShowName;
    m_bTransparent = source.m_bTransparent;
    m_bProportionalFontSize = source.m_bProportionalFontSize;
    m_lfFontProportion = source.m_lfFontProportion;
    m_crText = source.m_crText;
    m_crBackground = source.m_crBackground;
    m_ptPosition = source.m_ptPosition;
    m_pSourceImage = source.m_pSourceImage;
    m_font = source.m_font;
}

CString CGraphicLayerParam::GetName() const
{
    return m_strTitle.IsEmpty() ? m_strName : m_strName + ": " + m_strTitle;
}

CString CGraphicLayerParam::GetTypeName() const
{
    switch (m_iValueType)
    {
    case TYPE_INTEGER:
        return "Number (integer)";
    case TYPE_REAL:
        return "Number (real)";
    case TYPE_MAGNITUDE:
        return "Magnitude";
    default:
        return "Text";
    }
}

CString CGraphicLayerParam::GetWord(int index) const
{
    return index >= 0 && index < m_arrWords.GetSize() ? m_arrWords[index] : CString();
}

bool CGraphicLayerParam::LoadWordsFromFile(const CString& path)
{
    CString text;
    if (!ReadFileToString(path, &text))
        return false;
    m_arrWords.RemoveAll();
    SplitString(text, "\r\n", &m_arrWords);
    return true;
}

CImageHeader* CGraphicLayerParam::GetSourceHeader() const
{
    if (!m_pSourceImage || (!m_pSourceImage->IsImage() && !m_pSourceImage->IsMovie()))
        return nullptr;
    return m_pSourceImage->GetHeader();
}

bool CGraphicLayerParam::ReadValue(CImageHeader* pValues) const
{
    CImageHeader* pHeader = GetSourceHeader();
    if (!pHeader)
        return false;
    const auto* pMovie = dynamic_cast<const CImageMovie*>(m_pSourceImage);
    const bool bFrameKey =
        pMovie && m_strKey.Left(static_cast<int>(std::strlen(FRAME_PREFIX))) == FRAME_PREFIX;
    if (!bFrameKey)
    {
        if (pHeader->HasKey(m_strSection, m_strKey))
            pValues->SetString(m_strSection, m_strKey,
                               pHeader->GetString(m_strSection, m_strKey, "String", false));
        return true;
    }
    // The value of the frame shown, put where the layer reads it; the movie's header stays as it is.
    const int frame = pMovie->GetCurrentFrame(TRUE);
    const int frames = std::max(pMovie->GetNumberOfFrames(true), 2);
    const auto ramp = [&](const CString& initialKey, const CString& finalKey)
    {
        const CMeasure initial = pHeader->GetMeasure(SECTION_EVOLUTION, initialKey);
        const CMeasure final = pHeader->GetMeasure(SECTION_EVOLUTION, finalKey);
        pValues->SetMeasure(m_strSection, m_strKey, initial + ((final - initial) * frame) / (frames - 1));
    };
    if (m_strSection == SECTION_OFFSETS && m_strKey == KEY_FRAME_OFFSET)
    {
        const CString key = FrameKey("Frame %03d offset", frame);
        if (pHeader->HasKey(m_strSection, key))
            pValues->SetString(m_strSection, m_strKey,
                               pHeader->GetString(m_strSection, key, "String", false));
    }
    else if (m_strSection == SECTION_EVOLUTION && m_strKey == KEY_FRAME_BIAS)
        ramp("Initial Bias", "Final Bias");
    else if (m_strSection == SECTION_EVOLUTION && m_strKey == KEY_FRAME_SET_POINT)
        ramp("Initial Set Point", "Final Set Point");
    else if (m_strSection == SECTION_EVOLUTION && m_strKey == KEY_FRAME_OUTPUT)
    {
        const CString channel = pHeader->GetString(SECTION_EVOLUTION, "Output Channel", "String", false);
        ramp("Initial " + channel + " Value", "Final " + channel + " Value");
    }
    else if (m_strSection == SECTION_GENERAL && m_strKey == KEY_FRAME_TIME)
    {
        const double seconds = std::trunc(pMovie->GetTotalTimeIn("s") * frame / (frames - 1));
        pValues->SetMeasure(m_strSection, m_strKey, CMeasure(std::isfinite(seconds) ? seconds : 0.0, "s"));
    }
    else if (m_strSection == SECTION_GENERAL && m_strKey.GetLength() >= 11)
    {
        const CString list = m_strKey.Mid(9, m_strKey.GetLength() - 10) + " list";
        pValues->SetString(m_strSection, m_strKey,
                           pHeader->GetString(list, FrameKey("Frame %03d", frame), "String", false));
    }
    else if (pHeader->HasKey(m_strSection, m_strKey))
        pValues->SetString(m_strSection, m_strKey,
                           pHeader->GetString(m_strSection, m_strKey, "String", false));
    return true;
}

CString CGraphicLayerParam::BuildText() const
{
    if (m_iSource == SOURCE_FIXED_TEXT)
        return m_strFixedText;
    if (m_iSource == SOURCE_WORDS)
    {
        const auto* pMovie = dynamic_cast<const CImageMovie*>(m_pSourceImage);
        return pMovie ? GetWord(pMovie->GetCurrentFrame(TRUE)) : CString();
    }
    if (m_iSource != SOURCE_HEADER)
        return CString();
    CImageHeader values;
    if (!ReadValue(&values))
        return CString();
    CString text;
    switch (m_iValueType)
    {
    case TYPE_INTEGER:
        text.Format("%d", RoundToNearestInt(values.GetNumber(m_strSection, m_strKey)));
        break;
    case TYPE_REAL:
        text.Format("%.6g", values.GetNumber(m_strSection, m_strKey));
        break;
    case TYPE_MAGNITUDE:
    {
        const CMeasure measure = values.GetMeasure(m_strSection, m_strKey).GetNormalized();
        const CString unit = m_strUnit.IsEmpty() ? measure.GetUnit(true) : m_strUnit;
        text.Format("%.6g %s", measure.GetValue(unit), unit.GetString());
        break;
    }
    default:
        text = values.GetString(m_strSection, m_strKey, "String", false);
    }
    return m_bShowName ? m_strTitle + ": " + text : text;
}

void CGraphicLayerParam::Draw(CDC* pDC, SIZE size, int, int, int)
{
    if (!m_bActive || !pDC)
        return;
    const CString text = BuildText();
    if (m_bProportionalFontSize)
        m_font.lfHeight = SaturateToInt(std::trunc(m_lfFontProportion * size.cx));
    m_font.lfEscapement = 10 * (m_font.lfEscapement / 10);
    CFont font;
    if (!font.CreateFontIndirect(&m_font))
        return;
    CFont* pOldFont = pDC->SelectObject(&font);
    const COLORREF oldText = pDC->SetTextColor(m_crText);
    const int oldMode = pDC->SetBkMode(m_bTransparent ? TRANSPARENT : OPAQUE);
    const COLORREF oldBackground = m_bTransparent ? 0 : pDC->SetBkColor(m_crBackground);
    const UINT oldAlign = pDC->SetTextAlign(TA_CENTER | TA_TOP);
    pDC->TextOut(SaturateToInt(std::trunc(size.cx * m_ptPosition.x)),
                 SaturateToInt(std::trunc((1.0 - m_ptPosition.y) * size.cy)), text);
    pDC->SetTextAlign(oldAlign);
    if (!m_bTransparent)
        pDC->SetBkColor(oldBackground);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldText);
    pDC->SelectObject(pOldFont);
}

void CGraphicLayerParam::DrawScaled(CDC* pDC, int width, int height, CCommonSTMViewInterface*, int x, int y)
{
    Draw(pDC, SIZE{width, height}, 0, x, y);
}

CString CGraphicLayerParam::GetDescription() const
{
    CString text = CString(ITEM_NAME) + m_strName + "; ";
    CString item;
    for (const auto& [pszKey, value] : {std::pair{KEY_SECTION, m_strSection},
                                        {KEY_KEY, m_strKey},
                                        {KEY_FIXED_TEXT, m_strFixedText},
                                        {KEY_UNIT, m_strUnit},
                                        {KEY_TITLE, m_strTitle}})
    {
        item.Format("%s: %s; ", pszKey, value.GetString());
        text += item;
    }
    item.Format("%s: %d; %s: %d; ", KEY_TYPE, m_iValueType, KEY_SOURCE, m_iSource);
    text += item;
    item.Format("%s: %s; %s: %s; %s: %s; ", KEY_SHOW_NAME, YesNo(m_bShowName), KEY_TRANSPARENT,
                YesNo(m_bTransparent), KEY_PROPORTIONAL, YesNo(m_bProportionalFontSize));
    text += item;
    item.Format("%s: %.6g; ", KEY_PROPORTION, m_lfFontProportion);
    text += item;
    item.Format("%s: rgb(%d, %d, %d); %s: rgb(%d, %d, %d); ", KEY_TEXT_COLOR, GetRValue(m_crText),
                GetGValue(m_crText), GetBValue(m_crText), KEY_BACKGROUND_COLOR, GetRValue(m_crBackground),
                GetGValue(m_crBackground), GetBValue(m_crBackground));
    text += item;
    item.Format("%s: (%.6g, %.6g); ", KEY_POSITION, m_ptPosition.x, m_ptPosition.y);
    text += item;
    const LOGFONT& f = m_font;
    item.Format("%s: %d|%d|%d|%d|%d|%d|%d|%d|%d|%d|%d|%d|%d|%s; ", KEY_FONT, static_cast<int>(f.lfHeight),
                static_cast<int>(f.lfWidth), static_cast<int>(f.lfEscapement),
                static_cast<int>(f.lfOrientation), static_cast<int>(f.lfWeight), f.lfItalic, f.lfUnderline,
                f.lfStrikeOut, f.lfCharSet, f.lfOutPrecision, f.lfClipPrecision, f.lfQuality,
                f.lfPitchAndFamily, f.lfFaceName);
    return text + item;
}

void CGraphicLayerParam::WriteToHeader(CImageHeader* pHeader, int index)
{
    if (!pHeader)
        return;
    pHeader->SetString(SECTION, GetLayerKey(index), GetDescription());
    if (m_iSource != SOURCE_WORDS)
    {
        pHeader->RemoveSection(SECTION_WORDS);
        return;
    }
    pHeader->SetInt(SECTION_WORDS, KEY_NUMBER_OF_WORDS, m_arrWords.GetSize());
    for (int i = 0; i < m_arrWords.GetSize(); ++i)
        pHeader->SetString(SECTION_WORDS, FrameKey("Text %03d", i), m_arrWords[i]);
}

void CGraphicLayerParam::ReadFromHeader(CImageHeader* pHeader, CString description)
{
    CStringArray pieces;
    SplitString(description, ";", &pieces);
    for (int i = 0; i < pieces.GetSize(); ++i)
    {
        const int colon = pieces[i].Find(':');
        if (colon < 0)
            break;
        CString key = TrimString(pieces[i].Left(colon));
        key.MakeLower();
        const CString value = TrimString(pieces[i].Mid(colon + 1));
        if (key == KEY_SECTION)
            m_strSection = value;
        else if (key == KEY_KEY)
            m_strKey = value;
        else if (key == KEY_UNIT)
            m_strUnit = value;
        else if (key == KEY_FIXED_TEXT)
            m_strFixedText = value;
        else if (key == KEY_TITLE)
            m_strTitle = value;
        else if (key == KEY_TYPE)
            m_iValueType = TextToInt(value);
        else if (key == KEY_SOURCE)
            m_iSource = TextToInt(value);
        else if (key == KEY_SHOW_NAME)
            m_bShowName = ParseYesNo(value);
        else if (key == KEY_TRANSPARENT)
            m_bTransparent = ParseYesNo(value);
        else if (key == KEY_PROPORTIONAL)
            m_bProportionalFontSize = ParseYesNo(value);
        else if (key == KEY_PROPORTION)
            m_lfFontProportion = StringToDouble(value);
        else if (key == KEY_TEXT_COLOR)
            m_crText = ParseRgbColor(value);
        else if (key == KEY_BACKGROUND_COLOR)
            m_crBackground = ParseRgbColor(value);
        else if (key == KEY_POSITION)
            m_ptPosition = ParseRealPoint(value);
        else if (key == KEY_FONT)
            ParseFont(value, &m_font);
    }
    if (m_iSource != SOURCE_WORDS || !pHeader)
        return;
    // The count is believed only as far as the words present.
    const int count = SaturateToInt(pHeader->GetNumber(SECTION_WORDS, KEY_NUMBER_OF_WORDS));
    for (int i = 0; i < count; ++i)
    {
        const CString key = FrameKey("Text %03d", i);
        if (!pHeader->HasKey(SECTION_WORDS, key))
        {
            LogMessage("[CGraphicLayerParam::ReadFromHeader] %d words claimed, %d present", count, i);
            break;
        }
        m_arrWords.Add(pHeader->GetString(SECTION_WORDS, key, "String", false));
    }
}
