#pragma once

#include "foundation/SymbolTable.h"

// What the lithography face has compiled: for now the variables and constants of the current
// lithography program, which the compiler fills and the evaluator reads when it is given no table.
class CLithoCodeManager
{
public:
    CLithoCodeManager();
    CLithoCodeManager(const CLithoCodeManager&) = delete;
    CLithoCodeManager& operator=(const CLithoCodeManager&) = delete;
    virtual ~CLithoCodeManager();

    CompilerSymbolTable_t* GetSymbolTable() { return &m_symbols; }

private:
    CompilerSymbolTable_t m_symbols;
};

// The lithography frame's code manager, registered by the frame; null while there is none. Any
// thread may ask.
CLithoCodeManager* GetLithoCodeManager();
void SetLithoCodeManager(CLithoCodeManager* pManager);
