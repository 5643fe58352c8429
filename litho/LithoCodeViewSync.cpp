#include <algorithm>
#include <memory>
#include <string>
#include <utility>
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

// A figure's text made anew from its arguments, for its stretch of the old text, and where that
// text stands in the new one.
struct Regenerated_t
{
    CLithoInstruction* pInstruction = nullptr;
    int iStart = -1;
    int iEnd = -1;
    int iLine = 0;
    CString text;
    int iNewStart = -1;
    int iNewLine = 0;
    // What this stretch and those before it grew by, in characters and in lines.
    int iShiftAfter = 0;
    int iLinesAfter = 0;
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

// The instruction and every instruction below it, in the order of the text.
std::vector<CLithoInstruction*> Collected(CLithoInstruction* pInstruction)
{
    std::vector<CLithoInstruction*> instructions;
    LithoWalk_t walk;
    walk.pCollected = &instructions;
    pInstruction->WalkPositions(LITHO_WALK_COLLECT, walk);
    return instructions;
}

int LineEnds(const CString& text)
{
    const std::string& bytes = text.StdString();
    return static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n'));
}

// The tokens of the instructions a figure's new text compiled into, as the figure's own
// instructions take them: the same instructions in the same order, or false.
bool PairUp(CLithoInstruction* pFigure, CLithoInstruction* pCompiled,
            std::vector<std::pair<CLithoInstruction*, CLithoInstruction*>>* pPairs)
{
    const std::vector<CLithoInstruction*> figure = Collected(pFigure);
    const std::vector<CLithoInstruction*> compiled = Collected(pCompiled);
    if (figure.size() != compiled.size())
        return false;
    for (std::size_t i = 0; i < figure.size(); ++i)
    {
        if (CString(figure[i]->GetRuntimeClassName()) != compiled[i]->GetRuntimeClassName())
            return false;
        pPairs->emplace_back(figure[i], compiled[i]);
    }
    return true;
}

// Every token of the program moved by what the replaced stretches before it grew or shrank, in
// positions and in lines; the replaced figures' own tokens come from their new text after this.
void ShiftAroundReplaced(CLithoInstBlock* pProgram, const std::vector<Regenerated_t>& replaced)
{
    for (CLithoInstruction* pInstruction : Collected(pProgram))
    {
        CArray<CToken>* pTokens = pInstruction->GetNode()->m_pTokens;
        if (!pTokens)
            continue;
        for (CToken& token : *pTokens)
        {
            const auto after = std::upper_bound(replaced.begin(), replaced.end(), token.GetPosition(),
                                                [](int iPosition, const Regenerated_t& figure)
                                                { return iPosition <= figure.iEnd; });
            if (after == replaced.begin())
                continue;
            token.SetPosition(token.GetPosition() + (after - 1)->iShiftAfter);
            token.SetLineNumber(token.GetLineNumber() + (after - 1)->iLinesAfter);
        }
    }
}

// The program's text up to its first statement: its "begin" and the declarations of its
// variables and constants, which the figures' texts may use.
CString ProgramHead(const CLithoInstBlock* pProgram, const CString& source)
{
    for (int i = 0; i < pProgram->GetChildCount(); ++i)
    {
        const CLithoInstruction* pChild = pProgram->GetChild(i);
        if (pChild && pChild->GetTokenCount() > 0)
        {
            const int iFirst = pChild->GetToken(0).GetPosition();
            if (iFirst > 0 && iFirst <= source.GetLength())
                return source.Left(iFirst);
            break;
        }
    }
    return "begin\n";
}

// The program's tokens follow the new text without a compile of the whole of it: the replaced
// figures' texts are compiled alone after the program's head, each instruction of a figure takes
// the tokens of its counterpart, and every other token moves by what the stretches before it
// grew. False, with the tokens untouched, when the texts do not compile so into the figures' own
// instructions: the whole text must be compiled then.
bool TieTokens(CLithoCompiler* pCompiler, const std::vector<Regenerated_t>& replaced, const CString& source)
{
    CLithoInstBlock* pProgram = Program();
    if (!pCompiler || !pProgram)
        return false;
    CString alone = ProgramHead(pProgram, source);
    std::vector<int> offsets;
    std::vector<int> lines;
    int iLine = LineEnds(alone) + 1;
    for (const Regenerated_t& figure : replaced)
    {
        offsets.push_back(alone.GetLength());
        lines.push_back(iLine);
        alone += figure.text + "\n";
        iLine += LineEnds(figure.text) + 1;
    }
    alone += "end\n";
    const std::unique_ptr<CLithoInstBlock> pAlone(pCompiler->CompileText(alone));
    if (!pAlone || pAlone->GetChildCount() != static_cast<int>(replaced.size()))
        return false;
    std::vector<std::pair<CLithoInstruction*, CLithoInstruction*>> pairs;
    std::vector<std::size_t> firsts;
    for (std::size_t i = 0; i < replaced.size(); ++i)
    {
        firsts.push_back(pairs.size());
        if (!PairUp(replaced[i].pInstruction, pAlone->GetChild(static_cast<int>(i)), &pairs))
            return false;
    }
    firsts.push_back(pairs.size());
    ShiftAroundReplaced(pProgram, replaced);
    for (std::size_t i = 0; i < replaced.size(); ++i)
        for (std::size_t j = firsts[i]; j < firsts[i + 1]; ++j)
        {
            const CArray<CToken>* pCompiled = pairs[j].second->GetNode()->m_pTokens;
            if (!pCompiled)
            {
                pairs[j].first->SetTokens(nullptr);
                continue;
            }
            CArray<CToken> tokens;
            tokens.Copy(*pCompiled);
            for (CToken& token : tokens)
            {
                token.SetPosition(token.GetPosition() - offsets[i] + replaced[i].iNewStart);
                token.SetLineNumber(token.GetLineNumber() - lines[i] + replaced[i].iNewLine);
            }
            pairs[j].first->SetTokens(&tokens);
        }
    return true;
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

int CLithoCodeView::ReplaceInstructionTexts(const std::vector<CLithoInstruction*>& figures, CString* pSource,
                                            bool* pbTied)
{
    if (pbTied)
        *pbTied = false;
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
    std::vector<Regenerated_t> replaced;
    replaced.reserve(parts.size());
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
        figure.iNewStart = figure.iStart + iShift;
        figure.iNewLine = figure.iLine + iLines;
        iShift += static_cast<int>(generated.size()) - static_cast<int>(end - start);
        iLines += static_cast<int>(std::count(generated.begin(), generated.end(), '\n') -
                                   std::count(old.begin() + static_cast<std::ptrdiff_t>(start),
                                              old.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
        figure.iShiftAfter = iShift;
        figure.iLinesAfter = iLines;
        replaced.push_back(figure);
    }
    text.append(old, copied, std::string::npos);
    *pSource = CString(std::string_view(text));
    if (pbTied && replaced.size() == figures.size())
    {
        if (!m_pFigureCompiler)
        {
            m_pFigureCompiler = std::make_unique<CLithoCompiler>();
            // What the figures' compile declares is no business of the program's table.
            m_pFigureCompiler->UseOwnSymbols();
        }
        *pbTied = TieTokens(m_pFigureCompiler.get(), replaced, *pSource);
    }
    return static_cast<int>(replaced.size());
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
