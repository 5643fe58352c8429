#include "litho/compiler/LithoTextCompile.h"

#include "litho/compiler/LithoCompiler.h"
#include "litho/instructions/LithoInstBlock.h"

CGraph* CompileLithographyText(const CString& text)
{
    CLithoCompiler compiler;
    return compiler.CompileText(text);
}
