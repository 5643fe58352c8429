#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "foundation/StringsArray.h"
#include "foundation/SymbolTable.h"
#include "litho/run/LithoProgram.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CLithoDrawingConfig;
class CLithoInstBlock;
class CLithoInstruction;
struct _PolynomialMember;

// The bits of GetLithoStateFlags.
inline constexpr int LITHO_STATE_ACTIVE = 1;
inline constexpr int LITHO_STATE_RETRACE = 2;
inline constexpr int LITHO_STATE_ACTIVATION_BIT = 4;
inline constexpr int LITHO_STATE_MANIPULATION = 8;

// Everything the lithography face has compiled: the program compiled from the code window with its
// run tree, the drawing configurations, the run-time record that the run thread and the DSP download
// read, the variables and constants (the compiler fills them and the evaluator reads them when it is
// given no table), the compiler's messages and the instructions the DSP names by index. Every change
// marks the manager modified, which makes the run thread download the program again before the
// next run on the DSP. Used by the user-interface thread and the run thread; the code window's
// Apply is disabled while a program runs, so the two never change it at once.
class CLithoCodeManager
{
public:
    CLithoCodeManager();
    CLithoCodeManager(const CLithoCodeManager&) = delete;
    CLithoCodeManager& operator=(const CLithoCodeManager&) = delete;
    virtual ~CLithoCodeManager();

    CompilerSymbolTable_t* GetSymbolTable() { return &m_symbols; }
    // The configurations' variables go; the predefined names and the program's stay where the
    // program's run tree finds them.
    void DropConfigurationSymbols();
    // The record the runtime executes and the program image carries; its root is null while no
    // program has a run tree.
    LithoProgram_t* GetRuntimeRecord() { return &m_program; }
    // The compiled program block; null when the text did not compile.
    CLithoInstBlock* GetProgram() const { return m_pBlock.get(); }
    bool HasCompiledProgram() const { return m_pBlock != nullptr; }
    bool IsModified() const { return m_bModified; }
    void SetModified(bool bModified) { m_bModified = bModified; }

    // The program compiled from the text (empty: the code view's applied text) with the
    // application's compiler, the selection of the design window carried over by the indexes of
    // its top-level instructions. FALSE, and no run tree, when the text does not compile or its run
    // tree cannot be built; FALSE without changing anything when there is no lithography frame, or
    // the text is empty and the frame has no code view.
    BOOL Compile(const CString& text);
    // Takes the block (null clears the program) and builds its run tree.
    BOOL ReplaceProgram(CLithoInstBlock* pBlock);
    void ClearProgram() { ReplaceProgram(nullptr); }
    // The program's run tree built anew, with the variables and the instructions' numbers.
    BOOL BuildRuntime();
    // The run-time header refilled, then everything built and linked again.
    BOOL RebuildProgram();
    // The program's run tree, then both run trees of every configuration; FALSE when one fails.
    BOOL LinkAll();
    // The applied text and every configuration compiled again.
    BOOL RecompileAll();
    // The configurations of the lithography folder (at most LITHO_MAX_DRAWING_CONFIGS, the others
    // left out with a log line), compiled.
    void LoadDrawingConfigs();
    // Every configuration compiled from its files and its run trees built; TRUE when all were. The
    // configurations declare their variables again after the program's.
    BOOL CompileDrawingConfigs();
    // A configuration editor's compiled part (the block passes to the configuration found by name
    // without regard to case; null or no such configuration leaves it the caller's and deletes it).
    void SetDrawingConfigPart(const CString& strName, CLithoInstBlock* pBlock, bool bStart);

