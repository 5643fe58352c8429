#pragma once

#include "litho/instructions/LithoInstBlock.h"

class CLithoFont;

inline constexpr int LITHO_BLOCK_TEXT = 5;
// How the layout places each line against the position: centred, or ending at it.
inline constexpr int LITHO_TEXT_ALIGN_CENTRE = 1;
inline constexpr int LITHO_TEXT_ALIGN_RIGHT = 3;

// The kind data of a text block.
struct LithoText_t
{
    // As written, "\n" (backslash and n) breaking lines.
    CString m_strText;
    _PolynomialMember* m_pX = nullptr;
    _PolynomialMember* m_pY = nullptr;
    // The height of the font's "A" in nm.
    _PolynomialMember* m_pSize = nullptr;
    // The horizontal stretch, 1 as designed.
    _PolynomialMember* m_pStretch = nullptr;
    int m_iAlignment = LITHO_TEXT_ALIGN_CENTRE;
    // As written; the settings' font file when the statement named none.
    CString m_strFontName;
    LithoBlock_t* m_pBlock = nullptr;
    int m_iReserved = 0;
    int m_iReservedCode = -1;
};

// Text: a string written with a stroke font, as glyph blocks (one nested text per line of a text
// with line breaks) placed at a position, at a size and stretch. Its expressions are kept as
// written, so the source text stays as the user wrote it; the glyphs are laid out once, when the
// text is built or copied, never during a run. It owns its expressions.
class CLithoInstText : public CLithoInstBlock
{
public:
    CLithoInstText();
    // Rebuilds the glyphs from the text, the size, the stretch, the position and the font.
    CLithoInstText(const CLithoInstText& other);
    ~CLithoInstText() override;

    const char* GetRuntimeClassName() const override { return "CLithoInstText"; }
    CLithoInstruction* CreateCopy() const override;

    // The compiler's step: the glyphs laid out, moved to the position, the expressions kept. Takes
    // every expression; pStretch may be null.
    void SetContents(const CString& text, _PolynomialMember* pSize, _PolynomialMember* pX,
                     _PolynomialMember* pY, _PolynomialMember* pStretch, const CString& fontName);
    // Takes pSize and pStretch (may be null); nothing is laid out when the size does not
    // evaluate or no font is found.
    void BuildGlyphs(const CString& text, _PolynomialMember* pSize, _PolynomialMember* pStretch,
                     const CString& fontName);
    // The named font, or the settings' default one (with a message when the named one does not
    // load); null when neither is there.
    static const CLithoFont* ResolveFont(const CString& fontName);

    void SetText(const CString& text) { m_text.m_strText = text; }
    CString GetText() const { return m_text.m_strText; }
    void SetFontName(const CString& name) { m_text.m_strFontName = name; }
    CString GetFontName() const { return m_text.m_strFontName; }
    int GetAlignment() const { return m_text.m_iAlignment; }
    // The setters take the expressions and free what they replace.
    void SetPositionExpressions(_PolynomialMember* pX, _PolynomialMember* pY);
    void SetSizeExpression(_PolynomialMember* pSize);
    void SetStretchExpression(_PolynomialMember* pStretch);
    const LithoText_t* GetTextData() const { return &m_text; }
    // FALSE unless both coordinates evaluate.
    BOOL GetPosition(CRealPoint* pPosition) const;
    // A line of a text with breaks: size, stretch 1 and position 0 as constants.
    void SetLineConstants(double lfSize);

    CString GetSourceCode(int iDepth, bool bRegenerate) const override;
    void Scale(double lfFactorX, double lfFactorY) override;
    // A text keeps its orientation.
    void Rotate(double) override {}
    void Notify(int iArgument) override;
    void Move(double lfOffsetX, double lfOffsetY) override;
    bool HasDrawing() const override { return true; }

private:
    // Size and stretch 1, position 0, as constants written so.
    void SetInitialConstants();
    void DeleteGlyphs();

    LithoText_t m_text;
};
