#pragma once

#include "data/Graph.h"

// The base of every instruction of a compiled lithography program.
class CLithoInstruction : public CGraph
{
public:
    CLithoInstruction() = default;
    CLithoInstruction(const CLithoInstruction& other) = default;
    ~CLithoInstruction() override = default;

    const char* GetRuntimeClassName() const override { return "CLithoInstruction"; }
    // A new copy of the instruction's own class, owned by the caller; null without memory.
    virtual CLithoInstruction* CreateCopy() const;
};
