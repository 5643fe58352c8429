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
    CString source = GetSourceText();
    const int iResult = ReplaceInstructionText(pInstruction, &source);
    if (iResult == 0)
        SetSourceText(source);
    return iResult;
}

int CLithoCodeView::ReplaceInstructionText(CLithoInstruction* pInstruction, CString* pSource)
{
    if (!pSource || !pInstruction || pInstruction->GetTokenCount() == 0)
        return -1;
    int iStart = -1;
    int iEnd = -1;
    pInstruction->GetTextRange(&iStart, &iEnd);
    const int iLine = pInstruction->GetToken(0).GetLineNumber();
    const int iOldLength = iEnd - iStart + 1;
    // The text is generated while the tokens still point into the old text, which blocks copy from.
    CString generated = WithoutCarriageReturns(pInstruction->GetSourceCode(1, false));
    // The first line's indentation already stands in the editor.
    if (generated.Left(4) == "    ")
        generated = generated.Mid(4);
    pInstruction->SetTokens(nullptr);
    ShiftTokens(generated.GetLength() - iOldLength, iStart);
    if (!TokenizeInto(pInstruction, generated, iStart, iLine))
        return -1;
    *pSource = pSource->Left(iStart) + generated + pSource->Mid(iEnd + 1);
    return 0;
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
