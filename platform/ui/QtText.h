#pragma once

#include <QString>

#include "platform/win/CodePage.h"
#include "platform/win/String.h"

// The program's Windows-1252 texts where they meet Qt.
inline QString ToQString(const CString& strText)
{
    return QString::fromStdString(AnsiToUtf8(strText));
}

inline CString FromQString(const QString& text)
{
    return Utf8ToAnsi(text.toStdString());
}