    // Null is ignored; the manager takes the configuration.
    void AddDrawingConfig(CLithoDrawingConfig* pConfig);
    int GetDrawingConfigCount() const { return static_cast<int>(m_arrConfigs.size()); }
    // Null outside 0 to the count - 1.
    CLithoDrawingConfig* GetDrawingConfig(int iIndex) const;
    // The configuration at the lithography index.
    CLithoDrawingConfig* GetCurrentDrawingConfig() const { return GetDrawingConfig(m_iLithoConfig); }
    // Names compared without regard to case; its index into *piIndex when given (-1 when absent).
    CLithoDrawingConfig* FindDrawingConfig(const CString& strName, int* piIndex = nullptr) const;
    // The first configuration whose name is the name, letter case included, is deleted.
    void RemoveDrawingConfig(const CString& strName);
    void DeleteDrawingConfigs();
    // The configurations lithography and nanomanipulation draw with; the run-time record's current
    // configuration follows the lithography one unless nanomanipulation is active.
    void SetLithoDrawingConfig(const CString& strName, int iIndex);
    void SetManipulationDrawingConfig(const CString& strName, int iIndex);
    int GetLithoDrawingConfigIndex() const { return m_iLithoConfig; }
    int GetManipulationDrawingConfigIndex() const { return m_iManipulationConfig; }
    const CString& GetLithoDrawingConfigName() const { return m_strLithoConfig; }
    // The program has a run tree and every configuration both of its own.
    bool AreAllCompiled() const;
    // No run tree, or a root block that holds no instruction.
    bool IsProgramEmpty() const;

    // The instructions of the run trees in walk order; null out of range.
    int GetHostInstructionCount() const { return static_cast<int>(m_arrInstructions.size()); }
    CLithoInstruction* GetHostInstruction(int iIndex) const;

    // The messages of the program's last compilation and run-tree build; empty out of range.
    int GetErrorCount() const { return m_arrErrors.GetSize(); }
    int GetWarningCount() const { return m_arrWarnings.GetSize(); }
    int GetRuntimeMessageCount() const { return m_arrRuntimeMessages.GetSize(); }
    CString GetErrorText(int iIndex) const { return GetTextAt(m_arrErrors, iIndex); }
    CString GetWarningText(int iIndex) const { return GetTextAt(m_arrWarnings, iIndex); }
    CString GetRuntimeMessage(int iIndex) const { return GetTextAt(m_arrRuntimeMessages, iIndex); }
    bool HasNoCompileMessages() const { return m_arrErrors.IsEmpty() && m_arrWarnings.IsEmpty(); }
    bool HasNoRuntimeMessages() const { return m_arrRuntimeMessages.IsEmpty(); }

    // The program's tokens that start after the position move by the shift.
    void ShiftProgramTokens(int iShift, int iStart);

private:
    void StoreConfigTables();
    void NumberInstructions();
    void NumberNode(LithoNode_t* pNode);
    void NumberExpression(const _PolynomialMember* pExpression);
    void UpdateCurrentConfig();

    CompilerSymbolTable_t m_symbols;
    // The predefined names and the program's declarations, which the configurations' follow.
    int m_iProgramSymbols = 0;
    std::unique_ptr<CLithoInstBlock> m_pBlock;
    std::unique_ptr<CLithoInstruction> m_pRunRoot;
    std::vector<std::unique_ptr<CLithoDrawingConfig>> m_arrConfigs;
    CString m_strLithoConfig;
    int m_iLithoConfig = -1;
    CString m_strManipulationConfig;
    int m_iManipulationConfig = -1;
    LithoProgram_t m_program;
    std::vector<CLithoInstruction*> m_arrInstructions;
    CStringArray m_arrErrors;
    CStringArray m_arrWarnings;
    CStringArray m_arrRuntimeMessages;
    std::atomic<bool> m_bModified{true};
};

// The lithography frame's code manager, registered by the frame; null while there is none. Any
// thread may ask.
CLithoCodeManager* GetLithoCodeManager();
void SetLithoCodeManager(CLithoCodeManager* pManager);

// The nanomanipulation window's toolbar lists the drawing configurations again after one was
// added; the window registers how. Nothing while none is registered. GUI thread only.
void SetManipulationConfigsRefill(void (*pRefill)());
void RefillManipulationConfigs();

// Evaluated on demand: LITHO_STATE_ACTIVE while lithography is switched on for the acquisition,
// LITHO_STATE_ACTIVATION_BIT while the acquisition's lithography bar waits for its activation
// bit, LITHO_STATE_MANIPULATION while a nanomanipulation is active. The retrace's bit stays clear
// while the acquisition has no retrace settings.
int GetLithoStateFlags();
