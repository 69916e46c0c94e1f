/*
 * Loads and saves the main window's settings in an INI file laid out by registry-style key paths,
 * and keeps the two IP passwords in a keyring rather than the file. LoadSettings first reads the
 * family code from the first family's General group to choose the root, then reads the Language,
 * General, Communication and Export groups under that root and the file dialog folders.
 * SaveSettings writes the same groups back under the root of the current family flags. It creates
 * the file first and restricts it to its owner before and after writing. TKeyReader and TKeyWriter
 * each hold one QSettings group open for their lifetime, and keyring jobs are made blocking by a
 * local event loop.
 */
#include "app/Settings.h"

#include "app/AppState.h"
#include "app/DataServices.h"
#include "app/FrmLP.h"
#include "comm/KomObj.h"
#include "common/DeviceFamily.h"
#include "common/DialogService.h"
#include "common/LangText.h"
#include "common/ProgramState.h"
#include "common/Win1252.h"
#include "config/StationServices.h"

#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <qt6keychain/keychain.h>

#include <algorithm>
#include <utility>

// ---- desktop keyring ----

namespace {
// The keyring answers asynchronously; the settings are read and written in
// one go at start and close.
void RunToEnd(QKeychain::Job& job)
{
    // Set when the job finishes during start(); without this flag a job that signals before exec()
    // would leave the loop waiting forever.
    bool done = false;
    QEventLoop loop;
    // The lambda captures done and loop by reference, which is sound because both outlive the
    // job's run inside this function.
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    job.start();
    // Only a job still running needs the loop; exec() returns once the finished handler calls
    // quit().
    if (!done)
        loop.exec();
}
} // namespace

std::optional<QByteArray> TDesktopKeyring::ReadSecret(const QString& service, const QString& key)
{
    QKeychain::ReadPasswordJob job(service);
    // The job lives on the stack, so it must not delete itself after finishing.
    job.setAutoDelete(false);
    job.setKey(key);
    RunToEnd(job);
    // Every error, including an entry that was never stored, gives nullopt, and the caller then
    // keeps the password it already had.
    if (job.error() != QKeychain::NoError)
        return std::nullopt;
    return job.binaryData();
}

bool TDesktopKeyring::WriteSecret(const QString& service, const QString& key, const QByteArray& secret)
{
    // Both jobs are constructed, but only the one chosen below runs; job points at it.
    QKeychain::Job* job = nullptr;
    QKeychain::WritePasswordJob write(service);
    QKeychain::DeletePasswordJob remove(service);
    // An empty password leaves no entry behind.
    if (secret.isEmpty()) {
        job = &remove;
    } else {
        write.setBinaryData(secret);
        job = &write;
    }
    job->setAutoDelete(false);
    job->setKey(key);
    RunToEnd(*job);
    // Deleting an entry that does not exist still counts as success, so an empty password that was
    // never stored reports true.
    return job->error() == QKeychain::NoError ||
           (secret.isEmpty() && job->error() == QKeychain::EntryNotFound);
}

// ---- paths and the position text ----

QString DefaultSettingsFile()
{
    // GenericConfigLocation is the per-user configuration folder, for example ~/.config on Linux.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Zav-Tellmora/TAVIK0.ini");
}

QString FamilyRootKey()
{
    // The flags are tested in this order, so when both are set the TAVIM0 root wins.
    if (DeviceType27Flag)
        return QStringLiteral("Software/Zav-Tellmora/TAVIM0/");
    if (DeviceType28Flag)
        return QStringLiteral("Software/Zav-Tellmora/TAVIL0/");
    return QStringLiteral("Software/Zav-Tellmora/TAVIK0/");
}

