#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "acquisition/CurveAccessors.h"
#include "acquisition/CurveAcqSettings.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Topo.h"
#include "common/MessageBoxRecorder.h"
#include "common/TemporaryFolder.h"
#include "common/TestChannels.h"
#include "foundation/IniFile.h"
#include "platform/ui/MessageBox.h"

// The five curve settings pairs in a folder of the test's own, the acquisition document with
// three named inputs on "Channel 1" to "Channel 3" and 16 outputs ("Output 3" the Z output,
// "Output 4" the bias), the scan parameters for the present bias, and the message boxes answered
// and kept.
class CurveSettingsTest : public ::testing::Test
{
protected:
    static constexpr const char* USER_FILES[CURVE_KIND_COUNT] = {"Fz.ini", "Iz.ini", "Iv.ini", "Zv.ini",
                                                                 "GC.ini"};

    void SetUp() override
    {
        ASSERT_TRUE(m_folder.IsValid());
        for (int k = 0; k < CURVE_KIND_COUNT; k++)
            OpenPair(k, "");
        CChannelsManagerInput& inputs = *m_doc.GetChannelsManagerInput();
        AddTestInputChannel(inputs, "Normal Force", 0, 1, "Channel 1");
        AddTestInputChannel(inputs, "Current", 1, 2, "Channel 2");
        AddTestInputChannel(inputs, "Amplitude", 2, 3, "Channel 3");
        for (int i = 0; i < 16; i++)
        {
            CString strName;
            strName.Format("Output %d", i + 1);
            AddTestOutputChannel(*m_doc.GetChannelsManagerOutput(), strName, i);
        }
        SetDADoc(&m_doc);
        SetTopo(&m_topo);
        RecordMessageBoxes(&m_arrMessages);
    }
    void TearDown() override
    {
        SetMessageBoxTestHook({});
        SetTopo(nullptr);
        SetDADoc(nullptr);
        for (int k = 0; k < CURVE_KIND_COUNT; k++)
            SetCurveIniFile(k, nullptr);
    }

    // The kind's pair with this user content over empty defaults, registered.
    CIniFile& OpenPair(int iKind, const std::string& strUserContent)
    {
        SetCurveIniFile(iKind, nullptr);
        const std::string strDefaults = m_folder.WriteFile(std::string("Default") + USER_FILES[iKind], "");
        const std::string strUser = m_folder.WriteFile(USER_FILES[iKind], strUserContent);
        auto& pIni = m_arrPairs[iKind];
        pIni = std::make_unique<CIniFile>(strUser.c_str(), strDefaults.c_str());
        pIni->m_bWarningsOff = true;
        pIni->m_bSaveOnDestroy = false;
        SetCurveIniFile(iKind, pIni.get());
        return *pIni;
    }
    // The (key, value) entries of a section of the kind's user file as it is on disk.
    std::vector<std::pair<std::string, std::string>> FileSection(int iKind, const char* pszSection) const
    {
        CParametersFile file;
        file.ReadFromFile((m_folder.Path() / USER_FILES[iKind]).string().c_str());
        std::vector<std::pair<std::string, std::string>> entries;
        for (int i = 0; i < file.m_arrSections.GetSize(); i++)
            if (file.m_arrSections[i] == pszSection)
                entries.emplace_back(file.m_arrKeys[i].GetString(), file.m_arrValues[i].GetString());
        return entries;
    }
    // The value of a key among a section's entries, "<missing>" where the section lacks it.
    static std::string ValueOf(const std::vector<std::pair<std::string, std::string>>& entries,
                               const std::string& strKey)
    {
        for (const auto& [key, val] : entries)
            if (key == strKey)
                return val;
        return "<missing>";
    }
    CChannel* Input(const char* pszName) const
    {
        return m_doc.GetChannelsManagerInput()->FindChannel(pszName);
    }
    CChannel* Output(int iIndex) const { return m_doc.GetChannelsManagerOutput()->GetChannel(iIndex); }

    CTemporaryFolder m_folder;
    std::unique_ptr<CIniFile> m_arrPairs[CURVE_KIND_COUNT];
    CDADoc m_doc;
    CTopo m_topo;
    std::vector<CString> m_arrMessages;
};
