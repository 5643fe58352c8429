#include "litho/instructions/LithoInstSimple.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "devices/CommonLockIn.h"
#include "devices/DeviceAccessors.h"
#include "devices/DynamicMessages.h"
#include "devices/Electronics.h"
#include "devices/PLL.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/SymbolTable.h"
#include "foundation/ZoltMessages.h"
#include "litho/LithoCodeManager.h"
#include "litho/LithoSettings.h"
#include "litho/expression/PolynomialTree.h"
#include "litho/instructions/LithoControlFlow.h"
#include "litho/instructions/LithoExpressions.h"
#include "litho/instructions/LithoInstBlock.h"
#include "litho/instructions/LithoInstWithReturn.h"
#include "litho/run/LithoImageWords.h"
#include "litho/run/LithoProgram.h"
#include "litho/run/LithoRuntime.h"
#include "litho/run/LithoThread.h"
#include "platform/ui/WindowHandles.h"

namespace
{
// The host memory of a simple payload and of a result record, which the DSP lays out alike.
constexpr int SIMPLE_MEMORY = 80;
constexpr int WITH_RETURN_MEMORY = 64;
constexpr int NAME_LENGTH = 21;
// The output that SetValue's Bias stands for.
constexpr int BIAS_OUTPUT = 4;
constexpr int DSP_PARAMETER_LASER_DONE = 92;
constexpr int DSP_PARAMETER_PLL_DONE = 159;

enum SimpleArgument_t
{
    ARG_0 = 1 << 0,
    ARG_1 = 1 << 1,
    ARG_2 = 1 << 2,
    ARG_3 = 1 << 3,
    ARG_4 = 1 << 4,
    ARG_5 = 1 << 5
};

// The arguments of each code that the design view can change.
int EditableArguments(int iCode)
{
    switch (iCode)
    {
    case LITHO_SIMPLE_SET_VALUE:
        return ARG_0 | ARG_1 | ARG_2 | ARG_3;
    case LITHO_SIMPLE_SET_FEEDBACK:
        return ARG_0 | ARG_1 | ARG_2 | ARG_3 | ARG_4 | ARG_5;
    case LITHO_SIMPLE_SET_MOVEMENT_SPEED:
    case LITHO_SIMPLE_Z_MOVE:
        return ARG_0 | ARG_1;
    case LITHO_SIMPLE_SLEEP:
    case LITHO_SIMPLE_GET_VALUE:
    case LITHO_SIMPLE_SET_DRAWING_CONFIG:
        return ARG_0;
    default:
        return 0;
    }
}

struct Refusal_t
{
    int iOutput;
    const char* pszText;
};

const Refusal_t SET_VALUE_REFUSALS[] = {
    {1, "This channel cannot be used in SetValue.\n"},
    {2, "This channel cannot be used in SetValue.\n"},
    {3, "This channel cannot be used in SetValue.\n"},
    {11, "Instruction \"SetValue\" cannot be used with 'Amplitude (2nd)' channel when amplitude gain is in "
         "'Auto' mode.\n"},
    {16, "Instruction \"SetValue\" cannot be used with 'Amplitude' channel when amplitude gain is in 'Auto' "
         "mode.\n"}};

CString Part(const char* pszName, const _PolynomialMember* pArgument)
{
    CString text;
    text.Format("%s = %s", pszName, GetText(pArgument).GetString());
    return text;
}

CString BooleanPart(const char* pszName, const _PolynomialMember* pArgument)
{
    return CString(pszName) + " = " + LithoBooleanText(pArgument);
}

CString QuotedPart(const char* pszName, const _PolynomialMember* pArgument)
{
    return CString(pszName) + " = \"" + GetText(pArgument) + "\"";
}

void Append(CString& text, const CString& part)
{
    if (!text.IsEmpty())
        text += ", ";
    text += part;
}

// The statement's text after the indentation; false when the whole text is empty.
bool StatementText(const LithoSimple_t& simple, CString* pText)
{
    _PolynomialMember* const* a = simple.m_ppArguments;
    CString parts;
    switch (simple.m_iSimpleCode)
    {
    case LITHO_SIMPLE_SET_VALUE:
    {
        const CString milliseconds = a[3] ? ", " + Part("Milliseconds", a[3]) : CString();
        if (a[0])
            *pText = "SetValue (" + Part("Bias", a[0]) + milliseconds + ")";
        else if (a[1] && a[2])
            *pText = "SetValue (" + QuotedPart("OutputChannel", a[1]) + ", " + Part("Value", a[2]) +
                     milliseconds + ")";
        else
            return false;
        return true;
    }
    case LITHO_SIMPLE_SET_FEEDBACK:
    {
        if (a[3])
        {
            BOOL bOk = FALSE;
            EvaluateBoolean(a[3], nullptr, &bOk);
            if (!bOk)
                return false;
            Append(parts, BooleanPart("Active", a[3]));
        }
        const char* names[] = {"P", "I", "SetPoint"};
        for (int i = 0; i < 3; ++i)
            if (a[i])
                Append(parts, Part(names[i], a[i]));
        if (a[4])
            Append(parts, QuotedPart("InputChannel", a[4]));
        if (a[5])
            Append(parts, Part("Index", a[5]));
        if (a[6])
            Append(parts, Part("SmoothInput", a[6]));
        *pText = "SetFeedBack (" + parts + ")";
        return true;
    }
    case LITHO_SIMPLE_SET_MOVEMENT_SPEED:
        if (a[1])
            Append(parts, Part("Horizontal", a[1]));
        if (a[0])
            Append(parts, Part("Vertical", a[0]));
        *pText = "SetMovementSpeed (" + parts + ")";
        return true;
    case LITHO_SIMPLE_SLEEP:
        *pText = "Sleep (" + Part("Milliseconds", a[0]) + ")";
        return true;
    case LITHO_SIMPLE_Z_MOVE:
        *pText = a[1] ? "ZMove (Height = " + GetText(a[0]) + ", Speed= " + GetText(a[1]) + ")"
                      : "ZMove (Height = " + GetText(a[0]) + ")";
        return true;
    case LITHO_SIMPLE_SET_PLANE_SCAN:
        if (a[0])
            *pText = "SetPlaneScan (" + BooleanPart("Active", a[0]) + ")";
        return true;
    case LITHO_SIMPLE_GET_VALUE:
        if (!a[0])
            return false;
        *pText = "GetValue (" + QuotedPart("InputChannel", a[0]) + ")";
        return true;
    case LITHO_SIMPLE_READ_DIGITAL_BYTE:
        *pText = "ReadDigitalByte ()";
        return true;
    case LITHO_SIMPLE_READ_DIGITAL_BIT:
        if (!a[0])
            return false;
        *pText = "ReadDigitalBit (" + Part("BitIndex", a[0]) + ")";
        return true;
    case LITHO_SIMPLE_WRITE_DIGITAL_BYTE:
        if (!a[0])
            return false;
        *pText = "WriteDigitalByte (" + Part("Value", a[0]) + ")";
        return true;
    case LITHO_SIMPLE_WRITE_DIGITAL_BIT:
        if (a[0])
            Append(parts, Part("BitIndex", a[0]));
        if (a[1])
            Append(parts, Part("Value", a[1]));
        *pText = "WriteDigitalBit (" + parts + ")";
        return true;
    case LITHO_SIMPLE_SET_DYNAMIC:
        if (a[0])
            Append(parts, BooleanPart("Oscillation", a[0]));
        if (a[1])
            Append(parts, BooleanPart("SwitchRelay", a[1]));
        if (a[2])
            Append(parts, Part("Index", a[2]));
        if (a[3])
            Append(parts, BooleanPart("PLLActive", a[3]));
        *pText = "SetDynamic (" + parts + ")";
        return true;
    case LITHO_SIMPLE_ASSIGNMENT:
    {
        CLithoCodeManager* pManager = GetLithoCodeManager();
        int found = 0;
        char szName[NAME_LENGTH] = {};
        if (a[0])
            SymbolTableGetName(pManager ? pManager->GetSymbolTable() : nullptr, a[0]->m_iValue, &found,
                               szName, NAME_LENGTH);
        if (found)
            *pText = CString(szName) + " = " + GetText(a[1]) + "; ";
        return true;
    }
    case LITHO_SIMPLE_SET_DRAWING_CONFIG:
        *pText = "SetDrawingConfig (Name = \"" + GetText(a[0]) + "\")";
        return true;
    case LITHO_SIMPLE_SET_LASER:
        *pText = "SetLaser (" + (a[0] ? BooleanPart("Active", a[0]) : CString()) + ")";
        return true;
    default:
        return true;
    }
}

bool IsSimulation()
{
    const CLithoThread* pThread = GetLithoThread();
    return !pThread || pThread->IsSimulation();
}

double SamplingFrequency()
{
    const CDsp* pDsp = GetDsp();
    return pDsp ? pDsp->GetSamplingFrequency() : 0.0;
}

// Per sample of the board: a speed in nm/s into DAC units; the factor alone without a board.
double PerSample(double lfFactor)
{
    const double lfFrequency = SamplingFrequency();
    return lfFrequency > 0.0 ? lfFactor / lfFrequency : lfFactor;
}

// Value into the DAC units of the output: (value - offset) / (factor x volts per unit).
BOOL ConvertToOutput(_PolynomialMember** ppSlot, int iOutput, LithoProgram_t* pProgram)
{
    const CChannelsManagerOutput* pManager = GetChannelsManagerOutput();
    const CChannel* pChannel = pManager ? pManager->GetChannelByNumber(iOutput) : nullptr;
    if (!*ppSlot || !pChannel)
        return TRUE;
    const double c = pChannel->GetCurrentFactor() * pChannel->GetDACScale();
    return AddConstant(ppSlot, pProgram, -pChannel->GetCurrentOffset()) &&
           MultiplyByConstant(ppSlot, pProgram, c != 0.0 ? 1.0 / c : 1.0);
}

void Report(CStringArray* pReport, const CString& text)
{
    if (pReport)
        pReport->Add(text);
}

bool HasLockIn()
{
    return GetLockIn(0) != nullptr;
}

// The copy's statement-specific expansion; FALSE when refused.
BOOL ExpandArguments(CLithoInstSimple* pCompiled, CLithoInstSimple* pCopy, LithoProgram_t* pProgram,
                     CStringArray* pReport)
{
    _PolynomialMember** a = pCopy->GetSimple()->m_ppArguments;
    _PolynomialMember** compiled = pCompiled->GetSimple()->m_ppArguments;
    const CMicro* pMicro = GetMicro();
    switch (pCopy->GetSimpleCode())
    {
    case LITHO_SIMPLE_SET_VALUE:
    {
        int output = BIAS_OUTPUT;
        if (a[1])
        {
            output = CLithoInstruction::ResolveChannelName(&a[1], false, pReport);
            if (output < 0)
                return FALSE;
            for (const Refusal_t& refusal : SET_VALUE_REFUSALS)
                if (refusal.iOutput == output)
                {
                    Report(pReport, refusal.pszText);
                    return FALSE;
                }
            CLithoInstruction::ResolveChannelName(&compiled[1], false, nullptr);
        }
        return ConvertToOutput(&a[2], output, pProgram) && ConvertToOutput(&a[0], BIAS_OUTPUT, pProgram);
    }
    case LITHO_SIMPLE_SET_FEEDBACK:
        if (a[4] && GetScanOptions() && GetHeadSettings() && GetTopo() && pMicro)
        {
            if (CLithoInstruction::ResolveChannelName(&a[4], true, pReport) < 0)
                return FALSE;
            CLithoInstruction::ResolveChannelName(&compiled[4], true, nullptr);
        }
        return TRUE;
    case LITHO_SIMPLE_SET_MOVEMENT_SPEED:
        if (!pMicro)
            return TRUE;
        return (!a[1] || MultiplyByConstant(&a[1], pProgram, PerSample(pMicro->XNanometersToDAC(1.0)))) &&
               (!a[0] ||
                MultiplyByConstant(&a[0], pProgram, PerSample(pMicro->ZNanometersToDACMainScanner(1.0))));
    case LITHO_SIMPLE_Z_MOVE:
    {
        const double lfHeight = pMicro ? pMicro->ZNanometersToDACMainScanner(1.0) : 1.0;
        const double lfSpeed = pMicro ? PerSample(lfHeight) : 0.0;
        if (!LithoScalePosition(&a[0], pProgram, lfHeight, pReport))
            return FALSE;
        return !a[1] || MultiplyByConstant(&a[1], pProgram, lfSpeed);
    }
    case LITHO_SIMPLE_SET_DRAWING_CONFIG:
        if (CLithoInstruction::ResolveDrawingConfig(&a[0], pReport) < 0)
            return FALSE;
        CLithoInstruction::ResolveDrawingConfig(&compiled[0], nullptr);
        return TRUE;
    default:
        return TRUE;
    }
}

// Words of the DSP read into piWords; false when they did not come.
bool ReadWords(int* piWords, int iCount)
{
    return ReadDspWords(piWords, iCount) != FALSE;
}

float WordAsFloat(int iWord)
{
    float value = 0.0f;
    static_assert(sizeof value == sizeof iWord);
    std::memcpy(&value, &iWord, sizeof value);
    return value;
}

// The run thread touches no window: a value travels to its bar as a heap double.
void PostHeapDouble(UINT message, double lfValue)
{
    auto* pValue = new (std::nothrow) double(lfValue);
    if (pValue && !PostToDspWindow(DSP_WINDOW_SCAN_BAR, message, reinterpret_cast<WPARAM>(pValue), 0))
        delete pValue;
}

// The DAC word the DSP applied, in the output's unit; the bias (no output channel, or output 4)
// goes to the scan bar. The offsets and the rear outputs have no panels to show them yet.
void ShowSetValue(const LithoSimple_t& simple, LithoProgram_t* pProgram)
{
    int word = 0;
    if (!ReadWords(&word, 1))
        return;
    int output = BIAS_OUTPUT;
    if (simple.m_ppArguments[1] && !LithoEvaluateInteger(simple.m_ppArguments[1], pProgram, &output))
    {
        CompilerValue_t handle;
        if (Evaluate(simple.m_ppArguments[1], nullptr, &handle, nullptr, pProgram) == POLY_EVAL_OK)
            output = handle.m_iValue;
    }
    if (output != BIAS_OUTPUT)
        return;
    const CChannelsManagerOutput* pManager = GetChannelsManagerOutput();
    const CChannel* pChannel = pManager ? pManager->GetChannelByNumber(BIAS_OUTPUT) : nullptr;
    const double lfValue = pChannel ? pChannel->GetCurrentOffset() +
                                          pChannel->GetCurrentFactor() * word * pChannel->GetDACScale()
                                    : word;
    PostHeapDouble(WM_SHOW_BIAS, lfValue);
}

// The seven words of the loop the DSP set; the main loop's set point goes to the scan bar.
void ShowFeedback(const LithoSimple_t& simple)
{
    int words[7] = {};
    if (!ReadWords(words, 7))
        return;
    constexpr int MAIN_LOOP = 1;
    if (words[5] == MAIN_LOOP && simple.m_ppArguments[2])
        PostHeapDouble(WM_SHOW_SET_POINT, WordAsFloat(words[2]));
}

void SimulateZMove(const LithoSimple_t& simple, LithoProgram_t* pProgram)
{
    double lfSpeed = 0.0;
    if (!LithoEvaluateNumber(simple.m_ppArguments[1], pProgram, &lfSpeed))
    {
        const CLithoSettings* pSettings = GetLithoSettings();
        lfSpeed = pSettings ? pSettings->GetZSpeed() : CLithoSettings().GetZSpeed();
    }
    else if (lfSpeed < 1.0)
        lfSpeed = 1.0;
    int height = 0;
    if (!LithoEvaluateInteger(simple.m_ppArguments[0], pProgram, &height) || lfSpeed <= 0.0)
        return;
    const double lfWait = std::fabs(static_cast<double>(height)) * 1000.0 / lfSpeed;
    LithoSimulatedWait(lfWait >= INT_MAX ? INT_MAX : static_cast<int>(lfWait));
}

void SetMovementSpeed(const LithoSimple_t& simple, LithoProgram_t* pProgram, bool bSimulation)
{
    CLithoSettings* pSettings = GetLithoSettings();
    const _PolynomialMember* pHorizontal = simple.m_ppArguments[1];
    const _PolynomialMember* pVertical = simple.m_ppArguments[0];
    if (bSimulation)
    {
        double lfXY = 1.0;
        double lfZ = 1.0;
        if (pHorizontal && !LithoEvaluateNumber(pHorizontal, pProgram, &lfXY))
            lfXY = 1.0;
        if (pVertical && !LithoEvaluateNumber(pVertical, pProgram, &lfZ))
            lfZ = 1.0;
        if (pSettings && pHorizontal)
            pSettings->SetXYSpeed(lfXY);
        if (pSettings && pVertical)
            pSettings->SetZSpeed(std::fabs(lfZ));
        if (pSettings)
            pSettings->ShowRunSpeeds(pHorizontal != nullptr, pVertical != nullptr);
        return;
    }
    int words[2] = {};
    const CMicro* pMicro = GetMicro();
    if (!ReadWords(words, 2) || !pSettings || !pMicro)
        return;
    const double lfFrequency = SamplingFrequency();
    if (pHorizontal)
        pSettings->SetXYSpeed(WordAsFloat(words[1]) * pMicro->XDACToNanometers(1.0) * lfFrequency);
    if (pVertical)
    {
        const double lfZPerDAC = pMicro->ZNanometersToDACMainScanner(1.0);
        const double lfZ = lfZPerDAC != 0.0 ? WordAsFloat(words[0]) / lfZPerDAC : 0.0;
        pSettings->SetZSpeed(std::fabs(lfZ * lfFrequency));
    }
    pSettings->ShowRunSpeeds(pHorizontal != nullptr, pVertical != nullptr);
}

void SetDynamic(const LithoSimple_t& simple, LithoProgram_t* pProgram, bool bSimulation)
{
    int index = 1;
    if (simple.m_ppArguments[2] &&
        (!LithoEvaluateInteger(simple.m_ppArguments[2], pProgram, &index) || index < 1 || index > 2))
        return;
    int words[4] = {};
    if (bSimulation || !ReadWords(words, 4) || words[3] == -1)
        return;
    // The third word names the board, the fourth the PLL state asked. A board whose PLL is not in
    // that state is switched by its compact bar, which then acknowledges; otherwise the DSP is told
    // at once that the request is done.
    const int iBoard = words[2];
    const bool bRequest = words[3] != 0;
    const CCommonLockIn* pUnit = GetLockIn(iBoard);
    const CPLL* pPLL = pUnit ? pUnit->GetPLL() : nullptr;
    const HWND hBar = iBoard >= 0 && iBoard <= 1 ? GetDialogDynamicSmallWindow(iBoard) : nullptr;
    if (pPLL && hBar && pPLL->IsActive() != bRequest &&
        ::PostMessage(hBar, WM_LITHO_SET_PLL, bRequest ? 1 : 0, 0))
        return;
    if (CDPRam* pDPRam = GetDPRam())
        pDPRam->SetDPRamParameter(1, DSP_PARAMETER_PLL_DONE);
}

void SetLaser(bool bSimulation)
{
    int word = 0;
    if (bSimulation || !ReadWords(&word, 1))
        return;
    // The control unit has no output switch to set yet: the DSP is told that the request is done.
    if (CDPRam* pDPRam = GetDPRam())
        pDPRam->SetDPRamParameter(1, DSP_PARAMETER_LASER_DONE);
}

void Assign(const LithoSimple_t& simple, LithoProgram_t* pProgram)
{
    const _PolynomialMember* pVariable = simple.m_ppArguments[0];
    CompilerValue_t current;
    CompilerValue_t value;
    CompilerValue_t converted;
    if (!pProgram || !pVariable ||
        !SymbolTableGetValue(pProgram->m_pVariables, pVariable->m_iValue, &current) ||
        Evaluate(simple.m_ppArguments[1], pProgram->m_pVariables, &value, nullptr, pProgram) !=
            POLY_EVAL_OK ||
        !LithoConvertValue(current.m_iType, value, &converted))
        return;
    SymbolTableSetValue(pProgram->m_pVariables, pVariable->m_iValue, &converted);
}

void SetDrawingConfig(const LithoSimple_t& simple, LithoProgram_t* pProgram)
{
    int index = -1;
    if (pProgram && LithoEvaluateInteger(simple.m_ppArguments[0], pProgram, &index) && index >= 0 &&
        index < pProgram->m_iConfigCount)
        pProgram->m_iCurrentConfig = index;
}
} // namespace

