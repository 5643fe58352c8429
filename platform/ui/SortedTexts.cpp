#include "platform/ui/SortedTexts.h"

#include <QString>

int SortedTextIndex(int count, const std::function<QString(int)>& textAt, const QString& text)
{
    int nIndex = 0;
    while (nIndex < count && QString::compare(textAt(nIndex), text, Qt::CaseInsensitive) <= 0)
        ++nIndex;
    return nIndex;
}
