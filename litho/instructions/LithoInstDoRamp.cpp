#include "litho/instructions/LithoInstDoRamp.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ManipulationSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/Topo.h"
#include "data/Curve.h"
#include "dsp/Dsp.h"
#include "foundation/FormattedString.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "litho/LithoDesignView.h"
#include "litho/LithoSettings.h"
#include "litho/expression/PolynomialTree.h"
#include "litho/instructions/LithoExpressions.h"
#include "litho/instructions/LithoFigureGeometry.h"
#include "litho/instructions/LithoInstBlock.h"
#include "litho/run/LithoImageWords.h"
#include "litho/run/LithoProgram.h"
#include "litho/run/LithoRunData.h"
#include "litho/run/LithoRuntime.h"
#include "litho/run/LithoThread.h"
#include "remote/ManipulationView.h"

namespace
{
// The host memory of a ramp's payload, which the DSP lays out alike.
constexpr int RAMP_MEMORY = 84;
constexpr int MIN_POINTS = 2;
constexpr int MAX_POINTS = 4096;

struct ArgumentText_t
{
    int iArgument;
    const char* pszName;
    // 0 the expression's text, 1 true or false, 2 a quoted name.
    int iForm;
};

// The source text's lines after the channels, in order; a null name breaks the line.
const ArgumentText_t SOURCE_ARGUMENTS[] = {{LITHO_RAMP_NUM_POINTS, "NumPoints", 0},
                                           {LITHO_RAMP_INITIAL_VALUE, "InitialValue", 0},
                                           {-1, nullptr, 0},
                                           {LITHO_RAMP_AMPLITUDE, "RampAmplitude", 0},
                                           {LITHO_RAMP_INITIAL_VALUE_2, "InitialValue2", 0},
                                           {LITHO_RAMP_AMPLITUDE_2, "RampAmplitude2", 0},
                                           {-1, nullptr, 0},
                                           {LITHO_RAMP_SPEED, "Speed", 0},
                                           {LITHO_RAMP_POINT_X, "Point", 0},
                                           {LITHO_RAMP_SAVE_DATA, "SaveData", 1},
                                           {LITHO_RAMP_SMOOTH, "Smooth", 1},
                                           {LITHO_RAMP_LIMIT_CHANNEL, "LimitChannel", 2},
                                           {LITHO_RAMP_LIMIT_VALUE, "LimitValue", 0},
                                           {LITHO_RAMP_RELATIVE_LIMIT, "RelativeLimit", 1},
                                           {LITHO_RAMP_FORWARD_AND_BACKWARD, "ForwardAndBackward", 1}};

// A coordinate truncated into the DAC range; NaN gives 0.
int ToDAC(double lfValue)
{
    return std::isnan(lfValue) ? 0 : static_cast<int>(std::clamp(lfValue, -32768.0, 32767.0));
}

bool IsSimulation()
{
    const CLithoThread* pThread = GetLithoThread();
    return !pThread || pThread->IsSimulation();
}

// The current unit's factor times volts per unit, and its offset, of an output; (1, 0) without it.
void OutputConversion(int iOutput, double* plfFactor, double* plfOffset)
{
    const CChannelsManagerOutput* pManager = GetChannelsManagerOutput();
    const CChannel* pChannel = pManager ? pManager->GetChannelByNumber(iOutput) : nullptr;
    *plfFactor = pChannel ? pChannel->GetCurrentFactor() * pChannel->GetDACScale() : 1.0;
    *plfOffset = pChannel ? pChannel->GetCurrentOffset() : 0.0;
    if (*plfFactor == 0.0)
        *plfFactor = 1.0;
}

// (value - offset) / factor.
BOOL ToOutputUnits(_PolynomialMember** ppSlot, LithoProgram_t* pProgram, double lfFactor, double lfOffset)
{
    return !*ppSlot ||
           (AddConstant(ppSlot, pProgram, -lfOffset) && MultiplyByConstant(ppSlot, pProgram, 1.0 / lfFactor));
}

BOOL ResolveAll(CLithoInstDoRamp* pRamp, CStringArray* pReport)
{
    LithoRamp_t& ramp = *pRamp->GetRamp();
    if (CLithoInstruction::ResolveChannelName(&ramp.m_ppArguments[LITHO_RAMP_OUTPUT_CHANNEL], false,
                                              pReport) < 0)
        return FALSE;
    for (int i = 0; ramp.m_ppInputChannels && ramp.m_ppInputChannels[i]; ++i)
        if (CLithoInstruction::ResolveChannelName(&ramp.m_ppInputChannels[i], true, pReport) < 0)
            return FALSE;
    if (ramp.m_ppArguments[LITHO_RAMP_LIMIT_CHANNEL] &&
        CLithoInstruction::ResolveChannelName(&ramp.m_ppArguments[LITHO_RAMP_LIMIT_CHANNEL], true, pReport) <
            0)
        return FALSE;
    return !ramp.m_ppArguments[LITHO_RAMP_OUTPUT_CHANNEL_2] ||
           CLithoInstruction::ResolveChannelName(&ramp.m_ppArguments[LITHO_RAMP_OUTPUT_CHANNEL_2], false,
                                                 pReport) >= 0;
}

// A channel argument's handle; -1 for none.
int HandleOf(const _PolynomialMember* pArgument, LithoProgram_t* pProgram)
{
    CompilerValue_t value;
    return pArgument && Evaluate(pArgument, nullptr, &value, nullptr, pProgram) == POLY_EVAL_OK
               ? ValueGetHandle(&value)
               : -1;
}

// The output channel a ramp sweeps, by its handle (its data index + 1); null without one.
const CChannel* FindOutputChannel(int iHandle)
{
    const CChannelsManager* pOutputs = GetChannelsManagerOutput();
    for (int i = 0; pOutputs && i < pOutputs->GetChannelCount(); ++i)
        if (const CChannel* pChannel = pOutputs->GetChannel(i);
            pChannel && pChannel->GetMainDataIndex() + 1 == iHandle)
            return pChannel;
    return nullptr;
}

// What a ramp's curves are built from: its outputs, the initial values and amplitudes the DSP
// applied (DAC units), and the recorded input channels.
struct RampCurves_t
{
    int iPoints = 0;
    int iRecorded = 0;
    int tiOutputs[2] = {-1, -1};
    int tiInitial[2] = {};
    int tiAmplitude[2] = {};
    bool bTwoOutputs = false;
    std::vector<int> arrChannels;
    std::vector<std::vector<int>> forward;
    std::vector<std::vector<int>> backward;
};

// The curve of one recorded channel against one output, forward and (when recorded) back; null
// without the input channel.
std::unique_ptr<CCurve> BuildRampCurve(const RampCurves_t& ramp, int iChannel, int iOutput)
{
    double lfFactor = 1.0;
    double lfOffset = 0.0;
    double lfVolts = 0.0;
    CString strUnit;
    CString strName;
    if (!CLithoInstruction::GetInputChannelInfo(iChannel, &lfFactor, &lfOffset, &strUnit, &strName,
                                                &lfVolts) ||
        iChannel >= static_cast<int>(ramp.forward.size()))
        return nullptr;
    const CChannel* pOutput = FindOutputChannel(ramp.tiOutputs[iOutput]);
    const bool bBack = !ramp.backward.empty();
    auto pCurve = std::make_unique<CCurve>(pOutput ? pOutput->GetUnitName() : CString("DAC"), strUnit, 0);
    if (!pCurve->SetSize(bBack ? 2 : 1, ramp.iRecorded, true))
        return nullptr;
    pCurve->SetXAxisText(
        CFormattedString((pOutput ? pOutput->GetName() : CString("Output")) + "[#x]", false));
    pCurve->SetYAxisText(CFormattedString(strName + "[#y]", false));
    const double lfStep = static_cast<double>(ramp.tiAmplitude[iOutput]) / ramp.iPoints;
    const auto x = [pOutput](double lfDac) { return pOutput ? pOutput->DACToPhysical(lfDac) : lfDac; };
    const auto y = [&](int iValue) { return iValue * lfFactor * lfVolts + lfOffset; };
    const int iStart = ramp.tiInitial[iOutput];
    for (int j = 0; j < ramp.iRecorded; ++j)
        pCurve->SetPoint(0, j, x(iStart + j * lfStep),
                         y(ramp.forward[static_cast<size_t>(iChannel)][static_cast<size_t>(j)]));
    for (int i = 0; bBack && i < ramp.iRecorded; ++i)
        pCurve->SetPoint(1, ramp.iRecorded - 1 - i, x(iStart + ramp.tiAmplitude[iOutput] - i * lfStep),
                         y(ramp.backward[static_cast<size_t>(iChannel)][static_cast<size_t>(i)]));
    pCurve->UpdateLimits(false);
    if (const CMicro* pMicro = GetMicro())
    {
        const POINT point = pMicro->GetCurrentPoint();
        const CTopo* pTopo = GetTopo();
        const double h = pTopo ? pTopo->GetSize() / 2.0 : 0.0;
        pCurve->GetHeader()->SetRealPoint("Miscellaneous", "Acquisition point",
                                          pMicro->XDACToNanometers(point.x) + h,
                                          pMicro->XDACToNanometers(point.y) + h);
    }
    return pCurve;
}

// The ramp's curves to the run's lithography curves; during a manipulation only the first
// channel's curve against the manipulated output goes to the manipulation window.
void DeliverRampCurves(const RampCurves_t& ramp)
{
    const CManipulationSettings* pManipulation = GetManipulationSettings();
    const bool bManipulation = pManipulation && pManipulation->m_bActive;
    for (size_t c = 0; c < ramp.arrChannels.size(); ++c)
        for (int iOutput = 0; iOutput < (ramp.bTwoOutputs ? 2 : 1); ++iOutput)
        {
            std::unique_ptr<CCurve> pCurve = BuildRampCurve(ramp, ramp.arrChannels[c], iOutput);
            if (!pCurve)
                continue;
            if (!bManipulation)
            {
                LithoAddRunCurve(std::move(pCurve));
                continue;
            }
            if (c != 0 || iOutput != 0 || pManipulation->m_iRampInputChannel != ramp.arrChannels[c] ||
                pManipulation->m_iRampOutputChannel != ramp.tiOutputs[0])
                continue;
            CCurve* pPosted = pCurve.release();
            if (!PostToManipulationView(WM_MANIPULATION_CURVE_DATA, reinterpret_cast<WPARAM>(pPosted), 0))
                delete pPosted;
        }
}

// The words a real run's ramp sends back and, when its data are saved, its point blocks, which
// become its curves.
void ReadRampData(RampCurves_t& ramp, bool bSave, bool bForwardAndBackward)
{
    int words[4] = {};
    if (!ReadDspWords(words, ramp.bTwoOutputs ? 4 : 2) || words[1] == 0)
        return;
    ramp.tiInitial[0] = words[0];
    ramp.tiAmplitude[0] = words[1];
    ramp.tiInitial[1] = words[2];
    ramp.tiAmplitude[1] = words[3];
    int recorded = 0;
    if (!ReadDspWords(&recorded, 1) || !bSave)
        return;
    CLithoThread* pThread = GetLithoThread();
    ramp.forward = ReadDspPointBlock(ramp.iPoints, LITHO_RECORDED_CHANNELS, TRUE, pThread);
    if (ramp.forward.empty())
        return;
    int back = 0;
    if (bForwardAndBackward &&
        (!ReadDspWords(&back, 1) ||
         (ramp.backward = ReadDspPointBlock(ramp.iPoints, LITHO_RECORDED_CHANNELS, TRUE, pThread)).empty()))
        return;
    ramp.iRecorded = std::clamp(recorded, 0, ramp.iPoints);
    if (ramp.iRecorded >= 1)
        DeliverRampCurves(ramp);
}
} // namespace

