/*
 * Loads two name=value lists that back the unit combo of the channel page and builds that combo's
 * items from them. LoadEngineeringUnits finds both files by name without regard to case and drops
 * blank and '#' lines from the properties file. It turns each eunit element into "ID=measureUnit"
 * and installs the two lists only when each has at least one entry. TreskonUnitItems reads the two
 * globals, so until a load succeeds it gives just " ---".
 */
#include "config/EngineeringUnits.h"

#include "common/FileUtils.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "common/XmlText.h"

#include <QDir>
#include <QFile>

std::unique_ptr<TAnsiStringList> SubclassList;
std::unique_ptr<TAnsiStringList> EUnitList;

namespace {

// The file of that name in dir, found without regard to case; empty when none.
QString findFile(const QString& dir, const QString& name)
{
    const QDir d(dir);
    // Only readable regular files are listed, and the first name in the listing's order that
    // matches wins.
    const QStringList hits = d.entryList(QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& h : hits)
        if (h.compare(name, Qt::CaseInsensitive) == 0)
            return d.filePath(h);
    return QString();
}

QByteArray attribute(const TAnsiStringList& attrs, const QByteArray& name)
{
    // Names are matched with their case.
    for (int i = 0; i < attrs.Count(); ++i) {
        const QByteArray a = attrs.Get(i);
        // An attribute without '=' is skipped; the value is everything after the first '=', so
        // "ID=12" asked for as "ID" gives "12".
        const qsizetype eq = a.indexOf('=');
        if (eq >= 0 && a.left(eq) == name)
            return a.mid(eq + 1);
    }
    return QByteArray();
}

bool positiveNumber(const QByteArray& s, int& v)
{
    bool ok = false;
    // "12" gives true, while "0", "-3" and "12a" give false.
    v = s.toInt(&ok);
    return ok && v > 0;
}

} // namespace

void LoadEngineeringUnits()
{
    LoadEngineeringUnits(ProgDir);
}

void LoadEngineeringUnits(const QString& dir)
{
    // Freeing first means every early return below leaves both lists nullptr, which keeps them
    // both set or both empty.
    FreeEngineeringUnits();
    const QString subclasses = findFile(dir, "subclasses.properties");
    const QString eunits = findFile(dir, "eunits.xml");
    if (subclasses.isEmpty() || eunits.isEmpty())
        return;
    try {
        auto subs = std::make_unique<TAnsiStringList>();
        subs->LoadFromFile(subclasses);
        // Walks backwards so that Delete(i) does not shift lines that are still to be checked.
        for (int i = subs->Count() - 1; i >= 0; --i) {
            const QByteArray line = subs->Get(i);
            if (line.isEmpty() || line.startsWith('#'))
                subs->Delete(i);
        }

        QFile f(eunits);
        if (!f.open(QIODevice::ReadOnly))
            return;
        QByteArray text;
        StreamToText(f, text);
        auto units = std::make_unique<TAnsiStringList>();
        if (!text.isEmpty()) {
            QByteArray content;
            XMLGetTag("eunits", text, false, content);
            for (;;) {
                // If an extraction leaves content the same size, nothing was taken out, and the
                // loop stops instead of repeating.
                const qsizetype before = content.size();
                QByteArray value;
                TAnsiStringList attrs;
                XMLExtractTag("eunit", content, false, value, &attrs);
                // The first element without attributes ends the list.
                if (content.size() == before || attrs.Count() == 0)
                    break;
                // ID "12" with measureUnit "mm" gives "12=mm".
                const QByteArray entry = DecodeNumCharRefs(
                    TrimBytes(attribute(attrs, "ID") + "=" + attribute(attrs, "measureUnit")));
                const qsizetype eq = entry.indexOf('=');
                // An entry with an empty unit text, such as "12=", is dropped.
                if (eq >= 0 && eq + 1 < entry.size())
                    units->Add(entry);
            }
        }
        if (subs->Count() == 0 || units->Count() == 0)
            return;
        SubclassList = std::move(subs);
        EUnitList = std::move(units);
    } catch (const std::exception&) {
        FreeEngineeringUnits();
    }
}

void FreeEngineeringUnits()
{
    SubclassList.reset();
    EUnitList.reset();
}

QList<TTreskonUnitItem> TreskonUnitItems(const QByteArray& outputType)
{
    QList<TTreskonUnitItem> items;
    items.append({" ---", 0});
    if (!SubclassList || !EUnitList)
        return items;
    // The first lines of both files are found like every other line.
    const int typeIdx = SubclassList->IndexOfName(TrimBytes(outputType));
    if (typeIdx >= 0) {
        const QList<QByteArray> parts = SubclassList->ValueFromIndex(typeIdx).split(',');
        for (const QByteArray& part : parts) {
            int id = 0;
            // Stops at the first empty or non-positive part, so "3,5,,7" offers units 3 and 5
            // only; an ID missing from EUnitList is skipped without stopping.
            if (part.isEmpty() || !positiveNumber(part, id))
                break;
            const int unitIdx = EUnitList->IndexOfName(part);
            if (unitIdx >= 0)
                items.append({EUnitList->ValueFromIndex(unitIdx), id});
        }
    }
    if (items.size() > 1)
        items.append({" ---", 0});
    for (int i = 0; i < EUnitList->Count(); ++i) {
        bool ok = false;
        // Units with a numeric ID are listed again here, so a preferred unit appears twice.
        const int id = EUnitList->Names(i).toInt(&ok);
        if (ok)
            items.append({EUnitList->ValueFromIndex(i), id});
    }
    return items;
}
