#include "litho/instructions/LithoInstText.h"

#include <deque>
#include <new>

#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PathHelpers.h"
#include "litho/LithoSettings.h"
#include "litho/expression/PolynomialTree.h"
#include "litho/instructions/LithoExpressions.h"
#include "litho/instructions/LithoFigureGeometry.h"
#include "litho/instructions/LithoFont.h"
#include "litho/instructions/LithoFontCache.h"

namespace
{
bool Evaluate(const _PolynomialMember* pExpression, double* plfValue)
{
    return pExpression && LithoEvaluateNumber(pExpression, nullptr, plfValue);
}

// The copy gets the text of the source's expression.
void CopyText(_PolynomialMember* pTarget, const _PolynomialMember* pSource)
{
    if (pTarget)
        SetText(pTarget, GetText(pSource));
}

const CLithoFont* DefaultFont()
{
    CLithoSettings* pSettings = GetLithoSettings();
    return pSettings ? pSettings->GetDefaultFont() : nullptr;
}
} // namespace

CLithoInstText::CLithoInstText()
{
    m_block.m_iBlockKind = LITHO_BLOCK_TEXT;
    m_block.m_pExtra = &m_text;
    m_text.m_pBlock = &m_block;
}

CLithoInstText::CLithoInstText(const CLithoInstText& other) : CLithoInstBlock(other)
{
    m_block.m_pExtra = &m_text;
    m_text.m_pBlock = &m_block;
    m_text.m_iAlignment = other.m_text.m_iAlignment;
    SetInitialConstants();
    double size = 0.0;
    if (!Evaluate(other.m_text.m_pSize, &size))
        return;
    m_text.m_strFontName = other.m_text.m_strFontName;
    m_text.m_strText = other.m_text.m_strText;
    const CLithoFont* pFont = ResolveFont(m_text.m_strFontName);
    if (!pFont)
    {
        // Without a font the copy keeps what was written, without glyphs.
        LogMessage("[CLithoInstText] No font for a copy of \"%s\"", m_text.m_strText.GetString());
        SetSizeExpression(CopyTree(other.m_text.m_pSize));
        SetStretchExpression(CopyTree(other.m_text.m_pStretch));
        SetPositionExpressions(CopyTree(other.m_text.m_pX), CopyTree(other.m_text.m_pY));
        return;
    }
    pFont->BuildText(m_text.m_strText, size, this);
    SetSizeExpression(CopyTree(other.m_text.m_pSize));
    double stretch = 0.0;
    if (!Evaluate(other.m_text.m_pStretch, &stretch))
        return;
    Scale(stretch, 1.0);
    CRealPoint position;
    if (!other.GetPosition(&position))
        return;
    Move(position.x, position.y);
    CopyText(m_text.m_pSize, other.m_text.m_pSize);
    CopyText(m_text.m_pStretch, other.m_text.m_pStretch);
    CopyText(m_text.m_pX, other.m_text.m_pX);
    CopyText(m_text.m_pY, other.m_text.m_pY);
}

CLithoInstText::~CLithoInstText()
{
    for (_PolynomialMember* pExpression : {m_text.m_pX, m_text.m_pY, m_text.m_pSize, m_text.m_pStretch})
        FreeTree(pExpression);
}

CLithoInstruction* CLithoInstText::CreateCopy() const
{
    return new (std::nothrow) CLithoInstText(*this);
}

void CLithoInstText::SetInitialConstants()
{
    SetSizeExpression(LithoNumberConstant(1.0));
    SetStretchExpression(LithoNumberConstant(1.0));
    SetPositionExpressions(LithoNumberConstant(0.0), LithoNumberConstant(0.0));
}

void CLithoInstText::SetLineConstants(double lfSize)
{
    SetInitialConstants();
    SetSizeExpression(LithoNumberConstant(lfSize));
}

void CLithoInstText::DeleteGlyphs()
{
    while (!IsEmpty())
        DeleteChild(GetChildCount() - 1);
}

void CLithoInstText::SetContents(const CString& text, _PolynomialMember* pSize, _PolynomialMember* pX,
                                 _PolynomialMember* pY, _PolynomialMember* pStretch, const CString& fontName)
{
    BuildGlyphs(text, pSize, pStretch, fontName);
    double x = 0.0;
    double y = 0.0;
    // A position of variables leaves the glyphs at the origin: they are placed once, here.
    if (Evaluate(pX, &x) && Evaluate(pY, &y))
        Move(x, y);
    SetPositionExpressions(pX, pY);
}

