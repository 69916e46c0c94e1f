/*
 * Connects the communication pages' controls to the side-file functions. The operator combo is
 * filled from, and applies presets of, the program folder's file, while a group's edits are saved
 * to and loaded from the data folder's local file through the global keyring pointer. Edits are
 * matched to keys by position, skipping the passive key, so each page's edit list must follow the
 * order of GprsLocalKeys.
 */
#include "blocks/station/shared/SysKomSideFileEdits.h"

#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

// Stays null until the program installs a keyring; Save and Load pass it on unchanged.
TKeyring* GprsLocalKeyring = nullptr;

namespace {

void setText(QLineEdit* e, const QByteArray& s)
{
    if (e)
        e->setText(FromAnsi(s));
}

bool isPassiveKey(const QByteArray& key)
{
    return key.endsWith("passive");
}

} // namespace

void FillGprsOperatorList(QComboBox* list)
{
    // Read before clear() so the typed text can be put back afterwards.
    const QString typed = list->currentText();
    list->clear();
    for (const QByteArray& name : GprsOperatorNames(ProgDir))
        list->addItem(FromAnsi(name));
    if (list->isEditable())
        list->setEditText(typed);
}

void ApplyGprsOperatorPreset(QComboBox* list, const TGprsPresetEdits& edits)
{
    const QByteArray name = TrimBytes(ToAnsi(list->currentText()));
    // The trimmed text is written back only when trimming changed it.
    if (list->isEditable() && list->currentText() != FromAnsi(name))
        list->setEditText(FromAnsi(name));
    const std::optional<TGprsOperatorPreset> p = GprsOperatorPreset(ProgDir, name);
    // No preset (empty name, missing file or no APN) leaves every edit as it was.
    if (!p)
        return;
    setText(edits.APN, p->APN);
    setText(edits.UserName, p->UserName);
    setText(edits.Password, p->Password);
    setText(edits.PriDNS, p->PriDNS);
    setText(edits.SecDNS, p->SecDNS);
}

bool SaveGprsLocalEdits(TGprsLocalGroup group, const QList<QLineEdit*>& edits, QCheckBox* passive)
{
    TGprsLocalValues values;
    int e = 0;
    // Each non-passive key takes the next edit, so for FTP the username, password, servername,
    // serverpath and port keys take edits 0..4. Keys past the end of the edit list are left out of
    // the values.
    for (const QByteArray& key : GprsLocalKeys(group)) {
        // Without a box, passive is saved as "0".
        if (isPassiveKey(key))
            values.append({key, passive && passive->isChecked() ? "1" : "0"});
        else if (e < edits.size())
            values.append({key, ToAnsi(edits[e++]->text())});
    }
    if (SaveGprsLocalSettings(DataDir, GprsLocalKeyring, values))
        return true;
    // The failure message names the local file.
    MessageDlgLang(LangTextSubst1(5985, QString::fromLatin1(GprsLocalFileName)), mtError, mbOK, 0);
    return false;
}

void LoadGprsLocalEdits(TGprsLocalGroup group, const QList<QLineEdit*>& edits, QCheckBox* passive)
{
    const TGprsLocalValues values = LoadGprsLocalSettings(DataDir, GprsLocalKeyring, group);
    // Unchecked first, so a file that lacks the passive key shows the box off.
    if (passive)
        passive->setChecked(false);
    int e = 0;
    for (const QByteArray& key : GprsLocalKeys(group)) {
        QByteArray value;
        // If a key appears twice, the last pair wins; a key the values lack leaves value empty.
        for (const auto& [k, v] : values)
            if (k == key)
                value = v;
        if (isPassiveKey(key)) {
            if (passive)
                passive->setChecked(TrimBytes(value) == "1");
        } else if (e < edits.size()) {
            QLineEdit* edit = edits[e++];
            // An empty stored value keeps the edit's current text, so Load never blanks an edit.
            if (!value.isEmpty())
                setText(edit, value);
        }
    }
}
