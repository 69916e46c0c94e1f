/*
 * Keeps the station phone book in an INI file. A STATIONID section lists entry IDs as keys, and
 * each ID has its own section with name, numbers, IP address, HTTPS flag, scrambled password and
 * note. TPhoneBookIniFile holds the directory in SLMsNr with folded-name sets and records which
 * IDs it wrote or deleted. On destruction it merges its directory with the one on disk, so changes
 * by another store made meanwhile survive. PhoneBookUpdateAfterConnect creates or completes an
 * entry after a connection, and PhoneBookLookupIP reads a password and HTTPS flag straight from
 * the file text. Passwords pass through a reversible shift with two random digits stored in front.
 */
#include "comm/PhoneBook.h"

#include "comm/KomObj.h"
#include "common/FileUtils.h"
#include "common/ProgramState.h"
#include "common/Win1252.h"

#include <QFile>
#include <QRandomGenerator>

const char* const PhoneBookFileName = "TAVIK0PhoneBook.INI";

namespace {

const QByteArray DirectorySection = "STATIONID";

// Shift for the i-th password character (counted from 1), cycling through nine formulas of the
// digits a and b. Example a=2, b=3: i=1 gives 3, i=2 gives 22.
int ScrambleOffset(int i, int a, int b)
{
    switch (i % 9) {
    case 0:
        return a;
    case 1:
        return b;
    case 2:
        return 27 - a - b;
    case 3:
        return 3;
    case 4:
        return a + b;
    case 5:
        return 27 - b;
    case 6:
        return a + 6;
    case 7:
        return b + 7;
    default:
        return 20 - a;
    }
}

// IDs are compared in IniFoldName's form, so spellings that fold alike count as one entry.
QSet<QByteArray> FoldedSet(const QByteArrayList& ids)
{
    QSet<QByteArray> set;
    for (const QByteArray& id : ids)
        set.insert(IniFoldName(id));
    return set;
}

} // namespace

QString PhoneBookPath()
{
    // The user's entries live in the data folder; a phone book shipped in the
    // program folder is where a new user's book starts from.
    return SideFileInDataFolder(DataDir, ProgDir, QString::fromLatin1(PhoneBookFileName));
}

TPhoneBookIniFile::TPhoneBookIniFile() : TPhoneBookIniFile(PhoneBookPath()) {}

TPhoneBookIniFile::TPhoneBookIniFile(const QString& path) : IniFile(std::make_unique<TIniFile>(path))
{
    // Owner-only read and write, since the file holds the stored passwords.
    IniFile->SetFilePermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    SLMsNr = IniFile->ReadSection(DirectorySection);
    listed_ = FoldedSet(SLMsNr);
    // Snapshot used at destruction to tell entries another store removed from entries this one
    // added.
    listedAtStart_ = listed_;
}

TPhoneBookIniFile::~TPhoneBookIniFile()
{
    if (!IniFile)
        return;
    // Another store may have added or deleted entries since this one read
    // the directory: keep theirs as well as ours.
    IniFile->Reload();
    const QByteArrayList onDisk = IniFile->ReadSection(DirectorySection);
    const QSet<QByteArray> onDiskSet = FoldedSet(onDisk);
    QByteArrayList merged;
    QSet<QByteArray> mergedSet;
    for (const QByteArray& id : std::as_const(SLMsNr)) {
        const QByteArray folded = IniFoldName(id);
        // An entry listed at start but now missing on disk was deleted elsewhere and is dropped
        // unless this store wrote it since; folded duplicates keep the first spelling.
        const bool goneMeanwhile = listedAtStart_.contains(folded) && !onDiskSet.contains(folded);
        if ((!goneMeanwhile || written_.contains(folded)) && !mergedSet.contains(folded)) {
            merged.append(id);
            mergedSet.insert(folded);
        }
    }
    // Disk entries this store lacks are appended in disk order, except those it deleted itself.
    for (const QByteArray& id : onDisk) {
        const QByteArray folded = IniFoldName(id);
        if (!mergedSet.contains(folded) && !deleted_.contains(folded)) {
            merged.append(id);
            mergedSet.insert(folded);
        }
    }
    QList<QPair<QByteArray, QByteArray>> keys;
    for (const QByteArray& id : std::as_const(merged))
        keys.append({id, {}});
    // Example: start {A,B}; another store deletes B and adds C; this one writes D. SLMsNr A,B,D
    // merges with disk A,C into A, D, C.
    IniFile->ReplaceSection(DirectorySection, keys);
}

int TPhoneBookIniFile::IndexOf(const QByteArray& id) const
{
    // The set rejects unknown IDs before the linear search.
    if (!Contains(id))
        return -1;
    for (int i = 0; i < SLMsNr.size(); ++i)
        if (IniFoldName(SLMsNr[i]) == IniFoldName(id))
            return i;
    return -1;
}

bool TPhoneBookIniFile::Contains(const QByteArray& id) const
{
    return listed_.contains(IniFoldName(id));
}

