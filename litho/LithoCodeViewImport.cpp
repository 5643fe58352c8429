#include <cmath>
#include <memory>
#include <vector>

#include "controls/DialogAskForValue.h"
#include "controls/ProgressInStatus.h"
#include "litho/LithoBitmapImport.h"
#include "litho/LithoCodeDoc.h"
#include "litho/LithoCodeManager.h"
#include "litho/LithoCodeView.h"
#include "litho/LithoDesignView.h"
#include "litho/LithoSettings.h"
#include "litho/MainLithoFrame.h"
#include "litho/compiler/LithoCompiler.h"
#include "litho/instructions/LithoInstBlock.h"
#include "platform/ui/WaitCursor.h"
#include "platform/win/LogSink.h"

namespace
{
constexpr const char* DISTANCE_TITLE = "Creating point instructions from bitmap";
constexpr const char* DISTANCE_LABEL = "Dist. between points (nm)";
constexpr const char* DISTANCE_NAME = "Distance";
constexpr const char* PROGRESS_TITLE = "Importing bitmap file";
// The default distance is this fraction of the design size.
constexpr double DEFAULT_POINTS_PER_SIDE = 40.0;

// The design window's size in nm, or the lithography settings' while there is no design window.
double GetImportDesignSize()
{
    CMainLithoFrame* pFrame = GetMainLithoFrame();
    if (CLithoDesignView* pDesign = pFrame ? pFrame->GetDesignView() : nullptr)
        return pDesign->GetDesignSizeInNanometers();
    if (CLithoSettings* pSettings = GetLithoSettings())
        return pSettings->GetSizeInNanometers();
    return 1.0;
}

// The built program takes the tokens of the text made from it, as a compile would give them,
// so that the design edits its points through their text and adds figures before its end. The
// text holds one point a line between the program's "begin" and "end" lines: the tokens go by
// their lines, which a tokenizing pass gives without the cost of compiling every point.
bool TieTokensByLine(CLithoInstBlock* pProgram, const CString& text)
{
    CLithoCompiler* pCompiler = GetLithoCompiler();
    CString plain = text;
    plain.Remove('\r');
    CArray<CToken> tokens;
    if (!pCompiler || !pCompiler->Tokenize(plain, tokens, nullptr, 1, 0) || tokens.IsEmpty())
        return false;
    const int nChildren = pProgram->GetChildCount();
    const int iLastLine = tokens[tokens.GetSize() - 1].GetLineNumber();
    if (iLastLine != nChildren + 2)
        return false;
    CArray<CToken> root;
    std::vector<CArray<CToken>> children(static_cast<std::size_t>(nChildren));
    for (const CToken& token : tokens)
    {
        const int iLine = token.GetLineNumber();
        if (iLine == 1 || iLine == iLastLine)
            root.Add(token);
        else
            children[static_cast<std::size_t>(iLine - 2)].Add(token);
    }
    pProgram->SetTokens(&root);
    for (int i = 0; i < nChildren; ++i)
        pProgram->GetChild(i)->SetTokens(&children[static_cast<std::size_t>(i)]);
    return true;
}
} // namespace

bool CLithoCodeView::ImportBitmap(const CString& path, bool* pbCancelled,
                                  std::unique_ptr<CLithoInstBlock>* pCopy)
{
    if (pbCancelled)
        *pbCancelled = false;
    LithoBitmap_t bitmap;
    if (!ReadLithoBitmap(path, &bitmap))
        return false;
    const double lfDesignSize = GetImportDesignSize();
    double lfDistance = lfDesignSize / DEFAULT_POINTS_PER_SIDE;
    // A distance that is not finite and positive is asked again.
    for (;;)
    {
        CDialogAskForValue dialog(DISTANCE_TITLE, DISTANCE_LABEL, DISTANCE_NAME, lfDistance, this);
        if (dialog.DoModal() != IDOK || !dialog.WasAccepted())
        {
            if (pbCancelled)
                *pbCancelled = true;
            return false;
        }
        lfDistance = dialog.GetValue();
        if (std::isfinite(lfDistance) && lfDistance > 0)
            break;
        lfDistance = lfDesignSize / DEFAULT_POINTS_PER_SIDE;
    }
    std::unique_ptr<CLithoInstBlock> pBlock;
    {
        CWaitCursor wait;
        CProgressInStatus progress(PROGRESS_TITLE, CountLithoBitmapRows(bitmap, lfDistance, lfDesignSize));
        pBlock = BuildLithoBitmapPoints(bitmap, lfDistance, lfDesignSize, &progress);
    }
    if (!pBlock)
        return false;
    m_strFilePath = NO_FILE;
    const CString text = pBlock->GetSourceCode(0, true);
    SetSourceText(text);
    MarkTextApplied();
    if (!TieTokensByLine(pBlock.get(), text))
        LogMessage(
            "[CLithoCodeView::ImportBitmap] The points' text does not scan: they are edited after a compile");
    if (CLithoCodeDoc* pDoc = GetCodeDocument())
        pDoc->SetModifiedFlag(TRUE);
    UpdateTitle();
    ShowEditorWindow();
    if (pCopy)
        pCopy->reset(static_cast<CLithoInstBlock*>(pBlock->CreateCopy()));
    CMainLithoFrame* pFrame = GetMainLithoFrame();
    if (pFrame && pFrame->GetProgramThread())
        pFrame->SetProgram(pBlock.release());
    else if (CLithoCodeManager* pManager = GetLithoCodeManager())
        pManager->ReplaceProgram(pBlock.release());
    return true;
}