CLithoInstDoRamp::CLithoInstDoRamp()
{
    m_ramp.m_pNode = &m_node;
    m_node.m_pPayload = &m_ramp;
    m_node.m_iKind = LITHO_NODE_RAMP;
}

CLithoInstDoRamp::CLithoInstDoRamp(const CLithoInstDoRamp& other) : CLithoInstruction(other)
{
    m_ramp.m_pNode = &m_node;
    m_node.m_pPayload = &m_ramp;
    m_ramp.m_ppInputChannels = LithoCopyExpressions(other.m_ramp.m_ppInputChannels);
    for (int i = 0; i < LITHO_RAMP_ARGUMENTS; ++i)
        m_ramp.m_ppArguments[i] = CopyTree(other.m_ramp.m_ppArguments[i]);
    m_ramp.m_iSaveByDefault = other.m_ramp.m_iSaveByDefault;
}

CLithoInstDoRamp::~CLithoInstDoRamp()
{
    LithoFreeExpressions(m_ramp.m_ppInputChannels);
    for (_PolynomialMember* pArgument : m_ramp.m_ppArguments)
        FreeTree(pArgument);
}

CLithoInstruction* CLithoInstDoRamp::CreateCopy() const
{
    return new (std::nothrow) CLithoInstDoRamp(*this);
}