void TPhoneBookIniFile::ReadPB(const QByteArray& id, TPhoneBookRec& rec)
{
    // An empty MsNr after the call means no entry; PhoneBookUpdateAfterConnect relies on that.
    rec.MsNr.clear();
    if (!Contains(id) || !IniFile)
        return;
    rec.MsName = IniFile->ReadString(id, "NAME");
    rec.MsNr = IniFile->ReadString(id, "ID");
    rec.Nr1 = IniFile->ReadString(id, "NO1");
    rec.Nr2 = IniFile->ReadString(id, "NO2");
    rec.IPAdr = IniFile->ReadString(id, "IPADR");
    rec.HTTPS = IniFile->ReadBool(id, "HTTPS", false);
    rec.Password = PhoneBookUnscramblePwd(IniFile->ReadString(id, "PWD"));
    rec.Notiz = IniFile->ReadString(id, "NOTE");
}

bool TPhoneBookIniFile::WritePB(const QByteArray& id, const TPhoneBookRec& rec)
{
    const QList<QPair<QByteArray, QByteArray>> values = {{"NAME", rec.MsName},
                                                         {"ID", rec.MsNr},
                                                         {"NO1", rec.Nr1},
                                                         {"NO2", rec.Nr2},
                                                         {"IPADR", rec.IPAdr},
                                                         {"HTTPS", rec.HTTPS ? "1" : "0"},
                                                         {"PWD", PhoneBookScramblePwd(rec.Password)},
                                                         {"NOTE", rec.Notiz}};
    // The ID names a section and is a key of the directory.
    if (!TIniFile::SectionNameAllowed(id) || !TIniFile::KeyAllowed(id))
        return false;
    for (const auto& [key, value] : values)
        if (!TIniFile::ValueAllowed(value))
            return false;
    const QByteArray folded = IniFoldName(id);
    if (!listed_.contains(folded)) {
        SLMsNr.append(id);
        listed_.insert(folded);
    }
    // written_ keeps the merge from dropping this entry; leaving deleted_ lets disk copies of it
    // count again.
    written_.insert(folded);
    deleted_.remove(folded);
    // Without a file only the in-memory directory changes, and the call reports success.
    return !IniFile || IniFile->WriteStrings(id, values);
}

void TPhoneBookIniFile::DeletePB(const QByteArray& id)
{
    const int i = IndexOf(id);
    if (i < 0)
        return;
    if (IniFile)
        IniFile->EraseSection(id);
    SLMsNr.removeAt(i);
    const QByteArray folded = IniFoldName(id);
    listed_.remove(folded);
    written_.remove(folded);
    // deleted_ keeps the merge from bringing the entry back from disk.
    deleted_.insert(folded);
}

QByteArray PhoneBookCleanText(const QByteArray& text)
{
    QByteArray r;
    r.reserve(text.size());
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 32 && c != 0x7F)
            r += c;
    return r;
}

QByteArray PhoneBookCleanID(const QByteArray& id)
{
    QByteArray r = PhoneBookCleanText(id);
    // The ID becomes a section name, so brackets are replaced by parentheses.
    r.replace('[', '(').replace(']', ')');
    return r;
}

bool PhoneBookPasswordStorable(const QByteArray& password)
{
    // 0x9D is neither shifted nor taken for a line end: it comes back.
    return std::none_of(password.cbegin(), password.cend(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        // Unscrambling shifts bytes 32..156 back and turns 158 and 159 into CR and LF, so any
        // other byte in 0x7F..0x9F would come back changed.
        return b >= 0x7F && b <= 0x9F && b != 0x9D;
    });
}

QString PhoneBookEntryName(const TPhoneBookRec& rec)
{
    const QString id = QString::fromLatin1(rec.MsNr);
    // Example: no name gives just the ID; a name gives "name / ID".
    return rec.MsName.isEmpty() ? id : FromAnsi(rec.MsName) + QStringLiteral(" / ") + id;
}

QByteArray PhoneBookScramblePwdWith(const QByteArray& password, int a, int b)
{
    if (password.isEmpty())
        return {};
    QByteArray r;
    r.reserve(password.size() + 2);
    // The two digits lead the stored text, so unscrambling can recompute every shift.
    r += char('0' + a);
    r += char('0' + b);
    for (qsizetype n = 0; n < password.size(); ++n) {
        const int c = static_cast<unsigned char>(password[n]);
        const int i = int(n) + 1;
        // Offsets stay between 0 and 27 for digits 0..8, so a shifted printable byte lands in
        // 32..153, inside the range unscrambling reverses. Example a=2, b=3: "A" is stored as
        // "23D".
        if (c >= 32 && c <= 126)
            r += char(c + ScrambleOffset(i, a, b));
        else if (c == '\r')
            r += char(158);
        else if (c == '\n')
            r += char(159);
        else
            r += char(c);
    }
    return r;
}

QByteArray PhoneBookScramblePwd(const QByteArray& password)
{
    auto* random = QRandomGenerator::global();
    // bounded(9) gives 0..8, one digit each.
    return PhoneBookScramblePwdWith(password, int(random->bounded(9)), int(random->bounded(9)));
}

