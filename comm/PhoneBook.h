#pragma once
// The phone book: per logger station its name, two dial numbers, the IP
// address with the HTTPS choice, the logger password and a note, kept in
// "TAVIK0PhoneBook.INI" in the data folder. The password is stored
// scrambled, which hides it from a glance but is no encryption; the file is
// readable by its owner only.
#include "common/IniFile.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QSet>
#include <QString>
#include <memory>

struct TPhoneBookRec
{
    QByteArray MsName;
    QByteArray MsNr;
    QByteArray Nr1;
    QByteArray Nr2;
    QByteArray IPAdr;
    bool HTTPS = false;
    QByteArray Notiz;
    QByteArray Password;
};

extern const char* const PhoneBookFileName;
// The phone book's path in the program folder (found without regard to case).
QString PhoneBookPath();

class TPhoneBookIniFile
{
public:
    TPhoneBookIniFile();
    // A store on another phone-book file (one the user picked to merge).
    explicit TPhoneBookIniFile(const QString& path);
    // Rewrites the directory section from SLMsNr, merged with what other
    // stores put into the file meanwhile.
    ~TPhoneBookIniFile();
    TPhoneBookIniFile(const TPhoneBookIniFile&) = delete;
    TPhoneBookIniFile& operator=(const TPhoneBookIniFile&) = delete;

    // nullptr: the store writes nothing when freed.
    std::unique_ptr<TIniFile> IniFile;
    // Station IDs in file order.
    QByteArrayList SLMsNr;

    void ReadPB(const QByteArray& id, TPhoneBookRec& rec);
    // False when the ID or a text would change the file's structure (nothing
    // is stored; callers clean outside text first) or the file could not be
    // written.
    bool WritePB(const QByteArray& id, const TPhoneBookRec& rec);
    void DeletePB(const QByteArray& id);
    // Index of the ID in SLMsNr, compared without regard to case; -1 when absent.
    int IndexOf(const QByteArray& id) const;
    bool Contains(const QByteArray& id) const;

private:
    // IDs folded as the INI file compares names.
    QSet<QByteArray> listed_;
    QSet<QByteArray> listedAtStart_;
    QSet<QByteArray> written_;
    QSet<QByteArray> deleted_;
};

// Text from outside (a logger, a file) for an entry: control characters go.
QByteArray PhoneBookCleanText(const QByteArray& text);
// The same for a station ID, which also names a section: "[" and "]" become
// "(" and ")". Ordinary IDs stay as they are.
QByteArray PhoneBookCleanID(const QByteArray& id);
// The stored form gives printable characters, CR, LF and the bytes of
// Windows-1252 from 0xA0 on back as they were; most of 0x7F to 0x9F (€, ž,
// curly quotes, dashes) would come back changed, so such a password is
// refused.
bool PhoneBookPasswordStorable(const QByteArray& password);
// An entry as messages name it: "name / ID".
QString PhoneBookEntryName(const TPhoneBookRec& rec);

// Stored form of a password; the two leading digits are drawn at random.
QByteArray PhoneBookScramblePwd(const QByteArray& password);
// The same with the two digits given (0..8 each).
QByteArray PhoneBookScramblePwdWith(const QByteArray& password, int a, int b);
// The password of a stored text; a text not beginning with two digits gives
// an empty password.
QByteArray PhoneBookUnscramblePwd(const QByteArray& stored);

// Adds the station after a successful connection, or completes its entry
// with the address or number just used. ID and name are cleaned first; a
// password the phone book cannot keep is not taken.
void PhoneBookUpdateAfterConnect(const QByteArray& loggerStationId, const QByteArray& loggerStationName,
                                 bool ipLink, const QByteArray& loggerPassword, bool https);
// The password and HTTPS choice stored for an IP address; HTTPS stays as
// preset when the entry does not say.
void PhoneBookLookupIP(const QByteArray& address, bool& https, QByteArray& password);