void CLithoInstDoRamp::SetArgument(int iArgument, _PolynomialMember* pExpression)
{
    if (iArgument >= 0 && iArgument < LITHO_RAMP_ARGUMENTS)
        LithoReplaceExpression(&m_ramp.m_ppArguments[iArgument], pExpression);
}

_PolynomialMember* CLithoInstDoRamp::GetArgument(int iArgument) const
{
    return iArgument >= 0 && iArgument < LITHO_RAMP_ARGUMENTS ? m_ramp.m_ppArguments[iArgument] : nullptr;
}

void CLithoInstDoRamp::SetInputChannels(_PolynomialMember** ppChannels)
{
    if (ppChannels == m_ramp.m_ppInputChannels)
        return;
    LithoFreeExpressions(m_ramp.m_ppInputChannels);
    m_ramp.m_ppInputChannels = ppChannels;
}

void CLithoInstDoRamp::SetPoint(_PolynomialMember* pX, _PolynomialMember* pY)
{
    SetArgument(LITHO_RAMP_POINT_X, pX);
    SetArgument(LITHO_RAMP_POINT_Y, pY);
}

int CLithoInstDoRamp::GetRampInputChannel() const
{
    int channel = -1;
    if (m_ramp.m_ppInputChannels && m_ramp.m_ppInputChannels[0])
        LithoEvaluateInteger(m_ramp.m_ppInputChannels[0], nullptr, &channel);
    return channel;
}

