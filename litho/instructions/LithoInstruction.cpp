#include "litho/instructions/LithoInstruction.h"

#include <new>

CLithoInstruction* CLithoInstruction::CreateCopy() const
{
    return new (std::nothrow) CLithoInstruction(*this);
}
