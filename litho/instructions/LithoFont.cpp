#include "litho/instructions/LithoFont.h"

#include <new>

#include "data/Graph.h"
#include "foundation/Logger.h"
#include "foundation/PathHelpers.h"
#include "foundation/ZoltStream.h"
#include "litho/compiler/LithoCompiler.h"
#include "litho/instructions/LithoInstChar.h"
#include "litho/instructions/LithoInstLine.h"
#include "litho/instructions/LithoInstText.h"
#include "platform/win/CRuntime.h"

namespace
{
constexpr const char* FONT_FILE_TITLE = "Zolt Lithography font file";
constexpr const char* END_LINE = "    end";
constexpr int REFERENCE_CODE = 'A';

bool BeginsWithNoCase(const CString& line, const char* pszPrefix)
{
    const CString prefix(pszPrefix);
    return line.GetLength() >= prefix.GetLength() && line.Left(prefix.GetLength()).CompareNoCase(prefix) == 0;
}

bool IsSectionHeader(const CString& line)
{
    return !line.IsEmpty() && (line[0] == 'C' || line[0] == 'c');
}

bool IsEndLine(const CString& line)
{
    return BeginsWithNoCase(line, END_LINE);
}

// The code a header names, or -1 when it names none that can be stored.
int ScanHeader(const CString& header)
{
    char character = 0;
    if (SscanfC(header.GetString(), "Character '%c':", &character) != 1)
        return -1;
    const int code = static_cast<unsigned char>(character);
    return code < CLithoFont::CHARACTER_COUNT ? code : -1;
}

CRealPoint ScanAmplitude(const CString& line)
{
    double x = 0.0;
    double y = 0.0;
    if (SscanfC(line.GetString(), "    Amplitude (%lf, %lf)", &x, &y) != 2)
        return CRealPoint(0.0, 0.0);
    return CRealPoint(x, y);
}

// The Line statement a stroke line holds, compiled by a compiler of the font's own, so that a
// font loaded while a program compiles (its Text asks for the font) leaves that compilation alone.
// Null for a line that holds no Line statement the compiler accepts.
CLithoInstLine* CompileStroke(CLithoCompiler& compiler, const CString& line)
{
    const int start = line.FindOneOf("Ll");
    if (start < 0)
        return nullptr;
    CArray<CToken> tokens;
    CToken errorToken;
    if (!compiler.Tokenize(line.Mid(start), tokens, &errorToken, 1, 0) || tokens.IsEmpty() ||
        tokens[0].GetText().CompareNoCase("Line") != 0)
        return nullptr;
    CLithoInstruction* pInstruction = compiler.ParseStatement(tokens);
    auto* pLine = dynamic_cast<CLithoInstLine*>(pInstruction);
    if (!pLine)
    {
        delete pInstruction;
        return nullptr;
    }
    pLine->SetTokens(nullptr);
    return pLine;
}
} // namespace

CLithoFont::CLithoFont() = default;

CLithoFont::~CLithoFont() = default;

bool CLithoFont::IsFontFile(const CString& fileName)
{
    if (!FileExists(fileName))
        return false;
    CZoltStream stream;
    CString first;
    CString second;
    if (!stream.Open(fileName) || !stream.ReadString(first) || !stream.ReadString(second))
        return false;
    bool bSigned = false;
    for (const char* pszSignature : NATIVE_SIGNATURE_LINES)
        bSigned = bSigned || BeginsWithNoCase(first, pszSignature);
    return bSigned && BeginsWithNoCase(second, FONT_FILE_TITLE);
}

int CLithoFont::Load(const CString& fileName)
{
    if (!IsFontFile(fileName))
        return -1;
    CZoltStream stream;
    CString line;
    if (!stream.Open(fileName) || !stream.ReadString(line) || !stream.ReadString(line))
        return 0;
    CLithoCompiler compiler;
    while (stream.ReadString(line))
        if (IsSectionHeader(line))
            ReadSection(stream, line, compiler);
    return 0;
}

void CLithoFont::ReadSection(CZoltStream& stream, const CString& header, CLithoCompiler& compiler)
{
    const int code = ScanHeader(header);
    CString line;
    if (!stream.ReadString(line))
        return;
    std::unique_ptr<CLithoInstBlock> pGlyph;
    if (code >= 0)
    {
        m_amplitudes[code] = ScanAmplitude(line);
        pGlyph.reset(new CLithoInstBlock());
    }
    else
        LogMessage("[CLithoFont::Load] Section skipped: %s", header.GetString());
    // The opening line.
    if (!stream.ReadString(line))
        line.Empty();
    while (stream.ReadString(line) && !IsEndLine(line))
    {
        if (!pGlyph)
            continue;
        CLithoInstLine* pStroke = nullptr;
        try
        {
            pStroke = CompileStroke(compiler, line);
        }
        catch (const std::bad_alloc&)
        {
            LogMessage("[CLithoFont::Load] Out of memory reading a stroke of %s",
                       stream.GetFileName().GetString());
        }
        if (!pStroke)
            LogMessage("[CLithoFont::Load] Stroke dropped: %s", line.GetString());
        else if (pGlyph->AddChild(pStroke) < 0)
            delete pStroke;
    }
    if (pGlyph)
        m_pGlyphs[code] = std::move(pGlyph);
}