int CLithoInstDoRamp::GetRampOutputChannel() const
{
    CompilerValue_t value;
    const _PolynomialMember* pOutput = m_ramp.m_ppArguments[LITHO_RAMP_OUTPUT_CHANNEL];
    if (!pOutput || Evaluate(pOutput, nullptr, &value, nullptr, nullptr) != POLY_EVAL_OK)
        return -1;
    return value.m_iType == COMPILER_VALUE_HANDLE || value.m_iType == COMPILER_VALUE_INTEGER ? value.m_iValue
                                                                                             : -1;
}

BOOL CLithoInstDoRamp::GetRampPoint(LithoProgram_t* pProgram, double* plfX, double* plfY) const
{
    double x = 0.0;
    double y = 0.0;
    if (!LithoEvaluateNumber(m_ramp.m_ppArguments[LITHO_RAMP_POINT_X], pProgram, &x) ||
        !LithoEvaluateNumber(m_ramp.m_ppArguments[LITHO_RAMP_POINT_Y], pProgram, &y))
        return FALSE;
    if (plfX)
        *plfX = x;
    if (plfY)
        *plfY = y;
    return TRUE;
}

CRealPoint CLithoInstDoRamp::GetRampPointNm(LithoProgram_t* pProgram) const
{
    CRealPoint point;
    GetRampPoint(pProgram, &point.x, &point.y);
    if (const CMicro* pMicro = GetMicro())
        point = CRealPoint(pMicro->XDACToNanometers(point.x), pMicro->YDACToNanometers(point.y));
    return point;
}

