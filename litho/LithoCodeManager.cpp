#include "litho/LithoCodeManager.h"

#include <algorithm>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/ManipulationSettings.h"
#include "foundation/FileFolderHelpers.h"
#include "foundation/Logger.h"
#include "litho/DialogAcquisitionLithography.h"
#include "litho/LithoCodeView.h"
#include "litho/LithoDesignDoc.h"
#include "litho/LithoDesignView.h"
#include "litho/LithoDrawingConfig.h"
#include "litho/LithoSettings.h"
#include "litho/MainLithoFrame.h"
#include "litho/compiler/LithoCompiler.h"
#include "litho/expression/PolynomialMember.h"
#include "litho/instructions/LithoInstBlock.h"
#include "litho/instructions/LithoInstruction.h"
#include "litho/instructions/LithoNode.h"
#include "litho/run/LithoRuntime.h"
#include "litho/run/LithoThread.h"

namespace
{
std::atomic<CLithoCodeManager*> s_pLithoCodeManager{nullptr};
void (*s_pManipulationConfigsRefill)() = nullptr;

bool IsManipulationActive()
{
    const CManipulationSettings* pManipulation = GetManipulationSettings();
    return pManipulation && pManipulation->m_bActive;
}

// The design window's document, when the window exists.
CLithoDesignDoc* GetDesignDocument()
{
    const CMainLithoFrame* pFrame = GetMainLithoFrame();
    return pFrame ? pFrame->GetDesignDocument() : nullptr;
}
} // namespace

CLithoCodeManager::CLithoCodeManager()
{
    SymbolTableInit(&m_symbols);
    m_program.m_pVariables = &m_symbols;
    SetLithoDrawingConfig("", -1);
    SetManipulationDrawingConfig("", -1);
    m_bModified = true;
}

CLithoCodeManager::~CLithoCodeManager()
{
    DeleteDrawingConfigs();
    m_program.m_pRoot = nullptr;
    m_pRunRoot.reset();
    m_pBlock.reset();
    SymbolTableDestroy(&m_symbols);
}

BOOL CLithoCodeManager::Compile(const CString& text)
{
    m_bModified = true;
    const CMainLithoFrame* pFrame = GetMainLithoFrame();
    CLithoCodeView* pCodeView = pFrame ? pFrame->GetCodeView() : nullptr;
    if (!pFrame || (text.IsEmpty() && !pCodeView))
        return FALSE;
    const CString source = text.IsEmpty() ? pCodeView->GetAppliedText() : text;

    // The selection goes by the places of the selected figures in the program.
    std::vector<int> arrSelected;
    CLithoDesignDoc* pDesign = GetDesignDocument();
    if (pDesign)
    {
        for (int i = 0; m_pBlock && i < m_pBlock->GetChildCount(); ++i)
            if (m_pBlock->GetChild(i)->IsSelected())
                arrSelected.push_back(i);
        pDesign->ClearSelection();
    }

    m_program.m_pRoot = nullptr;
    m_pRunRoot.reset();
    m_pBlock.reset();
    CLithoCompiler* pCompiler = GetLithoCompiler();
    if (pCompiler)
        m_pBlock.reset(pCompiler->CompileText(source));
    m_iProgramSymbols = m_symbols.m_iCount;
    m_arrErrors.RemoveAll();
    m_arrWarnings.RemoveAll();
    if (pCompiler)
        pCompiler->CopyMessages(&m_arrErrors, &m_arrWarnings);
    m_arrRuntimeMessages.RemoveAll();
    const BOOL bResult = m_pBlock && BuildRuntime() ? TRUE : FALSE;

    for (const int iIndex : arrSelected)
        if (CLithoInstruction* pChild = m_pBlock ? m_pBlock->GetChild(iIndex) : nullptr)
        {
            pChild->SetSelected(true);
            pDesign->AddToSelection(pChild);
        }
    if (!bResult)
        m_program.m_pRoot = nullptr;
    return bResult;
}

void CLithoCodeManager::DropConfigurationSymbols()
{
    SymbolTableTruncate(&m_symbols, m_iProgramSymbols);
}

BOOL CLithoCodeManager::ReplaceProgram(CLithoInstBlock* pBlock)
{
    m_bModified = true;
    m_program.m_pRoot = nullptr;
    m_pRunRoot.reset();
    m_pBlock.reset(pBlock);
    if (!m_pBlock)
    {
        NumberInstructions();
        return FALSE;
    }
    return BuildRuntime();
}