CLithoInstSimple::CLithoInstSimple(int iSimpleCode)
{
    m_simple.m_iSimpleCode = iSimpleCode;
    m_simple.m_pNode = &m_node;
    m_node.m_pPayload = &m_simple;
    m_node.m_iKind = LITHO_NODE_SIMPLE;
}

CLithoInstSimple::CLithoInstSimple(const CLithoInstSimple& other) : CLithoInstruction(other)
{
    m_simple.m_iSimpleCode = other.m_simple.m_iSimpleCode;
    for (int i = 0; i < LITHO_SIMPLE_ARGUMENTS; ++i)
        m_simple.m_ppArguments[i] = CopyTree(other.m_simple.m_ppArguments[i]);
    m_simple.m_strText1 = other.m_simple.m_strText1;
    m_simple.m_pNode = &m_node;
    m_node.m_pPayload = &m_simple;
}

CLithoInstSimple::~CLithoInstSimple()
{
    for (int i = 0; i < LITHO_SIMPLE_ARGUMENTS; ++i)
    {
        FreeTree(m_simple.m_ppArguments[i]);
        FreeTree(m_simple.m_ppKeptArguments[i]);
    }
}

CLithoInstruction* CLithoInstSimple::CreateCopy() const
{
    return new (std::nothrow) CLithoInstSimple(*this);
}

