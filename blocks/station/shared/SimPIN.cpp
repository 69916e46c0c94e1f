#include "blocks/station/shared/SimPIN.h"

#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"

#include <QLineEdit>
#include <QSignalBlocker>

namespace {

template <typename Text> bool DigitsOnly(const Text& text)
{
    for (const auto c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

TSimPINGuard::TSimPINGuard(QLineEdit* edit) : QObject(edit), edit_(edit), before_(edit->text())
{
    // textEdited comes before textChanged: while the user's change is
    // checked, before_ still holds the text it replaced. The edit's text is
    // read rather than the signal's, which may be one a handler took back.
    connect(edit, &QLineEdit::textChanged, this, [this] { before_ = edit_->text(); });
}

void TSimPINGuard::Show(const QByteArray& pin)
{
    const QSignalBlocker quiet(edit_);
    edit_->setText(FromAnsi(pin));
    before_ = edit_->text();
}

bool TSimPINGuard::TakeEntry()
{
    if (DigitsOnly(edit_->text()))
        return true;
    edit_->setText(before_);
    // Text 7220: "The SIM PIN may only contain digits!"
    MessageDlgLang(LangText(7220), mtError, mbOK, 0);
    return false;
}

QByteArray StoredSimPIN(const QByteArray& text, const QByteArray& stored)
{
    const QByteArray pin = TrimBytes(text);
    if (!DigitsOnly(pin))
        return stored;
    return pin.size() == 4 ? pin : QByteArray();
}