BOOL CLithoCodeManager::BuildRuntime()
{
    if (!m_pBlock)
        return FALSE;
    m_bModified = true;
    m_arrRuntimeMessages.RemoveAll();
    LithoPrepareRuntime(&m_program, GetLithoThread());
    // The run thread reads the root: it never sees a tree that is going.
    m_program.m_pRoot = nullptr;
    m_pRunRoot = LithoBuildRuntimeList(m_pBlock.get(), &m_program, &m_arrRuntimeMessages);
    m_program.m_pRoot = m_pRunRoot ? m_pRunRoot->GetNode() : nullptr;
    m_program.m_pVariables = &m_symbols;
    NumberInstructions();
    return m_program.m_pRoot != nullptr;
}

BOOL CLithoCodeManager::RebuildProgram()
{
    m_bModified = true;
    LithoPrepareRuntime(&m_program, GetLithoThread());
    return LinkAll();
}

BOOL CLithoCodeManager::LinkAll()
{
    BOOL bResult = BuildRuntime();
    for (const std::unique_ptr<CLithoDrawingConfig>& pConfig : m_arrConfigs)
        if (!pConfig->HasBothBlocks() || !pConfig->BuildRuntimeBoth(&m_program))
            bResult = FALSE;
    StoreConfigTables();
    return bResult;
}

BOOL CLithoCodeManager::RecompileAll()
{
    m_bModified = true;
    const BOOL bProgram = Compile("");
    const BOOL bConfigs = CompileDrawingConfigs();
    return bProgram && bConfigs ? TRUE : FALSE;
}

void CLithoCodeManager::LoadDrawingConfigs()
{
    m_bModified = true;
    LithoPrepareRuntime(&m_program, GetLithoThread());
    DeleteDrawingConfigs();
    CStringArray names;
    ListLithoConfigurations(&names);
    for (int i = 0; i < names.GetSize(); ++i)
    {
        if (GetDrawingConfigCount() == LITHO_MAX_DRAWING_CONFIGS)
        {
            LogMessage("[CLithoCodeManager::LoadDrawingConfigs] Only %d drawing configurations are loaded: "
                       "%d of the lithography folder are left out",
                       LITHO_MAX_DRAWING_CONFIGS, names.GetSize() - i);
            break;
        }
        AddDrawingConfig(new CLithoDrawingConfig(names[i]));
    }
    RecompileAll();
}

BOOL CLithoCodeManager::CompileDrawingConfigs()
{
    m_bModified = true;
    // The variables the configurations declared at their last compile would make every
    // declaration of theirs "already declared".
    DropConfigurationSymbols();
    BOOL bResult = TRUE;
    for (const std::unique_ptr<CLithoDrawingConfig>& pConfig : m_arrConfigs)
    {
        pConfig->ClearRuntimeMessages(true);
        pConfig->ClearRuntimeMessages(false);
        const BOOL bCompiled = pConfig->Compile();
        const BOOL bBuilt = pConfig->BuildRuntimeBoth(&m_program);
        if (!bCompiled || !bBuilt)
            bResult = FALSE;
    }
    StoreConfigTables();
    return bResult;
}

void CLithoCodeManager::SetDrawingConfigPart(const CString& strName, CLithoInstBlock* pBlock, bool bStart)
{
    if (CLithoDrawingConfig* pConfig = pBlock ? FindDrawingConfig(strName) : nullptr)
    {
        m_bModified = true;
        pConfig->SetBlock(pBlock, bStart);
        pConfig->BuildRuntime(&m_program, bStart);
        StoreConfigTables();
        return;
    }
    delete pBlock;
    NumberInstructions();
}

void CLithoCodeManager::StoreConfigTables()
{
    const int count = std::min(GetDrawingConfigCount(), LITHO_MAX_DRAWING_CONFIGS);
    for (int i = 0; i < LITHO_MAX_DRAWING_CONFIGS; ++i)
    {
        const CLithoDrawingConfig* pConfig =
            i < count ? m_arrConfigs[static_cast<std::size_t>(i)].get() : nullptr;
        m_program.m_ppStartConfigs[i] = pConfig ? pConfig->GetRuntimeList(true) : nullptr;
        m_program.m_ppFinishConfigs[i] = pConfig ? pConfig->GetRuntimeList(false) : nullptr;
    }
    m_program.m_iConfigCount = count;
    m_program.m_pVariables = &m_symbols;
    NumberInstructions();
}