QByteArray PhoneBookUnscramblePwd(const QByteArray& stored)
{
    // Anything else than two leading digits is not a stored password: it
    // reads as none rather than as garbage.
    if (stored.size() < 2 || !std::isdigit(static_cast<unsigned char>(stored[0])) ||
        !std::isdigit(static_cast<unsigned char>(stored[1])))
        return {};
    const int a = stored[0] - '0';
    const int b = stored[1] - '0';
    QByteArray r;
    r.reserve(stored.size() - 2);
    for (qsizetype n = 2; n < stored.size(); ++n) {
        const int c = static_cast<unsigned char>(stored[n]);
        // i starts at 1 for stored index 2, matching the scramble's n+1. Example: "23D" gives 'D'
        // minus 3, "A".
        const int i = int(n) - 1;
        if (c >= 32 && c <= 156)
            r += char(c - ScrambleOffset(i, a, b));
        else if (c == 158)
            r += '\r';
        else if (c == 159)
            r += '\n';
        else
            r += char(c);
    }
    return r;
}

void PhoneBookUpdateAfterConnect(const QByteArray& loggerStationId, const QByteArray& loggerStationName,
                                 bool ipLink, const QByteArray& loggerPassword, bool https)
{
    // An IP link takes the active PC address; a modem link takes the first PC phone number.
    QByteArray address;
    if (ipLink)
        address = KomObj ? KomObj->PCIPAdrAktiv : QByteArray();
    else if (KomObj && KomObj->ModemVerbindungAktiv)
        address = PCRufNr.value(0);
    address = PhoneBookCleanText(address);
    // No address leaves nothing worth saving.
    if (address.isEmpty())
        return;
    // What the logger sent never reaches the file as it stands.
    const QByteArray stationId = PhoneBookCleanID(loggerStationId);
    const QByteArray stationName = PhoneBookCleanText(loggerStationName);
    // A password that would not survive storage is left out rather than saved altered.
    const QByteArray password = PhoneBookPasswordStorable(loggerPassword) ? loggerPassword : QByteArray();

    TPhoneBookIniFile store;
    TPhoneBookRec rec;
    store.ReadPB(stationId, rec);
    if (rec.MsNr.isEmpty()) {
        rec = TPhoneBookRec();
        rec.MsNr = stationId;
        rec.MsName = stationName;
        if (!password.isEmpty())
            rec.Password = password;
        if (ipLink) {
            rec.IPAdr = address;
            rec.HTTPS = https;
        } else {
            rec.Nr1 = address;
        }
        store.WritePB(stationId, rec);
        return;
    }
    if (!password.isEmpty())
        rec.Password = password;
    // An existing entry only gains an address in an empty field; a modem number already in the
    // other slot is not stored twice.
    if (ipLink) {
        rec.HTTPS = https;
        if (rec.IPAdr.isEmpty()) {
            rec.IPAdr = address;
            store.WritePB(stationId, rec);
        }
    } else if (rec.Nr1.isEmpty() && rec.Nr2 != address) {
        rec.Nr1 = address;
        store.WritePB(stationId, rec);
    } else if (rec.Nr2.isEmpty() && rec.Nr1 != address) {
        rec.Nr2 = address;
        store.WritePB(stationId, rec);
    }
}

namespace {

// The value of the first line from `from` in direction `step` that begins
// with the key, up to the next section header; at most 100 characters.
QByteArray LookupValue(const QByteArrayList& lines, qsizetype from, int step, const QByteArray& key)
{
    // Stops at the next section header, so another entry's keys are never read.
    for (qsizetype i = from; i >= 0 && i < lines.size(); i += step) {
        if (lines[i].startsWith('['))
            break;
        if (!lines[i].startsWith(key))
            continue;
        // The '=' is searched for from the end of the key on.
        const qsizetype eq = lines[i].indexOf('=', key.size());
        return eq < 0 ? QByteArray() : lines[i].mid(eq + 1, 100);
    }
    return {};
}

QByteArray LookupEntryValue(const QByteArrayList& lines, qsizetype found, const QByteArray& key)
{
    // Following lines are tried first, then preceding ones, since the entry's keys may stand on
    // either side of its IPADR line.
    const QByteArray after = LookupValue(lines, found + 1, 1, key);
    return after.isEmpty() ? LookupValue(lines, found - 1, -1, key) : after;
}

} // namespace

void PhoneBookLookupIP(const QByteArray& address, bool& https, QByteArray& password)
{
    password.clear();
    QFile file(PhoneBookPath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    // The raw text is split into lines, and a trailing CR is removed so files with CRLF endings
    // match too.
    QByteArrayList lines = file.readAll().split('\n');
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    // Only a line that is exactly "IPADR=" plus the address matches.
    const qsizetype found = lines.indexOf("IPADR=" + address);
    if (found < 0)
        return;
    password = PhoneBookUnscramblePwd(LookupEntryValue(lines, found, "PWD"));
    const QByteArray flag = LookupEntryValue(lines, found, "HTTPS");
    // Without an HTTPS line the caller's value stays.
    if (!flag.isEmpty())
        https = flag == "1";
}
