#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "foundation/StringsArray.h"
#include "foundation/SymbolTable.h"
#include "litho/run/LithoProgram.h"
#include "platform/win/String.h"

class CLithoInstBlock;
class CLithoInstruction;
struct _PolynomialMember;

// What the lithography face has compiled: the variables and constants of the current lithography
// program, which the compiler fills and the evaluator reads when it is given no table, the names of
// the drawing configurations, whose index instructions refer to, and the compiled program with its
// run tree and the list of the instructions the DSP names by index.
class CLithoCodeManager
{
public:
    CLithoCodeManager();
    CLithoCodeManager(const CLithoCodeManager&) = delete;
    CLithoCodeManager& operator=(const CLithoCodeManager&) = delete;
    virtual ~CLithoCodeManager();

    CompilerSymbolTable_t* GetSymbolTable() { return &m_symbols; }

    // The index of the drawing configuration of that name (compared without regard to case), or -1.
    int GetDrawingConfigIndex(const CString& strName) const;

    // The record the runtime executes and the program image carries; its root is null while no
    // program has expanded.
    LithoProgram_t* GetProgram() { return &m_program; }
    bool HasCompiledProgram() const { return m_pBlock != nullptr; }
    // Set by every change of the program; the run thread downloads a modified program again.
    bool IsModified() const { return m_bModified; }
    void SetModified(bool bModified) { m_bModified = bModified; }
    // Takes the block (null clears the program), expands its run tree, prepares the runtime and
    // numbers the instructions. FALSE when there is no run tree, with the reasons in the report.
    BOOL ReplaceProgram(CLithoInstBlock* pBlock, CStringArray* pReport = nullptr);
    void ClearProgram() { ReplaceProgram(nullptr); }
    // The instructions of the run tree in walk order; null out of range.
    int GetInstructionCount() const { return static_cast<int>(m_arrInstructions.size()); }
    CLithoInstruction* GetInstruction(int iIndex) const;

    CStringArray m_arrDrawingConfigNames;
    // The configuration a lithography draws with, and the one a nanomanipulation draws with.
    int m_iSelectedDrawingConfig = -1;
    int m_iManipulationDrawingConfig = -1;

private:
    void NumberInstructions();
    void NumberNode(LithoNode_t* pNode);
    void NumberExpression(const _PolynomialMember* pExpression);

    CompilerSymbolTable_t m_symbols;
    std::unique_ptr<CLithoInstBlock> m_pBlock;
    std::unique_ptr<CLithoInstruction> m_pRunRoot;
    LithoProgram_t m_program;
    std::vector<CLithoInstruction*> m_arrInstructions;
    std::atomic<bool> m_bModified{true};
};

// The lithography frame's code manager, registered by the frame; null while there is none. Any
// thread may ask.
CLithoCodeManager* GetLithoCodeManager();
void SetLithoCodeManager(CLithoCodeManager* pManager);