void CLithoCodeManager::AddDrawingConfig(CLithoDrawingConfig* pConfig)
{
    if (!pConfig)
        return;
    m_bModified = true;
    m_arrConfigs.emplace_back(pConfig);
}

CLithoDrawingConfig* CLithoCodeManager::GetDrawingConfig(int iIndex) const
{
    return iIndex >= 0 && iIndex < GetDrawingConfigCount()
               ? m_arrConfigs[static_cast<std::size_t>(iIndex)].get()
               : nullptr;
}

CLithoDrawingConfig* CLithoCodeManager::FindDrawingConfig(const CString& strName, int* piIndex) const
{
    for (int i = 0; i < GetDrawingConfigCount(); ++i)
        if (m_arrConfigs[static_cast<std::size_t>(i)]->GetName().CompareNoCase(strName) == 0)
        {
            if (piIndex)
                *piIndex = i;
            return m_arrConfigs[static_cast<std::size_t>(i)].get();
        }
    if (piIndex)
        *piIndex = -1;
    return nullptr;
}

void CLithoCodeManager::RemoveDrawingConfig(const CString& strName)
{
    const auto it = std::find_if(m_arrConfigs.begin(), m_arrConfigs.end(),
                                 [&strName](const std::unique_ptr<CLithoDrawingConfig>& pConfig)
                                 { return pConfig->GetName() == strName; });
    if (it == m_arrConfigs.end())
        return;
    m_bModified = true;
    // The record names no run tree that goes.
    for (int i = 0; i < LITHO_MAX_DRAWING_CONFIGS; ++i)
        m_program.m_ppStartConfigs[i] = m_program.m_ppFinishConfigs[i] = nullptr;
    m_program.m_iConfigCount = 0;
    m_arrConfigs.erase(it);
    StoreConfigTables();
}

void CLithoCodeManager::DeleteDrawingConfigs()
{
    for (int i = 0; i < LITHO_MAX_DRAWING_CONFIGS; ++i)
        m_program.m_ppStartConfigs[i] = m_program.m_ppFinishConfigs[i] = nullptr;
    m_program.m_iConfigCount = 0;
    m_arrConfigs.clear();
    NumberInstructions();
}

void CLithoCodeManager::SetLithoDrawingConfig(const CString& strName, int iIndex)
{
    m_strLithoConfig = strName;
    m_iLithoConfig = iIndex;
    m_bModified = true;
    UpdateCurrentConfig();
}

void CLithoCodeManager::SetManipulationDrawingConfig(const CString& strName, int iIndex)
{
    m_strManipulationConfig = strName;
    m_iManipulationConfig = iIndex;
    m_bModified = true;
    UpdateCurrentConfig();
}

void CLithoCodeManager::UpdateCurrentConfig()
{
    m_program.m_iCurrentConfig = IsManipulationActive() ? m_iManipulationConfig : m_iLithoConfig;
}

bool CLithoCodeManager::AreAllCompiled() const
{
    return m_pRunRoot && std::all_of(m_arrConfigs.begin(), m_arrConfigs.end(),
                                     [](const std::unique_ptr<CLithoDrawingConfig>& pConfig)
                                     { return pConfig->HasBothRuntimeLists(); });
}

bool CLithoCodeManager::IsProgramEmpty() const
{
    const LithoNode_t* pRoot = m_program.m_pRoot;
    if (!pRoot || !pRoot->m_pPayload)
        return true;
    return pRoot->m_iKind == LITHO_NODE_BLOCK &&
           static_cast<const LithoBlock_t*>(pRoot->m_pPayload)->m_iCount == 0;
}

CLithoInstruction* CLithoCodeManager::GetHostInstruction(int iIndex) const
{
    return iIndex >= 0 && iIndex < GetHostInstructionCount()
               ? m_arrInstructions[static_cast<std::size_t>(iIndex)]
               : nullptr;
}

void CLithoCodeManager::ShiftProgramTokens(int iShift, int iStart)
{
    if (!m_pBlock)
        return;
    LithoWalk_t walk;
    walk.iFirst = iShift;
    walk.iSecond = iStart;
    m_pBlock->WalkPositions(LITHO_WALK_SHIFT, walk);
}

void CLithoCodeManager::NumberInstructions()
{
    m_arrInstructions.clear();
    NumberNode(m_program.m_pRoot);
    for (int i = 0; i < m_program.m_iConfigCount && i < LITHO_MAX_DRAWING_CONFIGS; ++i)
    {
        NumberNode(m_program.m_ppStartConfigs[i]);
        NumberNode(m_program.m_ppFinishConfigs[i]);
    }
}

