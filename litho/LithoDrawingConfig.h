#pragma once

#include <memory>

#include "foundation/StringsArray.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CLithoInstBlock;
class CLithoInstruction;
struct LithoNode_t;
struct LithoProgram_t;

// A drawing configuration: the start code that the drawing instructions run before they draw and
// the finish code they run after, each kept in the lithography folder as "<name>_start.conf" and
// "<name>_finish.conf", with its compiled block, its run tree and the messages of its last
// compilation and run-tree build. Every operation on one part takes bStart: true the start part,
// false the finish part.
class CLithoDrawingConfig
{
public:
    // A part that draws a figure would draw around each of its own figures: it is refused.
    static constexpr const char* FIGURES_REFUSED = "Error: There is figure(s) in the configuration.";

    explicit CLithoDrawingConfig(const CString& strName);
    CLithoDrawingConfig(const CLithoDrawingConfig&) = delete;
    CLithoDrawingConfig& operator=(const CLithoDrawingConfig&) = delete;
    virtual ~CLithoDrawingConfig();

    const CString& GetName() const { return m_strName; }
    // Both parts compiled from their files with the application's compiler, a missing or unreadable
    // file as an empty text; TRUE when both blocks exist. FALSE at once for an empty name.
    BOOL Compile();
    // The part's run tree against the record. Without a compiled block the old tree goes and the
    // result is FALSE; a build that fails keeps the old tree.
    BOOL BuildRuntime(LithoProgram_t* pRecord, bool bStart);
    // Both parts, the start part first, always both.
    BOOL BuildRuntimeBoth(LithoProgram_t* pRecord);
    // The configuration takes the block; the old one goes.
    void SetBlock(CLithoInstBlock* pBlock, bool bStart);
    CLithoInstBlock* GetBlock(bool bStart) const;
    // The root node of the part's run tree; null while there is none.
    LithoNode_t* GetRuntimeList(bool bStart) const;
    bool HasBothBlocks() const;
    bool HasBothRuntimeLists() const;

    int GetErrorCount(bool bStart) const { return Part(bStart).arrErrors.GetSize(); }
    int GetWarningCount(bool bStart) const { return Part(bStart).arrWarnings.GetSize(); }
    int GetRuntimeMessageCount(bool bStart) const { return Part(bStart).arrRuntimeMessages.GetSize(); }
    // Empty out of range.
    CString GetErrorText(int iIndex, bool bStart) const;
    CString GetWarningText(int iIndex, bool bStart) const;
    CString GetRuntimeMessage(int iIndex, bool bStart) const;
    bool HasNoCompileMessages(bool bStart) const;
    bool HasNoRuntimeMessages(bool bStart) const;
    void ClearRuntimeMessages(bool bStart) { Part(bStart).arrRuntimeMessages.RemoveAll(); }

    // The path of the part's file in the lithography folder, found regardless of case.
    CString GetFilePath(bool bStart) const;

private:
    struct Part_t
    {
        std::unique_ptr<CLithoInstBlock> pBlock;
        std::unique_ptr<CLithoInstruction> pRuntime;
        CStringArray arrErrors;
        CStringArray arrWarnings;
        CStringArray arrRuntimeMessages;
    };
    Part_t& Part(bool bStart) { return bStart ? m_start : m_finish; }
    const Part_t& Part(bool bStart) const { return bStart ? m_start : m_finish; }
    void CompilePart(bool bStart);

    CString m_strName;
    Part_t m_start;
    Part_t m_finish;
};
