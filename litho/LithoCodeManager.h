#pragma once

#include "foundation/StringsArray.h"
#include "foundation/SymbolTable.h"
#include "platform/win/String.h"

// What the lithography face has compiled: for now the variables and constants of the current
// lithography program, which the compiler fills and the evaluator reads when it is given no table,
// and the names of the drawing configurations, whose index instructions refer to.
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

    CStringArray m_arrDrawingConfigNames;
    // The configuration a lithography draws with, and the one a nanomanipulation draws with.
    int m_iSelectedDrawingConfig = -1;
    int m_iManipulationDrawingConfig = -1;

private:
    CompilerSymbolTable_t m_symbols;
};

// The lithography frame's code manager, registered by the frame; null while there is none. Any
// thread may ask.
CLithoCodeManager* GetLithoCodeManager();
void SetLithoCodeManager(CLithoCodeManager* pManager);