namespace {

// A negative number is padded before its sign: -8 becomes "000-8". ParsePositionField undoes this.
QByteArray PositionField(int value)
{
    // Zero-padded to five characters; longer numbers are cut to their first five.
    return QByteArray::number(value).rightJustified(5, '0', true);
}

// A field as the writer makes it; a negative number reads back too, whether
// the zeros stand before its sign ("000-8") or after it ("-0008").
std::optional<int> ParsePositionField(const QByteArray& field)
{
    // Traced: "000-8" has minus at 3 and three zeros before it, so f becomes "-8" and parses as
    // -8. "-0008" has minus at 0 and parses directly. "12-34" keeps its text, fails toInt and
    // gives nullopt.
    QByteArray f = field.trimmed();
    const qsizetype minus = f.indexOf('-');
    if (minus > 0 && f.left(minus).count('0') == minus)
        f = f.mid(minus);
    bool ok = false;
    const int v = f.toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

} // namespace

// Gives 20 characters, with top before left, which is the order ApplyPositionText reads them.
QByteArray FormatPositionText(const QRect& g)
{
    return PositionField(g.top()) + PositionField(g.left()) + PositionField(g.width()) +
           PositionField(g.height());
}

void ApplyPositionText(const QByteArray& text, const QSize& screen, QRect& g)
{
    if (text.size() < 10)
        return;
    // An unreadable top falls back to 100. It is clamped so at least 200 pixels stay on screen: on
    // a 768-high screen top lies in 0..568, and a screen under 200 high clamps to 0.
    const int top =
        std::clamp(ParsePositionField(text.mid(0, 5)).value_or(100), 0, std::max(0, screen.height() - 200));
    const int left =
        std::clamp(ParsePositionField(text.mid(5, 5)).value_or(100), 0, std::max(0, screen.width() - 200));
    int width = g.width();
    int height = g.height();
    // Example on a 1024x768 screen: "00100001500090300665" gives top 100, left 150, width 903,
    // height 665. Width and height are only capped at the screen size, and unreadable fields fall
    // back to 903 and 665.
    if (text.size() >= 20) {
        width = std::min(ParsePositionField(text.mid(10, 5)).value_or(903), screen.width());
        height = std::min(ParsePositionField(text.mid(15, 5)).value_or(665), screen.height());
    }
    // QRect takes left before top, the reverse of the text's order.
    g = QRect(left, top, width, height);
}

// ---- reading and writing single values ----

namespace {

// The values of one key (a group of the INI file). Every value is read on its
// own: one that is missing or not of its type keeps what it had, and the
// values after it are still read.
class TKeyReader
{
public:
    // The group stays open until the destructor, so a reader must be gone before another group is
    // opened on the same QSettings, or the new group nests inside this one.
    TKeyReader(QSettings& s, const QString& key) : s_(s)
    {
        s_.beginGroup(key);
        // Counts only direct values, so a group holding nothing but subgroups reads as missing.
        exists_ = !s_.childKeys().isEmpty();
    }
    ~TKeyReader() { s_.endGroup(); }
    TKeyReader(const TKeyReader&) = delete;
    TKeyReader& operator=(const TKeyReader&) = delete;

    bool Exists() const { return exists_; }

