#include "fuzz/LithoProgramFuzzing.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "litho/LithoCodeManager.h"
#include "litho/compiler/LithoCompiler.h"
#include "litho/instructions/LithoInstBlock.h"
#include "litho/instructions/LithoInstSimple.h"

namespace
{
constexpr const char* WORDS[] = {"begin",
                                 "end",
                                 "if",
                                 "then",
                                 "else",
                                 "while",
                                 "do",
                                 "for",
                                 "to",
                                 "step",
                                 "(",
                                 ")",
                                 ",",
                                 ";",
                                 "=",
                                 "==",
                                 "<=",
                                 "+",
                                 "-",
                                 "*",
                                 "/",
                                 "^",
                                 "%",
                                 "not",
                                 "and",
                                 "or",
                                 "integer",
                                 "float",
                                 "boolean",
                                 "const",
                                 "numeric",
                                 "line",
                                 "moveto",
                                 "point",
                                 "sleep",
                                 "zmove",
                                 "setvalue",
                                 "getvalue",
                                 "setfeedback",
                                 "doramp",
                                 "setlaser",
                                 "setdynamic",
                                 "readdigitalbit",
                                 "readdigitalbyte",
                                 "inputchannels",
                                 "end",
                                 "milliseconds",
                                 "\"Topo\"",
                                 "'x'",
                                 "1",
                                 "2.5",
                                 "1e5",
                                 "true",
                                 "PI",
                                 "n0",
                                 "x0",
                                 "b0",
                                 "/*",
                                 "*/",
                                 "//",
                                 "\n",
                                 "|spm|",
                                 "crv_1",
                                 "99999999999",
                                 "#",
                                 "\xB5"};

template <std::size_t N> const char* Pick(const char* const (&items)[N], std::mt19937& random)
{
    return items[std::uniform_int_distribution<std::size_t>(0, N - 1)(random)];
}

int Below(std::mt19937& random, int n)
{
    return std::uniform_int_distribution<int>(0, n - 1)(random);
}

// Writes one program; the variables are n0.. (Integer), x0.. (Float) and b0.. (Boolean).
class CGenerator
{
public:
    explicit CGenerator(std::mt19937& random) : m_random(random) {}

    std::string Program()
    {
        m_nIntegers = 1 + Below(m_random, 3);
        m_nFloats = 1 + Below(m_random, 3);
        m_nBooleans = 1 + Below(m_random, 2);
        std::string text = "begin\n";
        for (int i = 0; i < m_nIntegers; ++i)
            text += "  integer n" + std::to_string(i) + "\n";
        for (int i = 0; i < m_nFloats; ++i)
            text += (Below(m_random, 2) ? "  numeric x" : "  float x") + std::to_string(i) + "\n";
        for (int i = 0; i < m_nBooleans; ++i)
            text += "  boolean b" + std::to_string(i) + "\n";
        const int statements = 1 + Below(m_random, 5);
        for (int i = 0; i < statements; ++i)
            text += Statement(1) + "\n";
        if (Below(m_random, 4) == 0)
            text += "  // a comment\n  /* and\n     another */\n";
        return text + "end\n";
    }

private:
    std::string Indent(int depth) const { return std::string(static_cast<std::size_t>(2 * depth), ' '); }

    std::string Integer() { return "n" + std::to_string(Below(m_random, m_nIntegers)); }
    std::string Float() { return "x" + std::to_string(Below(m_random, m_nFloats)); }
    std::string Boolean() { return "b" + std::to_string(Below(m_random, m_nBooleans)); }

    std::string Number(int depth)
    {
        switch (depth > 2 ? Below(m_random, 4) : Below(m_random, 9))
        {
        case 0:
            return std::to_string(Below(m_random, 1000));
        case 1:
            return std::to_string(Below(m_random, 100)) + "." + std::to_string(Below(m_random, 100));
        case 2:
            return Integer();
        case 3:
            return Float();
        case 4:
            return "(" + Number(depth + 1) + ")";
        case 5:
        {
            const char* const operators[] = {" + ", " - ", " * ", " / ", " ^ "};
            return Number(depth + 1) + Pick(operators, m_random) + Number(depth + 1);
        }
        case 6:
        {
            const char* const functions[] = {"sin", "cos", "sqrt", "abs", "round", "exp"};
            return std::string(Pick(functions, m_random)) + "(" + Number(depth + 1) + ")";
        }
        case 7:
            return "max(" + Number(depth + 1) + ", " + Number(depth + 1) + ")";
        default:
            return "getvalue(InputChannel = \"Topo\")";
        }
    }

    std::string Condition(int depth)
    {
        switch (depth > 2 ? Below(m_random, 2) : Below(m_random, 5))
        {
        case 0:
            return Boolean();
        case 1:
        {
            const char* const comparisons[] = {" < ", " > ", " <= ", " >= ", " == ", " != "};
            return Number(depth + 1) + Pick(comparisons, m_random) + Number(depth + 1);
        }
        case 2:
            return "not " + Boolean();
        case 3:
            return "(" + Condition(depth + 1) + ")" + (Below(m_random, 2) ? " and " : " or ") + "(" +
                   Condition(depth + 1) + ")";
        default:
            return Below(m_random, 2) ? "true" : "false";
        }
    }

