#pragma once
// Version texts of a program file and the firmware version check.
#include <QObject>
#include <QString>

// The program's version, set at build time.
inline constexpr const char* ProgramVersionText = "3.16.5";

class TFileVersionInfo : public QObject
{
    Q_OBJECT
public:
    // Reads the version texts of the running program.
    explicit TFileVersionInfo(QObject* owner = nullptr);

    QString CompanyName() const { return fCompanyName; }
    QString FileDescription() const { return fFileDescription; }
    QString FileVersion() const { return fFileVersion; }
    QString InternalName() const { return fInternalName; }
    QString LegalCopyright() const { return fLegalCopyright; }
    QString LegalTradeMarks() const { return fLegalTradeMarks; }
    QString OriginalFilename() const { return fOriginalFilename; }
    QString ProductName() const { return fProductName; }
    QString ProductVersion() const { return fProductVersion; }
    QString Comments() const { return fComments; }
    QString CountryCode() const { return fCountryCode; }
    QString ExecutableFile() const { return fExecutableFile; }

    // Stores the path and reads its version texts. Linux program files carry
    // no version block: the running program's texts are built in, any other
    // file leaves all texts empty.
    void SetExecutableFile(const QString& path);

private:
    QString fCompanyName, fFileDescription, fFileVersion, fInternalName, fLegalCopyright, fLegalTradeMarks,
        fOriginalFilename, fProductName, fProductVersion, fComments;
    QString fExecutableFile;
    QString fCountryCode;
};

// Places a logger's firmware version ("V1.42") against the thresholds of the
// selected family: -1 below the lowest known, 1 above the highest, else 0.
int CompareFirmwareVersion(const QString& version);
// The ordering used for it: the number before the first "." by value, the
// rest character by character (a prefix ranks below).
int CompareVersionTexts(const QString& a, const QString& b);