    // A missing string reads as empty.
    QString Str(const char* name) const
    {
        const QVariant v = s_.value(QLatin1String(name));
        // An unquoted value with commas comes back as a list.
        if (v.typeId() == QMetaType::QStringList)
            return v.toStringList().join(u',');
        // Numbers and other non-string values come back as their text.
        return v.toString();
    }
    QByteArray Bytes(const char* name) const { return ToAnsi(Str(name)); }
    QByteArrayList Lines(const char* name) const
    {
        QByteArrayList lines;
        const QByteArray text = Bytes(name);
        if (text.isEmpty())
            return lines;
        // Both the "\r\n" that TKeyWriter::Lines writes and bare "\n" separate lines.
        for (QByteArray line : text.split('\n')) {
            if (line.endsWith('\r'))
                line.chop(1);
            lines.append(line);
        }
        // A trailing line break adds no empty last line: "a\n" gives ["a"]. A lone "\n" still
        // gives one empty line.
        if (lines.size() > 1 && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
    // false when the value is missing or no number.
    template <class T> bool Int(const char* name, T& target) const
    {
        // A missing value returns false before target is touched.
        if (!s_.contains(QLatin1String(name)))
            return false;
        bool ok = false;
        // Read through Str, so a value that came back as a list is joined first; "1,2" then fails
        // toInt and target keeps its value.
        const int v = Str(name).trimmed().toInt(&ok);
        if (ok)
            target = T(v);
        return ok;
    }
    void Bool(const char* name, bool& target) const
    {
        // Seeded with the current value, so a missing or non-numeric value keeps it. Any non-zero
        // number reads as true.
        int v = target ? 1 : 0;
        Int(name, v);
        target = v != 0;
    }

private:
    QSettings& s_;
    bool exists_ = false;
};

// Scopes one group on the QSettings for its lifetime, like TKeyReader, and must likewise end
// before a sibling group is opened.
class TKeyWriter
{
public:
    TKeyWriter(QSettings& s, const QString& key) : s_(s) { s_.beginGroup(key); }
    ~TKeyWriter() { s_.endGroup(); }
    TKeyWriter(const TKeyWriter&) = delete;
    TKeyWriter& operator=(const TKeyWriter&) = delete;

    void Str(const char* name, const QString& value) { s_.setValue(QLatin1String(name), value); }
    void Bytes(const char* name, const QByteArray& value) { Str(name, FromAnsi(value)); }
    // Joined with "\r\n", which TKeyReader::Lines splits back into the same list.
    void Lines(const char* name, const QByteArrayList& lines) { Bytes(name, lines.join("\r\n")); }
    void Int(const char* name, int value) { s_.setValue(QLatin1String(name), value); }
    void Bool(const char* name, bool value) { Int(name, value ? 1 : 0); }
    void Remove(const char* name) { s_.remove(QLatin1String(name)); }

private:
    QSettings& s_;
};

// The same names serve as keyring keys and as the value names removed from the file on save.
constexpr const char* PasswordValueNames[] = {"OptIPPassword", "OptIPProxyPassword"};

// The keyring service of a key path: "Zav-Tellmora/TAVIL0/Communication".
QString KeyringService(const QString& key)
{
    // A key without the "Software/" prefix is used as the service unchanged; the prefix is 9
    // characters long.
    QString service = key;
    if (service.startsWith(QLatin1String("Software/")))
        service.remove(0, 9);
    return service;
}

void RestrictToOwner(const QString& file)
{
    // Fails on a file that does not exist yet, so SaveSettings creates it first; the result is not
    // checked.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// false when the key does not exist; an unreadable offset keeps the current one.
bool ReadLanguageOffset(QSettings& s, const QString& key)
{
    // Scoped to the function, so the group is closed again before the caller opens the next one.
    const TKeyReader l(s, key);
    if (l.Exists())
        l.Int("Offset", LanguageOffset);
    // True whenever the group has any value, even without Offset, so LoadSettings then does not
    // fall back further.
    return l.Exists();
}

int IndexOrZero(const QComboBox* c)
{
    // A null combo box or one with no selection (-1) saves as 0.
    return c ? std::max(0, c->currentIndex()) : 0;
}

void SelectIndex(QComboBox* c, int index)
{
    // A negative index means the value was not read, because loadCommunication seeds its indices
    // with -1.
    if (!c || index < 0)
        return;
    // The family fills an empty list later and keeps the index; until then
    // placeholder items hold it.
    if (c->count() == 0)
        for (int i = 0; i <= index && i < 100; ++i)
            c->addItem(QString::number(i));
    c->setCurrentIndex(index);
}

} // namespace

// ---- the store ----

TRegistrySettings::TRegistrySettings(QString iniFile, TKeyring* keyring)
    : file_(iniFile.isEmpty() ? DefaultSettingsFile() : std::move(iniFile)), keyring_(keyring)
{
}

// A single QSettings on the file serves every group read below.
void TRegistrySettings::LoadSettings(TFrmLP& w)
{
    QSettings s(file_, QSettings::IniFormat);

    // 1. The family code picks the root.
    {
        // The family code is read from the TAVIK0 General group whatever the family. It must be
        // read before FamilyRootKey, which depends on the flags set here.
        TKeyReader first(s, QLatin1String(FirstFamilyGeneralKey));
        if (first.Exists()) {
            SelDeviceNo = first.Bytes("SelDeviceNo");
            SetFamilyFlagsFromSelDeviceNo(SelDeviceNo);
        }
    }
    const QString root = FamilyRootKey();

    // 3. Language: ours, else the data-management software's, else the locale.
    if (!ReadLanguageOffset(s, root + QStringLiteral("Language")) &&
        !ReadLanguageOffset(s, QStringLiteral("Software/Zav-Tellmora/Solvyn3/Language")))
        LangInitOffset();

    loadGeneral(s, root, w);
    loadCommunication(s, root, w);
    loadExport(s, root);

    // The folders the file dialogs last used, for every family alike.
    {
        // Every direct value of the group becomes one kind-to-folder entry; a missing group hands
        // over an empty map.
        QMap<QString, QString> folders;
        s.beginGroup(QLatin1String(FileDialogFoldersKey));
        for (const QString& kind : s.childKeys())
            folders.insert(kind, s.value(kind).toString());
        s.endGroup();
        SetFileDialogFolders(folders);
    }

    // Checked anew on each load.
    DatabaseDriverInstalled = QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"));
}

void TRegistrySettings::loadGeneral(QSettings& s, const QString& root, TFrmLP& w)
{
    TKeyReader g(s, root + QStringLiteral("General"));
    // Without the group only the two dialog paths are set, to ProgDir; every other value and the
    // window geometry stay as they were.
    if (!g.Exists()) {
        w.ImExportDialogPath = ProgDir;
        w.TemplateImExportDialogPath = ProgDir;
        return;
    }
    // Unlike numbers, missing strings read as empty and overwrite the current paths.
    w.ImExportDialogPath = g.Str("ImExPath");
    w.ImExportTPX0DialogPath = g.Str("ImExTPX0Path");
    PrintTextPath = g.Str("PrintTextPath");
    PrintXMLPath = g.Str("PrintXMLPath");
    w.FirmwarePath = g.Str("FirmwarePath");
    g.Bool("VRQAdrInHex", VRQAdrInHex);
    // Overwrites the code read in LoadSettings with the family root's own value; the family flags
    // are not derived again from it.
    SelDeviceNo = g.Bytes("SelDeviceNo");
    const QByteArray position = g.Bytes("Position");
    QRect geometry = w.geometry();
    // A ScreenSize set by tests comes first. Without a primary screen, 1024x768 is used.
    const QSize screen = ScreenSize.isValid()               ? ScreenSize
                         : QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size()
                                                            : QSize(1024, 768);
    ApplyPositionText(position, screen, geometry);
    // The window is moved only when the stored position changes its geometry.
    if (geometry != w.geometry())
        w.setGeometry(geometry);
    w.TemplateImExportDialogPath = g.Str("TemplateImExPath");
    // Sorted by date, the newest come first.
    if (g.Int("CnfDBSortIdx", CnfDBSortIdx) && CnfDBSortIdx == 3)
        CnfDBSortDesc = !CnfDBSortDesc;
    g.Int("EmptyPWReminder", EmptyPWReminder);
}

void TRegistrySettings::loadCommunication(QSettings& s, const QString& root, TFrmLP& w)
{
    // Set before reading, so a missing group or value leaves chunked transfer on.
    OptIPHTTPChunked = true;
    const QString key = root + QStringLiteral("Communication");
    TKeyReader c(s, key);
    if (c.Exists()) {
        // Seeded with -1 so that a missing or unparsable index leaves its combo box untouched
        // (SelectIndex ignores negatives).
        int port = -1, baud = -1, komTyp = -1;
        c.Int("PCPort", port);
        SelectIndex(w.CmbBoxPCComNr, port);
        c.Int("PCBaud", baud);
        SelectIndex(w.CmbBoxPCBaudrate, baud);
        if (c.Int("PCKomTyp", komTyp)) {
            // Family 28 allows types 0..5 and the others 0..6; anything outside that range falls
            // back to type 0.
            if (komTyp < 0 || komTyp > (DeviceType28Flag ? 5 : 6))
                komTyp = 0;
            SelectIndex(w.CmbBoxPCKomTyp, komTyp);
            // Runs only when a type was read, with no sender, so the controls that depend on the
            // type follow the new selection.
            w.CmbBoxPCKomTypChange(nullptr);
        }
        // A missing list reads as empty and clears the numbers.
        PCRufNr = c.Lines("PCRufNr");
        c.Bool("ATMdmPBX", ATMdmPBX);
        c.Bool("CAPIPBX", CAPIPBX);
        ATMdmDialPrefix = c.Bytes("ATMdmDialPrefix");
        CAPIDialPrefix = c.Bytes("CAPIDialPrefix");
        c.Bool("ATMdmDefault", ATMdmDefault);
        // Unlike PCRufNr, a missing or empty init list keeps the current one.
        if (const QByteArrayList init = c.Lines("ATMdmInit"); !init.isEmpty())
            ATMdmInit = init;
        c.Int("ATMdmFlowCtrl", ATMdmFlowCtrl);
        c.Int("PCOnlineTimeout", PCOnlineTimeout);
        PCIPAdr = c.Lines("PCIPAdr");
        c.Bool("OptIPProxyUse", OptIPProxyUse);
        OptIPProxyAddress = c.Bytes("OptIPProxyAddress");
        c.Int("OptIPProxyPort", OptIPProxyPort);
        OptIPProxyExceptions = c.Bytes("OptIPProxyExceptions");
        c.Int("PCPortGroup", PCPortGroup);
        OptIPProxyUsername = c.Bytes("OptIPProxyUsername");
        c.Bool("ZMLKomTransmitINFO", ZMLKomTransmitINFO);
        DataReadStorageExportPath = c.Str("DataReadStorageExportPath");
        c.Bool("OptIPHTTPChunked", OptIPHTTPChunked);
        PhoneBookInfo = c.Bytes("PhoneBookInfo");
        c.Bool("ZMLKomDataFormat", ZMLKomDataFormat);
        DataReadFendralExportPath = c.Str("DataReadFendralExportPath");
        // Reset first, so a group without this value reads false rather than keeping the previous
        // state.
        PCRufNrListClrByPBSel = false;
        c.Bool("PCRufNrListClrByPBSel", PCRufNrListClrByPBSel);
    }
    // The passwords live in the keyring, never in the file.
    if (keyring_) {
        const QString service = KeyringService(key);
        if (auto pw = keyring_->ReadSecret(service, QLatin1String(PasswordValueNames[0])))
            OptIPPassword = *pw;
        if (auto pw = keyring_->ReadSecret(service, QLatin1String(PasswordValueNames[1])))
            OptIPProxyPassword = *pw;
    }
}

void TRegistrySettings::loadExport(QSettings& s, const QString& root)
{
    // Defaults are set first, so a missing group or value leaves them in place.
    SetExportDefaults(ProgDir);
    TKeyReader e(s, root + QStringLiteral("Export"));
    if (!e.Exists())
        return;
    e.Int("ExportExcelTimeCol", ExportExcelTimeCol);
    e.Int("ExportExcelMultiCol", ExportExcelMultiCol);
    ExportPathCSV = e.Str("ExportPathCSV");
    ExportPathZAVQYS = e.Str("ExportPathZAVQYS");
    ExportPathSOLVYN3 = e.Str("ExportPathSOLVYN3");
    e.Int("ExportCSVFieldSep", ExportCSVFieldSep);
    e.Int("ExportCSVDecimalSep", ExportCSVDecimalSep);
    ExportCSVDateFormat = e.Bytes("ExportCSVDateFormat");
    ExportCSVTimeFormat = e.Bytes("ExportCSVTimeFormat");
    e.Int("ExportQYSasLogger", ExportQYSasLogger);
}

void TRegistrySettings::SaveSettings(TFrmLP& w)
{
    // The file holds the user's paths and addresses: readable by its owner only.
    QDir().mkpath(QFileInfo(file_).absolutePath());
    if (!QFileInfo::exists(file_)) {
        QFile f(file_);
        if (f.open(QIODevice::WriteOnly))
            f.close();
    }
    RestrictToOwner(file_);

    // The root follows the current family flags, which may differ from the one loaded.
    const QString root = FamilyRootKey();
    {
        // Scoped so the QSettings is destroyed before the final RestrictToOwner, leaving the file
        // as finally written with owner-only mode.
        QSettings s(file_, QSettings::IniFormat);
        {
            TKeyWriter l(s, root + QStringLiteral("Language"));
            l.Int("Offset", LanguageOffset);
        }
        {
            TKeyWriter g(s, root + QStringLiteral("General"));
            g.Str("ImExPath", w.ImExportDialogPath);
            g.Str("ImExTPX0Path", w.ImExportTPX0DialogPath);
            g.Str("PrintTextPath", PrintTextPath);
            g.Str("PrintXMLPath", PrintXMLPath);
            g.Str("FirmwarePath", w.FirmwarePath);
            g.Bool("VRQAdrInHex", VRQAdrInHex);
            g.Bytes("SelDeviceNo", SelDeviceNo);
            // Written as four five-character fields; a negative coordinate is stored with its
            // zeros before the sign.
            g.Bytes("Position", FormatPositionText(w.GeometryToKeep()));
            g.Str("TemplateImExPath", w.TemplateImExportDialogPath);
            g.Int("CnfDBSortIdx", CnfDBSortIdx);
            g.Int("EmptyPWReminder", EmptyPWReminder);
        }
        {
            // Keeps the family code where LoadSettings looks first. For the TAVIK0 family this is
            // the same group as root + "General", and the same value is written twice.
            TKeyWriter first(s, QLatin1String(FirstFamilyGeneralKey));
            first.Bytes("SelDeviceNo", SelDeviceNo);
        }
        const QString key = root + QStringLiteral("Communication");
        {
            TKeyWriter c(s, key);
            // Saves the combo box indices, with 0 for a missing box or an empty selection.
            c.Int("PCPort", IndexOrZero(w.CmbBoxPCComNr));
            c.Int("PCBaud", IndexOrZero(w.CmbBoxPCBaudrate));
            c.Int("PCKomTyp", IndexOrZero(w.CmbBoxPCKomTyp));
            c.Lines("PCRufNr", PCRufNr);
            c.Bool("PCRufNrListClrByPBSel", PCRufNrListClrByPBSel);
            c.Bool("ATMdmPBX", ATMdmPBX);
            c.Bool("CAPIPBX", CAPIPBX);
            c.Bytes("ATMdmDialPrefix", ATMdmDialPrefix);
            c.Bytes("CAPIDialPrefix", CAPIDialPrefix);
            c.Bool("ATMdmDefault", ATMdmDefault);
            c.Lines("ATMdmInit", ATMdmInit);
            c.Int("ATMdmFlowCtrl", ATMdmFlowCtrl);
            c.Int("PCOnlineTimeout", PCOnlineTimeout);
            c.Lines("PCIPAdr", PCIPAdr);
            c.Bool("OptIPProxyUse", OptIPProxyUse);
            c.Bytes("OptIPProxyAddress", OptIPProxyAddress);
            c.Int("OptIPProxyPort", OptIPProxyPort);
            c.Bytes("OptIPProxyUsername", OptIPProxyUsername);
            c.Bytes("OptIPProxyExceptions", OptIPProxyExceptions);
            c.Bool("OptIPHTTPChunked", OptIPHTTPChunked);
            c.Int("PCPortGroup", PCPortGroup);
            c.Bool("ZMLKomTransmitINFO", ZMLKomTransmitINFO);
            c.Bool("ZMLKomDataFormat", ZMLKomDataFormat);
            c.Str("DataReadStorageExportPath", DataReadStorageExportPath);
            c.Str("DataReadFendralExportPath", DataReadFendralExportPath);
            c.Bytes("PhoneBookInfo", PhoneBookInfo);
            // A password an older file held in the clear goes.
            for (const char* name : PasswordValueNames)
                c.Remove(name);
        }
        {
            TKeyWriter e(s, root + QStringLiteral("Export"));
            e.Int("ExportExcelTimeCol", ExportExcelTimeCol);
            e.Int("ExportExcelMultiCol", ExportExcelMultiCol);
            e.Str("ExportPathCSV", ExportPathCSV);
            e.Str("ExportPathZAVQYS", ExportPathZAVQYS);
            e.Str("ExportPathSOLVYN3", ExportPathSOLVYN3);
            e.Int("ExportCSVFieldSep", ExportCSVFieldSep);
            e.Int("ExportCSVDecimalSep", ExportCSVDecimalSep);
            e.Bytes("ExportCSVDateFormat", ExportCSVDateFormat);
            e.Bytes("ExportCSVTimeFormat", ExportCSVTimeFormat);
            e.Int("ExportQYSasLogger", ExportQYSasLogger);
        }
        {
            // Entries are only added or overwritten; kinds in the file that are absent from the
            // map stay.
            const QMap<QString, QString> folders = FileDialogFolders();
            s.beginGroup(QLatin1String(FileDialogFoldersKey));
            for (auto it = folders.cbegin(); it != folders.cend(); ++it)
                s.setValue(it.key(), it.value());
            s.endGroup();
        }
        // Flushes the values now so that a write failure shows up in status().
        s.sync();
        if (s.status() != QSettings::NoError)
            qWarning("Settings could not be written to %s", qPrintable(file_));
        // The passwords are written even when the file failed. An empty password deletes its
        // keyring entry. When the first write fails, the second is not attempted.
        if (keyring_) {
            const QString service = KeyringService(key);
            if (!keyring_->WriteSecret(service, QLatin1String(PasswordValueNames[0]), OptIPPassword) ||
                !keyring_->WriteSecret(service, QLatin1String(PasswordValueNames[1]), OptIPProxyPassword))
                qWarning("The IP passwords could not be kept in the desktop keyring");
        }
    }
    RestrictToOwner(file_);
}