    std::string Point() { return "(" + Number(2) + ", " + Number(2) + ")"; }

    std::string Body(int depth)
    {
        if (depth < 3 && Below(m_random, 3) == 0)
            return "\n" + Block(depth);
        return " " + Statement(depth).substr(static_cast<std::size_t>(2 * depth));
    }

    std::string Block(int depth)
    {
        std::string text = Indent(depth) + "begin\n";
        const int statements = Below(m_random, 4);
        for (int i = 0; i < statements; ++i)
            text += Statement(depth + 1) + "\n";
        return text + Indent(depth) + "end";
    }

    std::string Statement(int depth)
    {
        const std::string indent = Indent(depth);
        const int choice = depth > 3 ? 4 + Below(m_random, 12) : Below(m_random, 16);
        switch (choice)
        {
        case 0:
            return indent + "if (" + Condition(0) + ") then" + Body(depth + 1) +
                   (Below(m_random, 2) ? "\n" + indent + "else" + Body(depth + 1) : "");
        case 1:
            return indent + "while (" + Condition(0) + ") do" + Body(depth + 1);
        case 2:
        {
            const int from = Below(m_random, 10);
            const int to = from + 1 + Below(m_random, 10);
            return indent + "for (" + Integer() + " = " + std::to_string(from) + " to " + std::to_string(to) +
                   (Below(m_random, 2) ? " step " + std::to_string(1 + Below(m_random, 3)) : "") + ") do" +
                   Body(depth + 1);
        }
        case 3:
            return Block(depth);
        case 4:
            return indent + Integer() + " = " + Number(0) + ";";
        case 5:
            return indent + Float() + " = " + Number(0) + ";";
        case 6:
            return indent + Boolean() + " = " + Condition(0) + ";";
        case 7:
            return indent + "Line(" + (Below(m_random, 2) ? "Begin = " + Point() + ", " : "") +
                   "End = " + Point() +
                   (Below(m_random, 2) ? ", NumPoints = 10, InputChannels = (\"Topo\", \"Bias\")" : "") + ")";
        case 8:
            return indent + "MoveTo(Point = " + Point() + ")";
        case 9:
            return indent + "Point(Point = " + Point() +
                   (Below(m_random, 2) ? ", Milliseconds = " + std::to_string(Below(m_random, 100)) : "") +
                   ")";
        case 10:
            return indent + "Sleep(Milliseconds = " + Number(2) + ")";
        case 11:
            return indent + "ZMove(Height = " + Number(2) + (Below(m_random, 2) ? ", Speed = 10" : "") + ")";
        case 12:
            return indent + (Below(m_random, 2)
                                 ? "SetValue(Bias = " + Number(2) + ")"
                                 : "SetValue(OutputChannel = \"Out\", Value = " + Number(2) + ")");
        case 13:
            // Boolean arguments print back as the constant they evaluate to.
            return indent + "SetFeedBack(P = " + Number(2) +
                   ", Active = " + (Below(m_random, 2) ? "true" : "false") + ")";
        case 14:
            return indent + "SetMovementSpeed(Horizontal = " + Number(2) + ", Vertical = 100)";
        default:
            return indent + "WriteDigitalBit(BitIndex = " + std::to_string(Below(m_random, 8)) +
                   ", Value = 1)";
        }
    }

