#pragma once

#include "data/GraphicLayer.h"
#include "foundation/RealPoint.h"
#include "foundation/StringsArray.h"
#include "platform/ui/GdiTypes.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CImageHeader;
class CZoltImage;

// One line of text over an image: a fixed text, the value of an item of the source image's header
// formatted by its type, or over a movie one word per frame. Over a movie a few keys beginning
// with "{Frame # " stand for the value of the frame shown (a ramped bias, set point or output, the
// frame's time, offset or list item), computed for each drawing without touching the header.
class CGraphicLayerParam : public CGraphicLayer
{
public:
    static constexpr int SOURCE_FIXED_TEXT = 0;
    static constexpr int SOURCE_HEADER = 1;
    static constexpr int SOURCE_WORDS = 2;
    static constexpr int TYPE_TEXT = 0;
    static constexpr int TYPE_INTEGER = 1;
    static constexpr int TYPE_REAL = 2;
    static constexpr int TYPE_MAGNITUDE = 3;
    // The words of a layer over a movie belong to the image: one list per header.
    static constexpr const char* SECTION_WORDS = "Parameter Layer Word List";
    static constexpr const char* KEY_NUMBER_OF_WORDS = "Number of words";
    // The keys of a movie's header that stand for the value of the frame shown, and their sections.
    static constexpr const char* FRAME_PREFIX = "{Frame # ";
    static constexpr const char* SECTION_OFFSETS = "Offsets List";
    static constexpr const char* SECTION_EVOLUTION = "Parameters Evolution";
    static constexpr const char* SECTION_GENERAL = "General Info";
    static constexpr const char* KEY_FRAME_OFFSET = "{Frame # Offset}";
    static constexpr const char* KEY_FRAME_BIAS = "{Frame # Bias}";
    static constexpr const char* KEY_FRAME_SET_POINT = "{Frame # SetPoint}";
    static constexpr const char* KEY_FRAME_OUTPUT = "{Frame # Output Value}";
    static constexpr const char* KEY_FRAME_TIME = "{Frame # Time}";

    CGraphicLayerParam();
    explicit CGraphicLayerParam(const CGraphicLayerParam* pSource);

    const char* GetRuntimeClassName() const override { return "CGraphicLayerParam"; }

    // The text with its top centre at the position (y from the bottom) of the drawn size; with a
    // proportional size the font height becomes that fraction of the width. The origin is unused.
    void Draw(CDC* pDC, SIZE size, int reserved, int x, int y) override;
    void DrawScaled(CDC* pDC, int width, int height, CCommonSTMViewInterface* pLayers, int x, int y) override;
    // Every member but the hidden state; the word list into its own section, or that section
    // removed for another source.
    void WriteToHeader(CImageHeader* pHeader, int index) override;
    void ReadFromHeader(CImageHeader* pHeader, CString description) override;
    // "Parameter: <title>", or the bare name without a title.
    CString GetName() const override;

    void CopyFrom(const CGraphicLayerParam& source);
    // The text the layer shows now.
    CString BuildText() const;
    CString GetDescription() const;
    CString GetTypeName() const;
    // The source image's header when it is an image or a movie; null otherwise.
    CImageHeader* GetSourceHeader() const;

    void ClearWords() { m_arrWords.RemoveAll(); }
    CString GetWord(int index) const;
    int GetWordCount() const { return m_arrWords.GetSize(); }
    void AddWord(const CString& word) { m_arrWords.Add(word); }
    // One word per line of the file; false, the list kept, when it cannot be read.
    bool LoadWordsFromFile(const CString& path);

    void SetSection(const CString& section) { m_strSection = section; }
    CString GetSection() const { return m_strSection; }
    void SetKey(const CString& key) { m_strKey = key; }
    CString GetKey() const { return m_strKey; }
    void SetFixedText(const CString& text) { m_strFixedText = text; }
    CString GetFixedText() const { return m_strFixedText; }
    void SetTitle(const CString& title) { m_strTitle = title; }
    CString GetTitle() const { return m_strTitle; }
    void SetValueType(int iType) { m_iValueType = iType; }
    int GetValueType() const { return m_iValueType; }
    void SetUnit(const CString& unit) { m_strUnit = unit; }
    CString GetUnit() const { return m_strUnit; }
    void SetSource(int iSource) { m_iSource = iSource; }
    int GetSource() const { return m_iSource; }
    void SetShowName(bool bShow) { m_bShowName = bShow; }
    bool IsShowName() const { return m_bShowName; }
    void SetTransparent(bool bTransparent) { m_bTransparent = bTransparent; }
    bool IsTransparent() const { return m_bTransparent; }
    void SetProportionalFontSize(bool bProportional) { m_bProportionalFontSize = bProportional; }
    bool IsProportionalFontSize() const { return m_bProportionalFontSize; }
    void SetFontProportion(double lfProportion) { m_lfFontProportion = lfProportion; }
    double GetFontProportion() const { return m_lfFontProportion; }
    void SetTextColor(COLORREF color) { m_crText = color; }
    COLORREF GetTextColor() const { return m_crText; }
    void SetBackgroundColor(COLORREF color) { m_crBackground = color; }
    COLORREF GetBackgroundColor() const { return m_crBackground; }
    void SetPosition(const CRealPoint& position) { m_ptPosition = position; }
    CRealPoint GetPosition() const { return m_ptPosition; }
    void SetFont(const LOGFONT& font) { m_font = font; }
    LOGFONT GetFont() const { return m_font; }
    // Whole degrees, kept as tenths in the font's escapement.
    void SetAngle(int iDegrees) { m_font.lfEscapement = 10 * iDegrees; }
    int GetAngle() const { return m_font.lfEscapement / 10; }
    // Not owned: the image or movie whose header gives the value.
    void SetSourceImage(CZoltImage* pImage) { m_pSourceImage = pImage; }
    CZoltImage* GetSourceImage() const { return m_pSourceImage; }

private:
    // The item of the source header the layer shows, the frame's own value put in its place over
    // a movie; false without a header.
    bool ReadValue(CImageHeader* pValues) const;

    CString m_strSection;
    CString m_strKey;
    CString m_strFixedText;
    CStringsArray m_arrWords;
    CString m_strTitle = "My parameter";
    int m_iValueType = TYPE_TEXT;
    CString m_strUnit;
    int m_iSource = SOURCE_FIXED_TEXT;
    bool m_bShowName = false;
    bool m_bTransparent = true;
    bool m_bProportionalFontSize = true;
    double m_lfFontProportion = 0.1;
    COLORREF m_crText = RGB(0, 0, 0);
    COLORREF m_crBackground = RGB(255, 255, 255);
    CRealPoint m_ptPosition = CRealPoint(0.5, 0.5);
    CZoltImage* m_pSourceImage = nullptr;
    LOGFONT m_font{};
};
