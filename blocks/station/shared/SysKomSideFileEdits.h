#pragma once
// The side files on the communication pages' controls: the operator list
// and its presets (GPRS_settings.INI) and the user's own FTP and SMTP
// settings (GPRS_settings_local.INI). Pages connect their controls to these.
#include "blocks/station/shared/SysKomSideFiles.h"
#include "common/WidgetsFwd.h"

#include <QList>

// The edits an operator preset fills; a null edit is left alone.
struct TGprsPresetEdits
{
    QLineEdit* APN = nullptr;
    QLineEdit* UserName = nullptr;
    QLineEdit* Password = nullptr;
    QLineEdit* PriDNS = nullptr;
    QLineEdit* SecDNS = nullptr;
};

// The list's items become the operators of the program folder's file; the
// typed text stays.
void FillGprsOperatorList(QComboBox* list);
// Trims the list's text, and fills the edits from the operator's preset
// when it has one.
void ApplyGprsOperatorPreset(QComboBox* list, const TGprsPresetEdits& edits);

// A group's edits in the order of GprsLocalKeys (without the passive key);
// the passive box for the FTP groups, null for SMTP.
// Save writes the group to the data folder's file (a message when that
// fails); Load sets each edit whose stored value is not empty.
bool SaveGprsLocalEdits(TGprsLocalGroup group, const QList<QLineEdit*>& edits, QCheckBox* passive);
void LoadGprsLocalEdits(TGprsLocalGroup group, const QList<QLineEdit*>& edits, QCheckBox* passive);
