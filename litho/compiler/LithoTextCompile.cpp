#include "litho/compiler/LithoTextCompile.h"

#include "litho/compiler/LithoCompiler.h"
#include "litho/instructions/LithoInstBlock.h"

CGraph* CompileLithographyText(const CString& text)
{
    // A file read shares nothing with the face's program, whatever thread reads it.
    CLithoCompiler compiler;
    compiler.UseOwnSymbols();
    return compiler.CompileText(text);
}