void CLithoInstSimple::SetArgument(int iIndex, _PolynomialMember* pArgument)
{
    if (iIndex >= 0 && iIndex < LITHO_SIMPLE_ARGUMENTS)
        LithoReplaceExpression(&m_simple.m_ppArguments[iIndex], pArgument);
}

_PolynomialMember* CLithoInstSimple::GetArgument(int iIndex) const
{
    return iIndex >= 0 && iIndex < LITHO_SIMPLE_ARGUMENTS ? m_simple.m_ppArguments[iIndex] : nullptr;
}

CString CLithoInstSimple::GetSourceCode(int iDepth, bool bRegenerate) const
{
    CString statement;
    if (!StatementText(m_simple, &statement))
        return CString();
    return CLithoInstruction::GetSourceCode(iDepth, bRegenerate) + statement;
}

int CLithoInstSimple::Execute(LithoProgram_t* pProgram, LithoNode_t** ppNext, int iExtra)
{
    return LithoExecuteNotified(&m_node, pProgram, ppNext, iExtra);
}

void CLithoInstSimple::SaveArguments()
{
    const int editable = EditableArguments(m_simple.m_iSimpleCode);
    for (int i = 0; i < LITHO_SIMPLE_ARGUMENTS; ++i)
        if (editable & (1 << i))
            SaveArgument(i);
}

