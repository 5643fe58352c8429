#pragma once

#include <utility>

#include "foundation/CommonStreamInterface.h"
#include "platform/win/String.h"

// A read stream over a text held in memory; always open.
class CStringStream : public CCommonStreamInterface
{
public:
    explicit CStringStream(CString text) : m_strText(std::move(text)) {}

    bool IsOpen() const override { return true; }
    LONGLONG Seek(LONGLONG offset, int origin) override;
    LONGLONG GetPosition() const override { return m_llPosition; }
    LONGLONG GetLength() const override { return m_strText.GetLength(); }
    // Fills all count bytes with 0 first, so a read past the end leaves zeros after what came.
    unsigned Read(void* buffer, unsigned count, bool bReverseBytes = false) override;

private:
    CString m_strText;
    LONGLONG m_llPosition = 0;
};
