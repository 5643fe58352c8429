#include <algorithm>
#include <string>
#include <vector>

#include "litho/LithoCodeManager.h"
#include "litho/LithoCodeView.h"
#include "litho/compiler/LithoCompiler.h"
#include "litho/instructions/LithoInstBlock.h"
#include "platform/win/LogSink.h"

namespace
{
CLithoInstBlock* Program()
{
    const CLithoCodeManager* pManager = GetLithoCodeManager();
    return pManager ? pManager->GetProgram() : nullptr;
}

// The text as the token positions count it: a line end is one character.
CString WithoutCarriageReturns(const CString& text)
{
    CString plain = text;
    plain.Remove('\r');
    return plain;
}

// The instruction's tokens scanned from its text, positions from iPosition and lines from iLine.
bool TokenizeInto(CLithoInstruction* pInstruction, const CString& text, int iPosition, int iLine)
{
    CLithoCompiler* pCompiler = GetLithoCompiler();
    if (!pCompiler)
        return false;
    CArray<CToken> tokens;
    if (!pCompiler->Tokenize(WithoutCarriageReturns(text), tokens, nullptr, iLine, iPosition))
        return false;
    pInstruction->SetTokens(&tokens);
    return true;
}

// A figure's text made anew from its arguments, for its stretch of the old text.
struct Regenerated_t
{
    CLithoInstruction* pInstruction = nullptr;
    int iStart = -1;
    int iEnd = -1;
    int iLine = 0;
    CString text;
};

bool Regenerate(CLithoInstruction* pInstruction, Regenerated_t* pFigure)
{
    if (!pInstruction || pInstruction->GetTokenCount() == 0)
        return false;
    pFigure->pInstruction = pInstruction;
    pInstruction->GetTextRange(&pFigure->iStart, &pFigure->iEnd);
    pFigure->iLine = pInstruction->GetToken(0).GetLineNumber();
    // The text is generated while the tokens still point into the old text, which blocks copy from.
    pFigure->text = WithoutCarriageReturns(pInstruction->GetSourceCode(1, false));
    // The first line's indentation already stands in the editor.
    if (pFigure->text.Left(4) == "    ")
        pFigure->text = pFigure->text.Mid(4);
    return true;
}

void ShiftTokens(int iShift, int iStart)
{
    if (CLithoCodeManager* pManager = GetLithoCodeManager())
        pManager->ShiftProgramTokens(iShift, iStart);
}
} // namespace

CString CLithoCodeView::GetTextFrom(int iPosition) const
{
    return iPosition < 0 ? CString() : GetSourceText().Mid(iPosition);
}

CString CLithoCodeView::GetTextRange(int iFirst, int iLast) const
{
    const CString text = GetSourceText();
    if (iFirst < 0 || iLast >= text.GetLength() || iLast < iFirst)
        return CString();
    return text.Mid(iFirst, iLast - iFirst + 1);
}

int CLithoCodeView::GetProgramEndPosition(int* piLine) const
{
    const CLithoInstBlock* pProgram = Program();
    if (!pProgram || pProgram->GetTokenCount() < 2)
        return -1;
    const CToken last = pProgram->GetToken(pProgram->GetTokenCount() - 1);
    if (piLine)
        *piLine = last.GetLineNumber();
    return last.GetPosition();
}

void CLithoCodeView::ShiftProgramEnd(int iDelta)
{
    CLithoInstBlock* pProgram = Program();
    if (!pProgram || pProgram->GetTokenCount() < 2)
        return;
    const int iLast = pProgram->GetTokenCount() - 1;
    CToken last = pProgram->GetToken(iLast);
    last.SetPosition(last.GetPosition() + iDelta);
    pProgram->SetToken(iLast, last);
}

