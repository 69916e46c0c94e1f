/*
 * Holds secrets in a map keyed by service, a bar and the key, so a test can seed or inspect them;
 * every write succeeds and replaces any earlier secret.
 */
#pragma once
// A keyring in memory for tests: entries keyed "service|key".
#include "app/Settings.h"

#include <QMap>

class FakeKeyring final : public TKeyring
{
public:
    QMap<QString, QByteArray> Entries; // "service|key"
    std::optional<QByteArray> ReadSecret(const QString& service, const QString& key) override
    {
        const QString k = service + u'|' + key;
        // A key that is absent gives no value, so it is told apart from a stored empty secret.
        if (!Entries.contains(k))
            return std::nullopt;
        return Entries.value(k);
    }
    bool WriteSecret(const QString& service, const QString& key, const QByteArray& secret) override
    {
        Entries.insert(service + u'|' + key, secret);
        return true;
    }
};