void CLithoInstSimple::RestoreArguments()
{
    const int editable = EditableArguments(m_simple.m_iSimpleCode);
    for (int i = 0; i < LITHO_SIMPLE_ARGUMENTS; ++i)
        if (editable & (1 << i))
            RestoreArgument(i);
}

void CLithoInstSimple::SaveArgument(int iIndex)
{
    if (iIndex >= 0 && iIndex < LITHO_SIMPLE_ARGUMENTS)
        LithoReplaceExpression(&m_simple.m_ppKeptArguments[iIndex], CopyTree(m_simple.m_ppArguments[iIndex]));
}

void CLithoInstSimple::RestoreArgument(int iIndex)
{
    if (iIndex >= 0 && iIndex < LITHO_SIMPLE_ARGUMENTS)
        LithoReplaceExpression(&m_simple.m_ppArguments[iIndex], CopyTree(m_simple.m_ppKeptArguments[iIndex]));
}

int LithoExecuteSimple(LithoNode_t* pNode, LithoProgram_t* pProgram, LithoNode_t** ppNext, int)
{
    const auto& simple = *static_cast<const LithoSimple_t*>(pNode->m_pPayload);
    const bool bSimulation = IsSimulation();
    switch (simple.m_iSimpleCode)
    {
    case LITHO_SIMPLE_SET_VALUE:
        if (!bSimulation)
            ShowSetValue(simple, pProgram);
        break;
    case LITHO_SIMPLE_SET_PLANE_SCAN:
    {
        // The plane-scan dialog is not there to show it: the DSP's word is taken all the same.
        BOOL bActive = FALSE;
        int word = 0;
        if (!bSimulation && simple.m_ppArguments[0] &&
            (EvaluateBoolean(simple.m_ppArguments[0], pProgram, &bActive), bActive))
            ReadWords(&word, 1);
        break;
    }
    case LITHO_SIMPLE_SET_FEEDBACK:
        if (!bSimulation)
            ShowFeedback(simple);
        break;
    case LITHO_SIMPLE_SET_MOVEMENT_SPEED:
        SetMovementSpeed(simple, pProgram, bSimulation);
        break;
    case LITHO_SIMPLE_SLEEP:
    {
        int milliseconds = 0;
        if (bSimulation && LithoEvaluateInteger(simple.m_ppArguments[0], pProgram, &milliseconds))
            LithoSimulatedWait(milliseconds);
        break;
    }
    case LITHO_SIMPLE_Z_MOVE:
        if (bSimulation)
            SimulateZMove(simple, pProgram);
        break;
    case LITHO_SIMPLE_GET_VALUE:
    case LITHO_SIMPLE_READ_DIGITAL_BYTE:
    case LITHO_SIMPLE_READ_DIGITAL_BIT:
        if (auto* pWithReturn = dynamic_cast<CLithoInstWithReturn*>(CLithoInstruction::GetInstruction(pNode)))
            pWithReturn->RunStep(pProgram);
        break;
    case LITHO_SIMPLE_SET_DYNAMIC:
        SetDynamic(simple, pProgram, bSimulation);
        break;
    case LITHO_SIMPLE_ASSIGNMENT:
        Assign(simple, pProgram);
        break;
    case LITHO_SIMPLE_SET_DRAWING_CONFIG:
        SetDrawingConfig(simple, pProgram);
        break;
    case LITHO_SIMPLE_SET_LASER:
        SetLaser(bSimulation);
        break;
    default:
        break;
    }
    (void)ppNext;
    return 1;
}

