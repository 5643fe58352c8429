#pragma once

#include <optional>

#include "platform/win/String.h"
#include "platform/win/Types.h"

// The chiller's serial line: 9600 baud, and the pause it is given to answer a frame.
inline constexpr int MINICHILLER_BAUD_RATE = 9600;
inline constexpr DWORD MINICHILLER_REPLY_WAIT_MS = 60;
// "[", the direction letter, the address "01", the command letter and the two-digit length L.
inline constexpr DWORD MINICHILLER_HEADER_LENGTH = 7;
inline constexpr DWORD MINICHILLER_MAX_DATA = 50;
// The checksum's two digits and the carriage return behind the data.
inline constexpr DWORD MINICHILLER_TRAILER_LENGTH = 3;
inline constexpr DWORD MINICHILLER_FRAME_CAPACITY =
    MINICHILLER_HEADER_LENGTH + MINICHILLER_MAX_DATA + MINICHILLER_TRAILER_LENGTH;
// Fixed, checksum included: the detection sends it as it stands.
inline constexpr char MINICHILLER_IDENTIFICATION_FRAME[] = "[M01V07C6\r";
inline constexpr DWORD MINICHILLER_IDENTIFICATION_LENGTH = sizeof(MINICHILLER_IDENTIFICATION_FRAME) - 1;
// A temperature field that leaves its quantity unchanged.
inline constexpr char MINICHILLER_NO_TEMPERATURE[] = "****";

// A received frame split into its parts: L counts the header and the data.
struct MinichillerFrame_t
{
    CString strHeader;
    CString strData;
    DWORD dwLength = 0;
    int iChecksum = 0;
    BYTE byTerminator = 0;
};

// A host frame "[M01" + command + L + data + checksum + CR into the buffer; the number of bytes,
// 0 when the data are longer than a frame carries or the buffer is smaller than L + 3.
DWORD EncodeMinichillerFrame(char cCommand, const CString& strData, BYTE* pBuffer, DWORD dwCapacity);
// False when the bytes are too few, the length field is not one hexadecimal number within the
// bytes, the data would be longer than 50 characters or the checksum field is not hexadecimal.
bool DecodeMinichillerFrame(const BYTE* pBytes, DWORD dwCount, MinichillerFrame_t* pFrame);
// The sum of the bytes modulo 256.
int MinichillerChecksum(const BYTE* pBytes, DWORD dwCount);
// A chiller's answer to the identification frame, whose data are its model text.
bool ParseIdentificationReply(const BYTE* pBytes, DWORD dwCount, CString* pstrModel = nullptr);
// Hundredths of a degree truncated toward zero, as a 16-bit two's complement in four hex digits.
CString FormatMinichillerTemperature(double lfDegrees);
// The four characters at the offset as hundredths of a degree (low 16 bits, signed); nothing
// when they are not hexadecimal ("****") or lie outside the text.
std::optional<double> ParseMinichillerTemperature(const CString& strFrame, int iOffset);