CString CLithoInstDoRamp::GetSourceCode(int iDepth, bool bRegenerate) const
{
    CString text = CLithoInstruction::GetSourceCode(iDepth, bRegenerate) + "DoRamp (";
    if (m_ramp.m_ppInputChannels)
    {
        text += " InputChannels = (";
        for (int i = 0; m_ramp.m_ppInputChannels[i]; ++i)
            text += (i ? ", \"" : "\"") + GetText(m_ramp.m_ppInputChannels[i]) + "\"";
        text += "), ";
    }
    for (const auto& [argument, name] : {std::pair{LITHO_RAMP_OUTPUT_CHANNEL, "OutputChannel"},
                                         std::pair{LITHO_RAMP_OUTPUT_CHANNEL_2, "OutputChannel2"}})
        if (m_ramp.m_ppArguments[argument])
            text += CString(name) + " = \"" + GetText(m_ramp.m_ppArguments[argument]) + "\", ";
    const CString breakLine = "\r\n" + LithoIndent(iDepth + 1);
    text += breakLine;
    for (const ArgumentText_t& part : SOURCE_ARGUMENTS)
    {
        if (!part.pszName)
        {
            text += breakLine;
            continue;
        }
        const _PolynomialMember* pArgument = m_ramp.m_ppArguments[part.iArgument];
        if (!pArgument)
            continue;
        if (part.iArgument == LITHO_RAMP_POINT_X)
        {
            if (m_ramp.m_ppArguments[LITHO_RAMP_POINT_Y])
                text += "Point = (" + GetText(pArgument) + ", " +
                        GetText(m_ramp.m_ppArguments[LITHO_RAMP_POINT_Y]) + "), ";
            continue;
        }
        const CString value = part.iForm == 1   ? LithoBooleanText(pArgument)
                              : part.iForm == 2 ? "\"" + GetText(pArgument) + "\""
                                                : GetText(pArgument);
        text += CString(part.pszName) + " = " + value + ", ";
    }
    if (text.Right(2) == ", ")
        text = text.Left(text.GetLength() - 2);
    return text + ")";
}

int CLithoInstDoRamp::Execute(LithoProgram_t* pProgram, LithoNode_t** ppNext, int iExtra)
{
    return LithoExecuteNotified(&m_node, pProgram, ppNext, iExtra);
}

