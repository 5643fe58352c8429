#include "litho/LithoDrawingConfig.h"

#include "foundation/FileFolderHelpers.h"
#include "foundation/PathHelpers.h"
#include "litho/compiler/LithoCompiler.h"
#include "litho/instructions/LithoInstBlock.h"
#include "litho/run/LithoRuntime.h"

CLithoDrawingConfig::CLithoDrawingConfig(const CString& strName) : m_strName(strName) {}

CLithoDrawingConfig::~CLithoDrawingConfig() = default;

CString CLithoDrawingConfig::GetFilePath(bool bStart) const
{
    return GetLithoConfigurationFile(m_strName, bStart);
}

BOOL CLithoDrawingConfig::Compile()
{
    if (m_strName.IsEmpty())
        return FALSE;
    CompilePart(true);
    CompilePart(false);
    return HasBothBlocks() ? TRUE : FALSE;
}

void CLithoDrawingConfig::CompilePart(bool bStart)
{
    Part_t& part = Part(bStart);
    CString text;
    if (!ReadFileToString(GetFilePath(bStart), &text))
        text.Empty();
    part.pBlock.reset();
    part.arrErrors.RemoveAll();
    part.arrWarnings.RemoveAll();
    CLithoCompiler* pCompiler = GetLithoCompiler();
    if (!pCompiler)
        return;
    pCompiler->Reset();
    part.pBlock.reset(pCompiler->Compile(text, true));
    pCompiler->CopyMessages(&part.arrErrors, &part.arrWarnings);
    // The editor refuses such a part when it compiles it; a file written otherwise is refused here.
    if (part.pBlock && part.pBlock->HasDrawing())
    {
        part.pBlock.reset();
        part.arrErrors.Add(CString(FIGURES_REFUSED) + "\n");
    }
}

BOOL CLithoDrawingConfig::BuildRuntime(LithoProgram_t* pRecord, bool bStart)
{
    if (!pRecord)
        return FALSE;
    Part_t& part = Part(bStart);
    if (!part.pBlock)
    {
        part.pRuntime.reset();
        return FALSE;
    }
    part.arrRuntimeMessages.RemoveAll();
    std::unique_ptr<CLithoInstruction> pRuntime =
        LithoBuildRuntimeList(part.pBlock.get(), pRecord, &part.arrRuntimeMessages);
    if (!pRuntime)
        return FALSE;
    part.pRuntime = std::move(pRuntime);
    return TRUE;
}

BOOL CLithoDrawingConfig::BuildRuntimeBoth(LithoProgram_t* pRecord)
{
    const BOOL bStart = BuildRuntime(pRecord, true);
    const BOOL bFinish = BuildRuntime(pRecord, false);
    return bStart && bFinish ? TRUE : FALSE;
}

void CLithoDrawingConfig::SetBlock(CLithoInstBlock* pBlock, bool bStart)
{
    Part(bStart).pBlock.reset(pBlock);
}

CLithoInstBlock* CLithoDrawingConfig::GetBlock(bool bStart) const
{
    return Part(bStart).pBlock.get();
}

LithoNode_t* CLithoDrawingConfig::GetRuntimeList(bool bStart) const
{
    const Part_t& part = Part(bStart);
    return part.pRuntime ? part.pRuntime->GetNode() : nullptr;
}

bool CLithoDrawingConfig::HasBothBlocks() const
{
    return m_start.pBlock && m_finish.pBlock;
}

bool CLithoDrawingConfig::HasBothRuntimeLists() const
{
    return m_start.pRuntime && m_finish.pRuntime;
}

CString CLithoDrawingConfig::GetErrorText(int iIndex, bool bStart) const
{
    return GetTextAt(Part(bStart).arrErrors, iIndex);
}

CString CLithoDrawingConfig::GetWarningText(int iIndex, bool bStart) const
{
    return GetTextAt(Part(bStart).arrWarnings, iIndex);
}

CString CLithoDrawingConfig::GetRuntimeMessage(int iIndex, bool bStart) const
{
    return GetTextAt(Part(bStart).arrRuntimeMessages, iIndex);
}

bool CLithoDrawingConfig::HasNoCompileMessages(bool bStart) const
{
    return GetErrorCount(bStart) == 0 && GetWarningCount(bStart) == 0;
}

bool CLithoDrawingConfig::HasNoRuntimeMessages(bool bStart) const
{
    return GetRuntimeMessageCount(bStart) == 0;
}