LithoNode_t** LithoExpandSimple(LithoNode_t* pNode, LithoProgram_t* pProgram, CStringArray* pReport)
{
    auto* pCompiled = dynamic_cast<CLithoInstSimple*>(CLithoInstruction::GetInstruction(pNode));
    if (!pCompiled)
        return nullptr;
    const int code = pCompiled->GetSimpleCode();
    if (auto* pWithReturn = dynamic_cast<CLithoInstWithReturn*>(pCompiled))
        if (!pWithReturn->PrepareForRun(pReport))
            return nullptr;
    if (code == LITHO_SIMPLE_SET_DYNAMIC &&
        !(HasLockIn() && GetElectronics() && GetElectronics()->GetLockInCount() > 0))
    {
        Report(pReport,
               "Instruction \"SetDynamic\" is only available to Tessarel Control Unit (with Dynamic Board) "
               "users.\n");
        return nullptr;
    }
    if (code == LITHO_SIMPLE_SET_LASER && !HasLockIn())
    {
        Report(pReport, "Instruction \"SetLaser\" is only available to Tessarel Control Unit users.\n");
        return nullptr;
    }
    auto* pCopy = static_cast<CLithoInstSimple*>(pCompiled->CreateCopy());
    if (!pCopy)
        return nullptr;
    bool bExpanded = ExpandArguments(pCompiled, pCopy, pProgram, pReport) != FALSE;
    for (int i = 0; bExpanded && i < LITHO_SIMPLE_ARGUMENTS; ++i)
        bExpanded = LithoFoldExpression(&pCopy->GetSimple()->m_ppArguments[i], pProgram, pReport) != FALSE;
    LithoNode_t** ppList = bExpanded ? LithoSingleNodeList(pCopy->GetNode()) : nullptr;
    if (!ppList)
        delete pCopy;
    return ppList;
}

int LithoSerializeSimple(BYTE* pBuffer, const LithoNode_t* pNode, bool bCountOnly, int* pEstimate)
{
    const auto* pSimple = static_cast<const LithoSimple_t*>(pNode->m_pPayload);
    if (pEstimate)
        *pEstimate += SIMPLE_MEMORY;
    int bytes = SerializeInt(pBuffer, pSimple->m_iSimpleCode, bCountOnly);
    for (const _PolynomialMember* pArgument : pSimple->m_ppArguments)
        bytes += SerializeChild(LithoImageAt(pBuffer, bytes), pArgument, bCountOnly, pEstimate);
    bytes += SerializeInt(LithoImageAt(pBuffer, bytes), pSimple->m_iExtensionCode, bCountOnly);
    if (pSimple->m_iExtensionCode == LITHO_EXTENSION_WITH_RETURN && pSimple->m_pExtension)
    {
        if (pEstimate)
            *pEstimate += WITH_RETURN_MEMORY;
        bytes +=
            SerializeInt(LithoImageAt(pBuffer, bytes),
                         static_cast<const LithoWithReturn_t*>(pSimple->m_pExtension)->m_iState, bCountOnly);
    }
    return bytes;
}