int LithoExecuteRamp(LithoNode_t* pNode, LithoProgram_t* pProgram, LithoNode_t**, int)
{
    auto* pRamp = dynamic_cast<CLithoInstDoRamp*>(CLithoInstruction::GetInstruction(pNode));
    if (!pRamp)
        return 1;
    const LithoRamp_t& ramp = *pRamp->GetRamp();
    _PolynomialMember* const* a = ramp.m_ppArguments;
    int points = 0;
    double lfAmplitude = 0.0;
    double lfSpeed = 0.0;
    if (!LithoEvaluateInteger(a[LITHO_RAMP_NUM_POINTS], pProgram, &points) ||
        (a[LITHO_RAMP_INITIAL_VALUE] &&
         !LithoEvaluateNumber(a[LITHO_RAMP_INITIAL_VALUE], pProgram, nullptr)) ||
        !LithoEvaluateNumber(a[LITHO_RAMP_AMPLITUDE], pProgram, &lfAmplitude) ||
        !LithoEvaluateNumber(a[LITHO_RAMP_SPEED], pProgram, &lfSpeed))
        return 1;
    points = std::clamp(points, MIN_POINTS, MAX_POINTS);
    const double amplitude = std::trunc(lfAmplitude);
    const double speed = std::trunc(std::fabs(lfSpeed));
    BOOL bOk = TRUE;
    if (a[LITHO_RAMP_SMOOTH] && (EvaluateBoolean(a[LITHO_RAMP_SMOOTH], pProgram, &bOk), !bOk))
        return 1;
    bool bSave = ramp.m_iSaveByDefault != 0;
    if (a[LITHO_RAMP_SAVE_DATA])
    {
        bSave = EvaluateBoolean(a[LITHO_RAMP_SAVE_DATA], pProgram, &bOk) != FALSE;
        if (!bOk)
            return 1;
    }
    CompilerValue_t limit;
    if (a[LITHO_RAMP_LIMIT_CHANNEL] &&
        (Evaluate(a[LITHO_RAMP_LIMIT_CHANNEL], nullptr, &limit, nullptr, pProgram) != POLY_EVAL_OK ||
         (a[LITHO_RAMP_LIMIT_VALUE] && !LithoEvaluateNumber(a[LITHO_RAMP_LIMIT_VALUE], pProgram, nullptr))))
        return 1;
    const bool bTwoOutputs = a[LITHO_RAMP_OUTPUT_CHANNEL_2] != nullptr;
    BOOL bForwardAndBackward = FALSE;
    if (a[LITHO_RAMP_FORWARD_AND_BACKWARD])
        bForwardAndBackward = EvaluateBoolean(a[LITHO_RAMP_FORWARD_AND_BACKWARD], pProgram, nullptr);
    std::vector<int> arrChannels;
    for (int i = 0; ramp.m_ppInputChannels && ramp.m_ppInputChannels[i]; ++i)
    {
        CompilerValue_t handle;
        if (Evaluate(ramp.m_ppInputChannels[i], nullptr, &handle, nullptr, pProgram) != POLY_EVAL_OK)
            return 1;
        arrChannels.push_back(ValueGetHandle(&handle));
    }
    const bool bSimulation = IsSimulation();
    if (a[LITHO_RAMP_POINT_X])
    {
        double x = 0.0;
        double y = 0.0;
        if (!pRamp->GetRampPoint(pProgram, &x, &y))
            return 1;
        if (!bSimulation)
        {
            if (CMicro* pMicro = GetMicro())
                pMicro->SetCurrentPoint(ToDAC(x), ToDAC(y));
        }
        else
        {
            const CRealPoint target = pRamp->GetRampPointNm(pProgram);
            LithoSimulateTravel(target);
            LithoSetDesignTip(target, pRamp);
        }
    }
    if (!bSimulation)
    {
        RampCurves_t curves;
        curves.iPoints = points;
        curves.bTwoOutputs = bTwoOutputs;
        curves.tiOutputs[0] = HandleOf(a[LITHO_RAMP_OUTPUT_CHANNEL], pProgram);
        curves.tiOutputs[1] = HandleOf(a[LITHO_RAMP_OUTPUT_CHANNEL_2], pProgram);
        curves.arrChannels = arrChannels;
        ReadRampData(curves, bSave, bForwardAndBackward != FALSE);
    }
    else if (speed > 0.0)
    {
        const double lfWait = std::fabs(amplitude) * 1000.0 / speed;
        LithoSimulatedWait(lfWait >= INT_MAX ? INT_MAX : static_cast<int>(lfWait));
    }
    return 1;
}