// Every instruction but a block takes the next index as its id, which the DSP names it by.
void CLithoCodeManager::NumberNode(LithoNode_t* pNode)
{
    if (!pNode || !pNode->m_pPayload)
        return;
    if (pNode->m_iKind == LITHO_NODE_BLOCK)
    {
        const auto* pBlock = static_cast<const LithoBlock_t*>(pNode->m_pPayload);
        for (int i = 0; i < pBlock->m_iCount; ++i)
            NumberNode(pBlock->m_ppChildren[i]);
        return;
    }
    CLithoInstruction* pInstruction = CLithoInstruction::GetInstruction(pNode);
    if (!pInstruction)
        return;
    pNode->m_iId = GetHostInstructionCount();
    m_arrInstructions.push_back(pInstruction);
    switch (pNode->m_iKind)
    {
    case LITHO_NODE_POINT:
    {
        const auto* pPoint = static_cast<const LithoPoint_t*>(pNode->m_pPayload);
        for (const _PolynomialMember* pExpression : {pPoint->m_pX, pPoint->m_pY, pPoint->m_pMilliseconds})
            NumberExpression(pExpression);
        break;
    }
    case LITHO_NODE_LINE:
    {
        const auto* pLine = static_cast<const LithoLine_t*>(pNode->m_pPayload);
        for (const _PolynomialMember* pExpression : {pLine->m_pBeginX, pLine->m_pEndX, pLine->m_pBeginY,
                                                     pLine->m_pEndY, pLine->m_pNumPoints, pLine->m_pSmooth})
            NumberExpression(pExpression);
        break;
    }
    case LITHO_NODE_SIMPLE:
        for (const _PolynomialMember* pExpression :
             static_cast<const LithoSimple_t*>(pNode->m_pPayload)->m_ppArguments)
            NumberExpression(pExpression);
        break;
    case LITHO_NODE_IF:
    {
        const auto* pIf = static_cast<const LithoIf_t*>(pNode->m_pPayload);
        NumberNode(pIf->m_pThen);
        NumberNode(pIf->m_pElse);
        NumberExpression(pIf->m_pCondition);
        break;
    }
    case LITHO_NODE_WHILE:
    {
        const auto* pWhile = static_cast<const LithoWhile_t*>(pNode->m_pPayload);
        NumberNode(pWhile->m_pBody);
        NumberExpression(pWhile->m_pCondition);
        break;
    }
    case LITHO_NODE_FOR:
        NumberNode(static_cast<const LithoFor_t*>(pNode->m_pPayload)->m_pBody);
        break;
    case LITHO_NODE_RAMP:
        for (const _PolynomialMember* pExpression :
             static_cast<const LithoRamp_t*>(pNode->m_pPayload)->m_ppArguments)
            NumberExpression(pExpression);
        break;
    default:
        break;
    }
}

void CLithoCodeManager::NumberExpression(const _PolynomialMember* pExpression)
{
    if (!pExpression)
        return;
    if (pExpression->m_pInstruction)
        NumberNode(pExpression->m_pInstruction->GetNode());
    for (const _PolynomialMember* pChild : pExpression->m_pChildren)
        NumberExpression(pChild);
}

CLithoCodeManager* GetLithoCodeManager()
{
    return s_pLithoCodeManager.load(std::memory_order_acquire);
}

void SetLithoCodeManager(CLithoCodeManager* pManager)
{
    s_pLithoCodeManager.store(pManager, std::memory_order_release);
}

void SetManipulationConfigsRefill(void (*pRefill)())
{
    s_pManipulationConfigsRefill = pRefill;
}

void RefillManipulationConfigs()
{
    if (s_pManipulationConfigsRefill)
        s_pManipulationConfigsRefill();
}

int GetLithoStateFlags()
{
    int flags = 0;
    if (const CLithoSettings* pSettings = GetLithoSettings(); pSettings && pSettings->IsLithoActive())
        flags |= LITHO_STATE_ACTIVE;
    if (const CDialogAcquisitionLithography* pBar = GetDialogAcquisitionLithography();
        pBar && pBar->GetActivationBit() != -1)
        flags |= LITHO_STATE_ACTIVATION_BIT;
    if (IsManipulationActive())
        flags |= LITHO_STATE_MANIPULATION;
    return flags;
}