    std::mt19937& m_random;
    int m_nIntegers = 1;
    int m_nFloats = 1;
    int m_nBooleans = 1;
};

// The kinds of the tree in order, with the children of blocks between brackets.
std::string Shape(const CLithoInstruction* pInstruction)
{
    if (!pInstruction)
        return "_";
    const LithoNode_t* pNode = pInstruction->GetNode();
    std::string shape = std::to_string(pNode->m_iKind);
    if (pNode->m_iKind == LITHO_NODE_BLOCK)
    {
        const auto* pBlock = static_cast<const CLithoInstBlock*>(pInstruction);
        shape += "[";
        for (int i = 0; i < pBlock->GetChildCount(); ++i)
            shape += Shape(pBlock->GetChild(i)) + " ";
        shape += "]";
    }
    else if (pNode->m_iKind == LITHO_NODE_IF)
    {
        const auto* pIf = static_cast<const LithoIf_t*>(pNode->m_pPayload);
        shape += "(" + Shape(CLithoInstruction::GetInstruction(pIf->m_pThen)) + " " +
                 Shape(CLithoInstruction::GetInstruction(pIf->m_pElse)) + ")";
    }
    else if (pNode->m_iKind == LITHO_NODE_WHILE)
        shape += "(" +
                 Shape(CLithoInstruction::GetInstruction(
                     static_cast<const LithoWhile_t*>(pNode->m_pPayload)->m_pBody)) +
                 ")";
    else if (pNode->m_iKind == LITHO_NODE_FOR)
    {
        const auto* pFor = static_cast<const LithoFor_t*>(pNode->m_pPayload);
        shape += "x" + std::to_string(pFor->m_iIterationCount) + "(" +
                 Shape(CLithoInstruction::GetInstruction(pFor->m_pBody)) + ")";
    }
    else if (pNode->m_iKind == LITHO_NODE_SIMPLE)
        shape += "." + std::to_string(static_cast<const CLithoInstSimple*>(pInstruction)->GetSimpleCode());
    return shape;
}

struct Compilation_t
{
    std::unique_ptr<CLithoInstBlock> pRoot;
    bool bValid = true;
};

bool CheckCompilations(const std::string& text, bool bRegenerate, std::string* pFailure, bool* pbCompiled);

Compilation_t CompileChecked(CLithoCompiler& compiler, const std::string& text, std::string* pFailure)
{
    Compilation_t compilation;
    compilation.pRoot.reset(compiler.CompileText(CString(std::string_view(text))));
    if (!compilation.pRoot && compiler.GetErrorCount() == 0)
    {
        *pFailure = "no tree and no error";
        compilation.bValid = false;
    }
    if (compilation.pRoot && compiler.GetErrorCount() > 0)
    {
        *pFailure = "a tree and errors";
        compilation.bValid = false;
    }
    const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    for (int i = 0; i < compiler.GetErrorCount() + compiler.GetWarningCount() && compilation.bValid; ++i)
    {
        const CString message = i < compiler.GetErrorCount()
                                    ? compiler.GetError(i)
                                    : compiler.GetWarning(i - compiler.GetErrorCount());
        int line = 0;
        int length = 0;
        if (std::sscanf(message.GetString(), "Line %d: %n", &line, &length) != 1 || length == 0 || line < 1 ||
            line > lines)
        {
            *pFailure = "the message \"" + message.StdString() + "\" names no line of the " +
                        std::to_string(lines) + " lines";
            compilation.bValid = false;
        }
    }
    return compilation;
}
} // namespace

std::string GenerateLithoProgram(std::mt19937& random)
{
    return CGenerator(random).Program();
}

std::string MutateLithoProgram(const std::string& text, std::mt19937& random)
{
    std::string mutated = text;
    const int edits = 1 + Below(random, 4);
    for (int i = 0; i < edits; ++i)
    {
        const int size = static_cast<int>(mutated.size());
        const int at = size > 0 ? Below(random, size + 1) : 0;
        switch (Below(random, 6))
        {
        case 0:
            if (at < size)
                mutated[static_cast<std::size_t>(at)] = static_cast<char>(Below(random, 256));
            break;
        case 1:
            mutated.insert(static_cast<std::size_t>(at), 1, static_cast<char>(Below(random, 256)));
            break;
        case 2:
            mutated.erase(static_cast<std::size_t>(at), static_cast<std::size_t>(1 + Below(random, 8)));
            break;
        case 3:
            mutated.insert(static_cast<std::size_t>(at), std::string(" ") + Pick(WORDS, random) + " ");
            break;
        case 4:
            if (at < size)
                mutated.insert(static_cast<std::size_t>(at),
                               mutated.substr(static_cast<std::size_t>(at),
                                              static_cast<std::size_t>(Below(random, 64))));
            break;
        default:
            mutated.resize(static_cast<std::size_t>(at));
            break;
        }
    }
    return mutated;
}

bool CheckLithoCompilation(const std::string& text, bool bRegenerate, std::string* pFailure, bool* pbCompiled)
{
    // The instructions print the names of the code manager's symbols, so the compiler fills its
    // table, as in the program.
    CLithoCodeManager manager;
    CLithoCodeManager* pOuterManager = GetLithoCodeManager();
    SetLithoCodeManager(&manager);
    const bool bKept = CheckCompilations(text, bRegenerate, pFailure, pbCompiled);
    SetLithoCodeManager(pOuterManager);
    return bKept;
}

namespace
{
bool CheckCompilations(const std::string& text, bool bRegenerate, std::string* pFailure, bool* pbCompiled)
{
    CLithoCompiler compiler;
    const Compilation_t first = CompileChecked(compiler, text, pFailure);
    if (pbCompiled)
        *pbCompiled = first.pRoot != nullptr;
    if (!first.bValid)
        return false;
    if (!bRegenerate || !first.pRoot)
        return true;
    const CString source = first.pRoot->GetSourceCode(0, true);
    const Compilation_t again = CompileChecked(compiler, source.StdString(), pFailure);
    if (!again.bValid)
        return false;
    if (!again.pRoot)
    {
        *pFailure = "the regenerated source does not compile: " + compiler.GetError(0).StdString() +
                    source.StdString();
        return false;
    }
    if (Shape(first.pRoot.get()) != Shape(again.pRoot.get()))
    {
        *pFailure = "the regenerated source compiles to another shape:\n" + source.StdString();
        return false;
    }
    return true;
}
} // namespace