bool CLithoCodeView::InsertInstructionText(CLithoInstruction* pInstruction)
{
    CLithoInstBlock* pProgram = Program();
    int iLine = 0;
    const int iEnd = GetProgramEndPosition(&iLine);
    if (!pProgram || !pInstruction || iEnd < 0)
        return false;
    CString source = GetSourceText();
    // The final token must stand inside the text, or there is no place for the figure.
    if (iEnd >= source.GetLength())
        return false;
    const CString generated = WithoutCarriageReturns(pInstruction->GetSourceCode(1, true) + "\r\n");
    if (!TokenizeInto(pInstruction, generated, iEnd, iLine))
    {
        LogMessage("[CLithoCodeView::InsertInstructionText] The figure's text does not scan");
        return false;
    }
    ShiftProgramEnd(generated.GetLength());
    source.Insert(iEnd, generated);
    SetSourceText(source);
    MarkTextApplied();
    if (pProgram->AddChild(pInstruction) < 0)
    {
        // Out of memory: the text holds the figure, the next compile takes it from there.
        LogMessage("[CLithoCodeView::InsertInstructionText] The figure could not join the program");
        return false;
    }
    if (CLithoCodeManager* pManager = GetLithoCodeManager())
        pManager->BuildRuntime();
    return true;
}

int CLithoCodeView::ReplaceInstructionText(CLithoInstruction* pInstruction)
{
    Regenerated_t figure;
    if (!Regenerate(pInstruction, &figure))
        return -1;
    pInstruction->SetTokens(nullptr);
    ShiftTokens(figure.text.GetLength() - (figure.iEnd - figure.iStart + 1), figure.iStart);
    if (!TokenizeInto(pInstruction, figure.text, figure.iStart, figure.iLine))
        return -1;
    const CString source = GetSourceText();
    SetSourceText(source.Left(figure.iStart) + figure.text + source.Mid(figure.iEnd + 1));
    return 0;
}

int CLithoCodeView::ReplaceInstructionTexts(const std::vector<CLithoInstruction*>& figures, CString* pSource)
{
    if (!pSource)
        return 0;
    std::vector<Regenerated_t> parts;
    parts.reserve(figures.size());
    for (CLithoInstruction* pFigure : figures)
    {
        Regenerated_t figure;
        if (Regenerate(pFigure, &figure) && figure.iStart >= 0 && figure.iEnd < pSource->GetLength())
            parts.push_back(figure);
    }
    std::sort(parts.begin(), parts.end(),
              [](const Regenerated_t& a, const Regenerated_t& b) { return a.iStart < b.iStart; });
    // One pass in the order of the text: each figure's new place follows from what the figures
    // before it grew or shrank, and the text is copied once however many figures change.
    const std::string& old = pSource->StdString();
    std::string text;
    text.reserve(old.size() + old.size() / 8);
    std::size_t copied = 0;
    int iShift = 0;
    int iLines = 0;
    int iReplaced = 0;
    for (Regenerated_t& figure : parts)
    {
        const auto start = static_cast<std::size_t>(figure.iStart);
        const auto end = static_cast<std::size_t>(figure.iEnd) + 1;
        // A stretch inside one already replaced (a figure nested in another) stays as it was.
        if (start < copied)
            continue;
        text.append(old, copied, start - copied);
        copied = end;
        const std::string& generated = figure.text.StdString();
        if (!TokenizeInto(figure.pInstruction, figure.text, figure.iStart + iShift, figure.iLine + iLines))
        {
            text.append(old, start, end - start);
            continue;
        }
        text += generated;
        iShift += static_cast<int>(generated.size()) - static_cast<int>(end - start);
        iLines += static_cast<int>(std::count(generated.begin(), generated.end(), '\n') -
                                   std::count(old.begin() + static_cast<std::ptrdiff_t>(start),
                                              old.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
        ++iReplaced;
    }
    text.append(old, copied, std::string::npos);
    *pSource = CString(std::string_view(text));
    return iReplaced;
}

bool CLithoCodeView::RemoveInstructionText(CLithoInstruction* pInstruction)
{
    if (!pInstruction || pInstruction->GetTokenCount() == 0)
        return false;
    int iStart = -1;
    int iEnd = -1;
    pInstruction->GetTextRange(&iStart, &iEnd);
    const CString source = GetSourceText();
    if (iStart >= iEnd || iEnd >= source.GetLength())
        return false;
    SetSourceText(source.Left(iStart) + source.Mid(iEnd + 1));
    ShiftTokens(-(iEnd - iStart + 1), iStart);
    return true;
}
