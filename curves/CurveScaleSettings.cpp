#include "curves/CurveScaleSettings.h"

#include <type_traits>

#include "foundation/IniFile.h"
#include "foundation/ParametersFile.h"

namespace
{
constexpr const char* KEY_SHOW_AXIS = "Show axis";
constexpr const char* KEY_SHOW_VALUES = "Show values";
constexpr const char* KEY_SHOW_TICKS = "Show ticks";
constexpr const char* KEY_SCALE_MODE = "Scale mode";
constexpr const char* KEY_USER_MIN = "Minimum for user scale mode";
constexpr const char* KEY_USER_MAX = "Maximum for user scale mode";
constexpr const char* KEY_INCREMENT = "Increment for user scale mode";
constexpr const char* KEY_LOG_STEP = "Log step for user scale mode";
// The key is spelled so in every settings file.
constexpr const char* KEY_PRECISION = "Values presicion";
constexpr const char* KEY_SHOW_ZERO_MARKER = "Show zero marker";
constexpr const char* KEY_MARGIN_SIZE = "Size of margin";
constexpr const char* KEY_CHAR_SIZE = "Size of characters";
constexpr const char* KEY_TICKS_PLACEMENT = "Ticks placement";
constexpr const char* KEY_NOTATION = "Notation";
constexpr const char* KEY_TEXT_ORIENTATION = "Text orientation";
constexpr const char* KEY_SHOW_MAGNITUDE = "Show magnitude";
constexpr const char* KEY_SCALE_TYPE = "Scale type";
constexpr const char* KEY_MINOR_TICKS = "Number of minor ticks";

constexpr const char* SCALE_NAMES[] = {"Bottom scale", "Left scale", "Top scale", "Right scale"};

// The value types of the keys, for the typed reads and writes.
template <class Field> using FieldType = std::remove_cvref_t<Field>;
} // namespace

CCurveScaleSettings::CCurveScaleSettings(CString section, int iScale, bool bFromDefaults)
    : m_iScale(iScale), m_strSection(section)
{
    LoadDefaultSettings(section);
    if (!bFromDefaults)
        LoadSettings(GetIniFile(), section);
}

CString CCurveScaleSettings::KeyOf(const char* key) const
{
    const char* scale = m_iScale >= 0 && m_iScale < 4 ? SCALE_NAMES[m_iScale] : "";
    return CString(scale) + ", " + key;
}

namespace
{
// Calls visit(key, field) for each of the 18 keys in their order; S may be const.
template <class S, class Visit> void ForEachKey(S& s, Visit visit)
{
    visit(KEY_SHOW_AXIS, s.m_bShowAxis);
    visit(KEY_SHOW_VALUES, s.m_bShowValues);
    visit(KEY_SHOW_TICKS, s.m_bShowTicks);
    visit(KEY_SCALE_MODE, s.m_iScaleMode);
    visit(KEY_USER_MIN, s.m_lfUserMin);
    visit(KEY_USER_MAX, s.m_lfUserMax);
    visit(KEY_INCREMENT, s.m_lfIncrement);
    visit(KEY_LOG_STEP, s.m_lfLogStep);
    visit(KEY_PRECISION, s.m_iPrecision);
    visit(KEY_SHOW_ZERO_MARKER, s.m_bShowZeroMarker);
    visit(KEY_MARGIN_SIZE, s.m_iMarginSize);
    visit(KEY_CHAR_SIZE, s.m_iCharSize);
    visit(KEY_TICKS_PLACEMENT, s.m_iTicksPlacement);
    visit(KEY_NOTATION, s.m_iNotation);
    visit(KEY_TEXT_ORIENTATION, s.m_iTextOrientation);
    visit(KEY_SHOW_MAGNITUDE, s.m_bShowMagnitude);
    visit(KEY_SCALE_TYPE, s.m_strScaleType);
    visit(KEY_MINOR_TICKS, s.m_iMinorTicks);
}
} // namespace

void CCurveScaleSettings::LoadDefaultSettings(CString section)
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    ForEachKey(*this,
               [&](const char* key, auto& field)
               {
                   using Field = FieldType<decltype(field)>;
                   const CString fullKey = KeyOf(key);
                   if constexpr (std::is_same_v<Field, bool>)
                       field = pIni->GetDefaultBool(section, fullKey);
                   else if constexpr (std::is_same_v<Field, int>)
                       field = static_cast<int>(pIni->GetDefaultNumber(section, fullKey));
                   else if constexpr (std::is_same_v<Field, double>)
                       field = pIni->GetDefaultNumber(section, fullKey);
                   else
                       field = pIni->GetDefaultValue(section, fullKey, "String", false, false);
               });
}

void CCurveScaleSettings::LoadSettings(CParametersFile* pFile, CString section)
{
    if (!pFile)
        return;
    ForEachKey(*this,
               [&](const char* key, auto& field)
               {
                   using Field = FieldType<decltype(field)>;
                   const CString fullKey = KeyOf(key);
                   if (!pFile->HasKey(section, fullKey))
                       return;
                   if constexpr (std::is_same_v<Field, bool>)
                       field = pFile->GetBool(section, fullKey);
                   else if constexpr (std::is_same_v<Field, int>)
                       field = static_cast<int>(pFile->GetNumber(section, fullKey));
                   else if constexpr (std::is_same_v<Field, double>)
                       field = pFile->GetNumber(section, fullKey);
                   else
                       field = pFile->GetString(section, fullKey);
               });
}

void CCurveScaleSettings::SaveSettings(CParametersFile* pFile, CString section) const
{
    if (!pFile)
        return;
    ForEachKey(*this,
               [&](const char* key, const auto& field)
               {
                   using Field = FieldType<decltype(field)>;
                   const CString fullKey = KeyOf(key);
                   if constexpr (std::is_same_v<Field, bool>)
                       pFile->SetBool(section, fullKey, field);
                   else if constexpr (std::is_same_v<Field, int>)
                       pFile->SetInt(section, fullKey, field);
                   else if constexpr (std::is_same_v<Field, double>)
                       pFile->SetNumber(section, fullKey, field);
                   else
                       pFile->SetString(section, fullKey, field);
               });
}

void CCurveScaleSettings::GetUserLimits(double& lfMin, double& lfMax, double& lfIncrement,
                                        double& lfLogStep) const
{
    lfMin = m_lfUserMin;
    lfMax = m_lfUserMax;
    lfIncrement = m_lfIncrement;
    lfLogStep = m_lfLogStep;
}

void CCurveScaleSettings::SetUserLimits(double lfMin, double lfMax, double lfIncrement, double lfLogStep)
{
    m_lfUserMin = lfMin;
    m_lfUserMax = lfMax;
    m_lfIncrement = lfIncrement;
    m_lfLogStep = lfLogStep;
}
