#pragma once
// A binary command shared by the tests of the binary blocks and of their
// page: 30 bytes moved by XMODEM, with a hidden length, a combo box, a STRUCT
// of strings and numbers and a hidden CRC-32 over bytes 1 to 25 at byte 26.
#include <QByteArray>

#include <zlib.h>

// Length (hidden), mode (combo), offset, gain, 3 x (tag, limit), CRC (hidden).
inline constexpr const char* CalibrationCommandXml = R"(
  <FIELDS>
    <FIELD><NAME>Length</NAME><FIELDTYPE>UINT8</FIELDTYPE><GUIELEMENT>HIDDEN</GUIELEMENT></FIELD>
    <FIELD><NAME>Mode</NAME><FIELDTYPE>UINT16</FIELDTYPE><GUIELEMENT>COMBOBOX</GUIELEMENT>
      <VALUETABLE>
        <ITEM><NAME>Slow</NAME><VALUE>1</VALUE></ITEM>
        <ITEM><NAME>Fast</NAME><VALUE>4660</VALUE></ITEM>
        <ITEM><NAME>Other</NAME><LANGUAGETAG>13</LANGUAGETAG><VALUE>2</VALUE></ITEM>
      </VALUETABLE>
    </FIELD>
    <FIELD><NAME>Offset</NAME><FIELDTYPE>INT8</FIELDTYPE></FIELD>
    <FIELD><NAME>Gain</NAME><FIELDTYPE>FLOAT</FIELDTYPE><PRECISION>3</PRECISION></FIELD>
    <FIELD><NAME>Table</NAME><FIELDTYPE>STRUCT</FIELDTYPE><ITEMCOUNT>3</ITEMCOUNT>
      <ITEMS>
        <ITEM><NAME>Tag</NAME><FIELDTYPE>STRING</FIELDTYPE><STRINGLENGTH>4</STRINGLENGTH></ITEM>
        <ITEM><NAME>Limit</NAME><FIELDTYPE>INT16</FIELDTYPE></ITEM>
      </ITEMS>
    </FIELD>
    <FIELD><NAME>CRC</NAME><FIELDTYPE>UINT32</FIELDTYPE><GUIELEMENT>HIDDEN</GUIELEMENT></FIELD>
  </FIELDS>
  <NAME>Calibration</NAME>
  <LANGUAGETAG>-1</LANGUAGETAG>
  <GETCOMMAND>XGC</GETCOMMAND>
  <SETCOMMAND>XSC</SETCOMMAND>
  <APPENDCOMMAND>XAC</APPENDCOMMAND>
  <STORECOMMAND>XST</STORECOMMAND>
  <COMMTYPE>xmodem</COMMTYPE>
  <BAUDRATE>9600</BAUDRATE>
  <DATASIZE>128</DATASIZE>
  <BLOCKSIZE>1024</BLOCKSIZE>
  <CHECKSUM>
    <CRCTYPE>CRC32</CRCTYPE><POSITION>26</POSITION><LENGTHPOSITION>0</LENGTHPOSITION>
    <LENGTHTYPE>UINT8</LENGTHTYPE><DATASTARTPOSITION>1</DATASTARTPOSITION>
  </CHECKSUM>
)";

inline quint32 CalibrationCrc32(const QByteArray& bytes, int from, int to)
{
    return quint32(crc32(0L, reinterpret_cast<const Bytef*>(bytes.constData()) + from, uInt(to - from)));
}

// The command's block with its CRC in place.
inline QByteArray CalibrationBlock()
{
    QByteArray b = QByteArray::fromHex("1A"       // length: the checked range ends at 26
                                       "3412"     // mode 0x1234 = 4660
                                       "FF"       // offset -1
                                       "0000C03F" // gain 1.5
                                       "41420000FEFF"
                                       "43000000E803"
                                       "00000000FF7F"
                                       "00000000"); // CRC
    const quint32 crc = CalibrationCrc32(b, 1, 26);
    for (int i = 0; i < 4; ++i)
        b[26 + i] = char(crc >> (24 - 8 * i));
    return b;
}
