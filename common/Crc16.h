#pragma once
// CRC-16/XMODEM: polynomial 0x1021, start value 0, no reflection, no final XOR.
// Shared by the XMODEM transfers, the block protocol and the slot information check.
#include <QByteArray>
#include <cstdint>

// CRC over Count bytes of Data starting at First; 0 when Count is 0 or less.
uint16_t CalcCRC16(const uint8_t* Data, int First, int Count);
// CRC over the first N bytes of S (at most S's length).
uint16_t CalcCRC16Str(const QByteArray& S, int N);