void CLithoInstText::BuildGlyphs(const CString& text, _PolynomialMember* pSize, _PolynomialMember* pStretch,
                                 const CString& fontName)
{
    DeleteGlyphs();
    SetInitialConstants();
    if (!pStretch)
        pStretch = LithoNumberConstant(1.0);
    const CString sizeText = ::GetText(pSize);
    const CString stretchText = ::GetText(pStretch);
    double size = 0.0;
    if (!Evaluate(pSize, &size))
    {
        FreeTree(pSize);
        FreeTree(pStretch);
        return;
    }
    const CLithoFont* pFont = ResolveFont(fontName);
    if (!pFont)
    {
        ShowMessageBox("Font not found.", MB_ICONHAND);
        FreeTree(pSize);
        FreeTree(pStretch);
        return;
    }
    pFont->BuildText(text, size, this);
    m_text.m_strText = text;
    SetSizeExpression(pSize);
    CLithoSettings* pSettings = GetLithoSettings();
    m_text.m_strFontName = !fontName.IsEmpty() ? fontName : pSettings ? pSettings->GetFontFile() : CString();
    double stretch = 0.0;
    if (Evaluate(pStretch, &stretch))
    {
        Scale(stretch, 1.0);
        ::SetText(m_text.m_pSize, sizeText);
        ::SetText(m_text.m_pStretch, stretchText);
    }
    FreeTree(pStretch);
}

const CLithoFont* CLithoInstText::ResolveFont(const CString& fontName)
{
    if (fontName.IsEmpty())
        return DefaultFont();
    CLithoFontCache* pCache = GetLithoFontCache();
    if (const CLithoFont* pFont = pCache ? pCache->GetFont(fontName) : nullptr)
        return pFont;
    ShowMessage("Could not load font \"" + fontName + "\". Default font will be used.");
    return DefaultFont();
}

void CLithoInstText::SetPositionExpressions(_PolynomialMember* pX, _PolynomialMember* pY)
{
    LithoReplaceExpression(&m_text.m_pX, pX);
    LithoReplaceExpression(&m_text.m_pY, pY);
}

void CLithoInstText::SetSizeExpression(_PolynomialMember* pSize)
{
    LithoReplaceExpression(&m_text.m_pSize, pSize);
}

void CLithoInstText::SetStretchExpression(_PolynomialMember* pStretch)
{
    LithoReplaceExpression(&m_text.m_pStretch, pStretch);
}

BOOL CLithoInstText::GetPosition(CRealPoint* pPosition) const
{
    double x = 0.0;
    double y = 0.0;
    if (!Evaluate(m_text.m_pX, &x) || !Evaluate(m_text.m_pY, &y))
        return FALSE;
    if (pPosition)
        *pPosition = CRealPoint(x, y);
    return TRUE;
}

CString CLithoInstText::GetSourceCode(int iDepth, bool bRegenerate) const
{
    const char quote = m_text.m_strText.Find('"') >= 0 ? '\'' : '"';
    CString text = CLithoInstruction::GetSourceCode(iDepth, bRegenerate);
    text += CString("Text (text = ") + quote + m_text.m_strText + quote + ", ";
    if (m_text.m_pX)
        text += "position = (" + ::GetText(m_text.m_pX) + ", " + ::GetText(m_text.m_pY) + "), ";
    double stretch = 0.0;
    if (!Evaluate(m_text.m_pStretch, &stretch))
        return CString();
    text += "size = " + ::GetText(m_text.m_pSize);
    if (stretch != 1.0)
        text += ", stretch = " + ::GetText(m_text.m_pStretch);
    if (!m_text.m_strFontName.IsEmpty())
        text += ", font = \"" + GetFileNameWithExtension(m_text.m_strFontName) + "\"";
    return text + ")";
}

void CLithoInstText::Scale(double lfFactorX, double lfFactorY)
{
    if (!IsConstant(m_text.m_pSize) || !IsConstant(m_text.m_pX) || !IsConstant(m_text.m_pY))
        return;
    double size = 0.0;
    if (!Evaluate(m_text.m_pSize, &size))
        return;
    SetSizeExpression(LithoNumberConstant(size * lfFactorY));
    CRealPoint position;
    if (!GetPosition(&position))
        return;
    SetPositionExpressions(LithoNumberConstant(position.x * lfFactorX),
                           LithoNumberConstant(position.y * lfFactorY));
    double stretch = 0.0;
    if (!Evaluate(m_text.m_pStretch, &stretch))
        return;
    if (lfFactorY != 0.0)
        SetStretchExpression(LithoNumberConstant(stretch * (lfFactorX / lfFactorY)));
    CLithoInstBlock::Scale(lfFactorX, lfFactorY);
}

void CLithoInstText::Notify(int iArgument)
{
    std::deque<CLithoInstBlock*> blocks{this};
    while (!blocks.empty())
    {
        const CLithoInstBlock* pBlock = blocks.front();
        blocks.pop_front();
        for (int i = 0; i < pBlock->GetChildCount(); ++i)
        {
            CLithoInstruction* pChild = pBlock->GetChild(i);
            if (!dynamic_cast<CLithoInstText*>(pChild))
                pChild->Notify(iArgument);
            if (auto* pInner = dynamic_cast<CLithoInstBlock*>(pChild))
                blocks.push_back(pInner);
        }
    }
}

void CLithoInstText::Move(double lfOffsetX, double lfOffsetY)
{
    CRealPoint position;
    if (!GetPosition(&position))
        return;
    SetPositionExpressions(LithoNumberConstant(position.x + lfOffsetX),
                           LithoNumberConstant(position.y + lfOffsetY));
    CLithoInstBlock::Move(lfOffsetX, lfOffsetY);
}
