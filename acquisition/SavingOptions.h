#pragma once

#include "platform/win/String.h"

// The acquisition's saving options, as far as the lithography asks for them yet.
class CSavingOptions
{
public:
    virtual ~CSavingOptions() = default;

    // The folder, the base name, "_" and the running number of the next saved file.
    CString GetCurrentFilePath() const;
    // The running number moves on, keeping its width.
    void IncrementFileNumber();

    CString m_strFolder;
    CString m_strBaseName;
    int m_iFileNumber = 0;
    int m_iNumberWidth = 4;
    // "Save curves acquired in Lithography execution": lithography data are saved by default.
    bool m_bSaveLithographyData = false;
};

// The acquisition document's saving options; null without them. Any thread may ask.
CSavingOptions* GetSavingOptions();
void SetSavingOptions(CSavingOptions* pOptions);
