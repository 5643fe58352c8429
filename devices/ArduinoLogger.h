#pragma once

// Where an Arduino link's raw traffic goes, called on the link's worker thread.
class CArduinoLogger
{
public:
    CArduinoLogger() = default;
    virtual ~CArduinoLogger() = default;
    CArduinoLogger(const CArduinoLogger&) = delete;
    CArduinoLogger& operator=(const CArduinoLogger&) = delete;

    virtual void Log(const char* pszText, int iLength) = 0;
};