CRealPoint CLithoFont::GetAmplitude(int iCode) const
{
    return iCode >= 0 && iCode < CHARACTER_COUNT ? m_amplitudes[iCode] : CRealPoint(0.0, 0.0);
}

const CLithoInstBlock* CLithoFont::GetGlyph(int iCode) const
{
    return iCode >= 0 && iCode < CHARACTER_COUNT ? m_pGlyphs[iCode].get() : nullptr;
}

double CLithoFont::GetScale(double lfSize) const
{
    if (lfSize == 0.0)
        return 1.0;
    const double height = m_amplitudes[REFERENCE_CODE].y;
    if (height == 0.0)
    {
        LogMessage("[CLithoFont] The font's \"A\" has no height: the text is laid out unscaled");
        return 1.0;
    }
    return lfSize / height;
}

void CLithoFont::AppendGlyph(int iCode, double lfSize, CLithoInstBlock* pBlock) const
{
    const CLithoInstBlock* pGlyph = GetGlyph(iCode);
    if (!pBlock || !pGlyph)
        return;
    for (int i = 0; i < pGlyph->GetChildCount(); ++i)
    {
        CLithoInstruction* pCopy = pGlyph->GetChild(i)->CreateCopy();
        if (pCopy && pBlock->AddChild(pCopy) < 0)
            delete pCopy;
    }
    if (lfSize != 0.0)
    {
        const double factor = GetScale(lfSize);
        pBlock->Scale(factor, factor);
    }
}

void CLithoFont::BuildTextLine(const CString& text, double lfSize, CLithoInstBlock* pBlock) const
{
    if (!pBlock)
        return;
    double pen = 0.0;
    for (int i = 0; i < text.GetLength(); ++i)
    {
        const int code =
            static_cast<unsigned char>(text[i]) < CHARACTER_COUNT ? static_cast<unsigned char>(text[i]) : 0;
        auto* pChar = new (std::nothrow) CLithoInstChar(*this, code);
        if (!pChar)
            return;
        pChar->Move(pen, 0.0);
        if (pBlock->AddChild(pChar) < 0)
        {
            delete pChar;
            return;
        }
        pen += m_amplitudes[code].x;
    }
    // The block's own operations: a text's position stays its anchor.
    if (lfSize != 0.0)
    {
        const double factor = GetScale(lfSize);
        pBlock->CLithoInstBlock::Scale(factor, factor);
    }
    const auto* pText = dynamic_cast<const CLithoInstText*>(pBlock);
    const int alignment = pText ? pText->GetAlignment() : 0;
    const double extent = pBlock->GetExtent().x;
    if (alignment == LITHO_TEXT_ALIGN_CENTRE)
        pBlock->CLithoInstBlock::Move(-extent / 2.0, 0.0);
    else if (alignment == LITHO_TEXT_ALIGN_RIGHT)
        pBlock->CLithoInstBlock::Move(-extent, 0.0);
}

void CLithoFont::BuildText(const CString& text, double lfSize, CLithoInstBlock* pBlock) const
{
    if (text.IsEmpty() || !pBlock)
        return;
    CStringArray lines;
    int start = 0;
    for (int i = 0; i < text.GetLength(); ++i)
    {
        const bool bEscaped = text[i] == '\\' && i + 1 < text.GetLength() && text[i + 1] == 'n';
        if (text[i] != '\n' && !bEscaped)
            continue;
        const int next = bEscaped ? i + 2 : i + 1;
        // A first break that ends the text is no break: its characters are laid out.
        if (lines.IsEmpty() && next >= text.GetLength())
            break;
        lines.Add(text.Mid(start, i - start));
        start = next;
        i = next - 1;
    }
    if (lines.IsEmpty())
    {
        BuildTextLine(text, lfSize, pBlock);
        return;
    }
    if (start < text.GetLength())
        lines.Add(text.Mid(start));
    // One line step is the height of the font's "A" in the layout.
    const double step = m_amplitudes[REFERENCE_CODE].y * GetScale(lfSize);
    double y = 0.0;
    for (int i = 0; i < lines.GetSize(); ++i)
    {
        auto* pLine = new (std::nothrow) CLithoInstText();
        if (!pLine)
            return;
        pLine->SetLineConstants(lfSize);
        BuildTextLine(lines[i], lfSize, pLine);
        pLine->Move(0.0, y);
        if (pBlock->AddChild(pLine) < 0)
        {
            delete pLine;
            return;
        }
        y -= step;
    }
}
