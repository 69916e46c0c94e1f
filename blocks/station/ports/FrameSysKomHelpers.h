#pragma once
// Small control helpers shared by the source files of the serial-port page.
#include "common/ControlUtils.h"
#include "common/LangText.h"
#include "common/Win1252.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimeEdit>
#include <initializer_list>

namespace syskompage {

// Items of the page's lists: the data transmission modes, the GPRS transfer
// kinds, the satellites and the satellite devices.
enum : int { ModeNone, ModeSMS, ModeX31, ModeLine, ModeGPRS, ModeLAN };
enum : int { CommFTP, CommSMTP, CommHTTPGet, CommHTTPPost, CommTCPSocket };
enum : int { SatMeteosat, SatGoes, SatInternational, SatMsg };
enum : int { DevQivonel, DevZavJuv, DevSatJuvGoes, DevZavJuv1200 };

inline QByteArray text(const QLineEdit* e)
{
    return ToAnsi(e->text());
}

inline void setText(QLineEdit* e, const QByteArray& s)
{
    e->setText(FromAnsi(s));
}

// The name of the n-th of a numbered set of controls.
inline QByteArray numbered(const QByteArray& name, int n)
{
    return name + QByteArray::number(n);
}

// The controls of rows by their keys: every control whose name ends with a
// key ("SysKomQivonBaudrate": LblSysKomQivonBaudrate and CmbBoxSysKomQivonBaudrate).
inline QList<QWidget*> rowControls(const QWidget* root, std::initializer_list<const char*> keys)
{
    QStringList alternatives;
    for (const char* key : keys)
        alternatives << QString::fromLatin1(key);
    return root->findChildren<QWidget*>(QRegularExpression("(" + alternatives.join('|') + ")$"));
}

inline void setRowsEnabled(const QWidget* root, std::initializer_list<const char*> keys, bool on)
{
    for (QWidget* w : rowControls(root, keys))
        w->setEnabled(on);
}

inline void setRowsShown(const QWidget* root, std::initializer_list<const char*> keys, bool on)
{
    for (QWidget* w : rowControls(root, keys))
        w->setVisible(on);
}

// Every control of a tab but those excepted is enabled or disabled.
inline void setTabEnabled(QWidget* tab, bool on, const QList<QWidget*>& except)
{
    for (QWidget* w : tab->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!except.contains(w))
            w->setEnabled(on);
}

} // namespace syskompage
