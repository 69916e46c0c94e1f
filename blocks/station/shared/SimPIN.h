#pragma once
// The SIM PIN edits of the modem pages. The logger offers the stored PIN to
// the SIM, and three wrong PINs lock the SIM until someone visits the
// station: a PIN holds digits only, and nothing else is turned into one.
#include <QByteArray>
#include <QObject>
#include <QString>

class QLineEdit;

// Watches a SIM PIN edit (it lives as the edit's child) and remembers what
// the edit held before the user's latest change.
class TSimPINGuard : public QObject
{
public:
    explicit TSimPINGuard(QLineEdit* edit);

    // Fills the edit without its change signals.
    void Show(const QByteArray& pin);

    // For the edit's textEdited handler: digits stand; anything else is
    // refused with the page's message, and the edit shows again what it held
    // before. True when the entry stands.
    bool TakeEntry();

private:
    QLineEdit* edit_;
    QString before_;
};

// The PIN a block keeps from the edit's text (trimmed): four digits stand,
// digits of another length give an empty PIN, and a text holding anything
// but digits leaves the stored PIN as it was.
QByteArray StoredSimPIN(const QByteArray& text, const QByteArray& stored);