LithoNode_t** LithoExpandRamp(LithoNode_t* pNode, LithoProgram_t* pProgram, CStringArray* pReport)
{
    auto* pCompiled = dynamic_cast<CLithoInstDoRamp*>(CLithoInstruction::GetInstruction(pNode));
    if (!pCompiled || !ResolveAll(pCompiled, pReport))
        return nullptr;
    const int output = pCompiled->GetRampOutputChannel();
    _PolynomialMember* pSecond = pCompiled->GetArgument(LITHO_RAMP_OUTPUT_CHANNEL_2);
    CompilerValue_t second;
    if (GetMicro() && pSecond && Evaluate(pSecond, nullptr, &second, nullptr, nullptr) == POLY_EVAL_OK &&
        second.m_iValue == output)
    {
        if (pReport)
            pReport->Add("Cannot use same channel twice in DoRamp\n");
        return nullptr;
    }
    auto* pCopy = static_cast<CLithoInstDoRamp*>(pCompiled->CreateCopy());
    if (!pCopy)
        return nullptr;
    _PolynomialMember** a = pCopy->GetRamp()->m_ppArguments;
    bool bExpanded = true;
    for (int i = LITHO_RAMP_NUM_POINTS; bExpanded && i < LITHO_RAMP_ARGUMENTS; ++i)
        if (i != LITHO_RAMP_OUTPUT_CHANNEL_2)
            bExpanded = LithoFoldExpression(&a[i], pProgram, pReport) != FALSE;
    const CMicro* pMicro = GetMicro();
    const double lfXY = pMicro ? pMicro->XNanometersToDAC(1.0) : 1.0;
    for (int i : {LITHO_RAMP_POINT_X, LITHO_RAMP_POINT_Y})
        bExpanded = bExpanded && LithoScalePosition(&a[i], pProgram, lfXY, pReport);
    double c1 = 1.0;
    double o1 = 0.0;
    double c2 = 1.0;
    double o2 = 0.0;
    OutputConversion(output, &c1, &o1);
    if (pSecond)
        OutputConversion(second.m_iValue, &c2, &o2);
    for (int i : {LITHO_RAMP_INITIAL_VALUE, LITHO_RAMP_AMPLITUDE, LITHO_RAMP_SPEED})
        bExpanded = bExpanded && ToOutputUnits(&a[i], pProgram, c1, o1);
    for (int i : {LITHO_RAMP_INITIAL_VALUE_2, LITHO_RAMP_AMPLITUDE_2})
        bExpanded = bExpanded && ToOutputUnits(&a[i], pProgram, c2, o2);
    if (bExpanded && a[LITHO_RAMP_LIMIT_CHANNEL] && a[LITHO_RAMP_LIMIT_VALUE])
    {
        CompilerValue_t handle;
        const int limit =
            Evaluate(a[LITHO_RAMP_LIMIT_CHANNEL], nullptr, &handle, nullptr, nullptr) == POLY_EVAL_OK
                ? handle.m_iValue
                : -1;
        const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
        const CChannel* pChannel = pInputs ? pInputs->GetChannel(limit) : nullptr;
        const double lfFactor =
            pChannel && pChannel->GetCurrentFactor() != 0.0 ? pChannel->GetCurrentFactor() : 1.0;
        const double lfOffset = pChannel ? pChannel->GetCurrentOffset() : 0.0;
        const double k = GetDsp() && !IsSimulation() ? CDsp::GetDACUnitsPerVolt() : 1.0;
        bExpanded = AddConstant(&a[LITHO_RAMP_LIMIT_VALUE], pProgram, -lfOffset) &&
                    MultiplyByConstant(&a[LITHO_RAMP_LIMIT_VALUE], pProgram, k / lfFactor);
    }
    if (!a[LITHO_RAMP_SAVE_DATA])
    {
        // Without saving options nothing is saved by default.
        pCopy->SetSaveByDefault(false);
        pCompiled->SetSaveByDefault(false);
    }
    LithoNode_t** ppList = bExpanded ? LithoSingleNodeList(pCopy->GetNode()) : nullptr;
    if (!ppList)
        delete pCopy;
    return ppList;
}

int LithoSerializeRamp(BYTE* pBuffer, const LithoNode_t* pNode, bool bCountOnly, int* pEstimate)
{
    const auto* pRamp = static_cast<const LithoRamp_t*>(pNode->m_pPayload);
    if (pEstimate)
        *pEstimate += RAMP_MEMORY;
    int bytes = 0;
    for (const _PolynomialMember* pArgument : pRamp->m_ppArguments)
        bytes += SerializeChild(LithoImageAt(pBuffer, bytes), pArgument, bCountOnly, pEstimate);
    bytes += SerializeInt(LithoImageAt(pBuffer, bytes), pRamp->m_iSaveByDefault, bCountOnly);
    return bytes + SerializeInt(LithoImageAt(pBuffer, bytes), pRamp->m_iExtensionCode, bCountOnly);
}
