// The wizard's transmission and server path: pages 101-152 and the finish
// that inserts the server and the transmission.
#include "blocks/station/ip/IPLister.h"
#include "blocks/station/ip/SystemIPSFunc.h"
#include "blocks/station/ip/SystemIPTFunc.h"
#include "blocks/station/shared/TransmissionLists.h"
#include "blocks/station/wizard/FrmWizardIPCom.h"
#include "blocks/station/wizard/WizardIPComTree.h"
#include "common/ControlUtils.h"
#include "common/LangText.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/FuncFrame.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/StationServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>

namespace {

// Everything up to and including a "://" taken off.
QByteArray withoutScheme(const QByteArray& adr)
{
    const qsizetype at = adr.indexOf("://");
    return at < 0 ? adr : adr.mid(at + 3);
}

void selectFirstWhenNone(QComboBox* c)
{
    // When the stored value matched no item (index -1), the first item is shown so the required
    // choice is not empty.
    if (c->currentIndex() < 0 && c->count() > 0)
        c->setCurrentIndex(0);
}

QString formatItems()
{
    QStringList formats = IPTDataFormatItems();
    // Only the formats up to ZRXP3 are offered, and the combo index equals the format number,
    // which DataFormatRules relies on.
    return formats.mid(0, IPTFormatZRXP3 + 1).join(QStringLiteral("\r\n"));
}

} // namespace

// Runs like the connection path: placing and presetting when StepIsOut is false, reading back into
// IPTrans and IPServ when it is true.
void TFrmWizardIPCom::RunTransmissionStep()
{
    TSystemIPTFunc& t = *IPTrans;
    TSystemIPSFunc& s = *IPServ;
    const bool out = StepIsOut;
    // Read at each call, so page 110 sees the server type that leaving page 103 stored.
    const bool https = s.ServerType == IPServerHTTPS;
    switch (Step) {
    case 101:
        if (!out) {
            Question(LangText(7140), LangText(6804) + QStringLiteral("?"), true);
            PlaceControl(LblComboBox1, ComboBox1, 6804, t.ConnectionName1, 0, FromAnsi(IPConnectionNames),
                         RowRequired);
            selectFirstWhenNone(ComboBox1);
            Space(20);
            PlaceControl(LblEdit1, Edit1, WizardNameCaption(6808), t.Name, 40, {}, RowRequired);
            SetListOfEdits({Edit1});
            Edit1->setFocus();
        } else {
            // The connection is taken by its shown text from the list of connection names.
            t.ConnectionName1 = ToAnsi(ComboBox1->currentText());
            TakeName(t.Name, IPTransmissionNames, 7141);
        }
        break;
    case 102:
        if (!out) {
            Question(LangText(7142), LangText(6806) + QStringLiteral("?"), true);
            PlaceControl(nullptr, RadioButton1, 7143, _NewServer);
            PlaceControl(LblEdit1, Edit1, WizardNameCaption(6806), t.ServerName1, 40, {}, RowRequired);
            Space(20);
            PlaceControl(nullptr, RadioButton2, 7144, !_NewServer);
            PlaceControl(LblComboBox1, ComboBox1, 6806, t.ServerName1, 0, FromAnsi(IPServerNames));
            selectFirstWhenNone(ComboBox1);
            // With no server listed, only a new server can be chosen.
            RadioButton2->setEnabled(!IPServerNames.isEmpty());
            SetListOfEdits({Edit1});
            RadioButton2Click();
            Edit1->setFocus();
        } else if (RadioButton1->isChecked()) {
            _NewServer = true;
            // The name of a new server also becomes the name the transmission refers to.
            TakeName(s.Name, IPServerNames, 7145);
            t.ServerName1 = s.Name;
        } else {
            _NewServer = false;
            t.ServerName1 = ToAnsi(ComboBox1->currentText());
            // An existing server needs no settings, so the path jumps to the cycle page.
            StepTo = 150;
        }
        break;
    case 103:
        if (!out) {
            Question(LangText(7146), LangText(7147));
            PlaceControl(nullptr, RadioButton1, "HTTP", s.ServerType == IPServerHTTP);
            PlaceControl(nullptr, RadioButton2, "HTTPS  (HTTP Secure)", https);
            PlaceControl(nullptr, RadioButton3, "FTP", s.ServerType == IPServerFTP);
        } else if (RadioButton3->isChecked()) {
            s.ServerType = IPServerFTP;
            StepTo = 120;
        } else {
            s.ServerType = RadioButton2->isChecked() ? IPServerHTTPS : IPServerHTTP;
            StepTo = 110;
        }
        break;
    case 110: {
        const QByteArray scheme = https ? "https://" : "http://";
        const int standardPort = https ? 443 : 80;
        if (!out) {
            const QString kind = QString::fromLatin1(https ? "HTTPS" : "HTTP");
            Question(kind + QStringLiteral(" - ") + LangText(1028), kind);
            // The scheme is stripped for editing; LabelX shows it 40 pixels left of the edit
            // instead.
            s.HTTPServerAdr = withoutScheme(s.HTTPServerAdr);
            PlaceControl(LblEdit1, Edit1, 6850, s.HTTPServerAdr, 43, {}, RowRequired);
            LabelX->setText(QString::fromLatin1(scheme));
            LabelX->move(Edit1->x() - 40, LblEdit1->y());
            LabelX->show();
            // The other scheme's standard port becomes this one's.
            const int port = s.HTTPServerPort == (https ? 80 : 443) ? standardPort : s.HTTPServerPort;
            PlaceControl(LblEdit2, Edit2, 5053, QString::number(port), 5, {}, RowRequired);
            Space(10);
            PlaceControl(nullptr, CheckBox1, 6824, s.HTTPBasicAuthentication == 1);
            PlaceControl(LblEdit3, Edit3, 6728, s.HTTPUsername, 20, {}, RowRequired);
            PlaceControl(LblEdit4, Edit4, 5712, s.HTTPPassword, 20, {}, RowRequired | RowSecret);
            for (QLabel* l : {LblEdit3, LblEdit4})
                l->move(CheckBox1->x() + 20, l->y());
            Space(10);
            PlaceControl(LblEdit5, Edit5, 6830, s.HTTPDataScript, 70);
            SetListOfEdits({Edit1, Edit2, Edit3, Edit4});
            CheckBox1Click();
            Edit1->setFocus();
            StepFrom = 103;
        } else {
            s.HTTPServerAdr = scheme + withoutScheme(Text(Edit1));
            EditPortNrCheck(Edit2, s.HTTPServerPort, standardPort);
            s.HTTPBasicAuthentication = CheckBox1->isChecked() ? 1 : 0;
            s.HTTPUsername = Text(Edit3);
            s.HTTPPassword = Text(Edit4);
            s.HTTPDataScript = Text(Edit5);
            StepTo = 150;
        }
        break;
    }
    case 120:
        if (!out) {
            Question(QStringLiteral("FTP - ") + LangText(1028), QStringLiteral("FTP"));
            PlaceControl(LblEdit1, Edit1, 6850, s.FTPServerAdr, 50, {}, RowRequired);
            PlaceControl(LblEdit2, Edit2, 5053, QString::number(s.FTPServerPort), 5, {}, RowRequired);
            PlaceControl(LblEdit3, Edit3, 6728, s.FTPUserName, 20, {}, RowRequired);
            PlaceControl(LblEdit4, Edit4, 5712, s.FTPPassword, 20, {}, RowRequired | RowSecret);
            PlaceControl(LblEdit5, Edit5, 6829, s.FTPDataPath, 70);
            SetListOfEdits({Edit1, Edit2, Edit3, Edit4});
            Edit1->setFocus();
            StepFrom = 103;
        } else {
            s.FTPServerAdr = Text(Edit1);
            EditPortNrCheck(Edit2, s.FTPServerPort, 21);
            s.FTPUserName = Text(Edit3);
            s.FTPPassword = Text(Edit4);
            s.FTPDataPath = Text(Edit5);
            StepTo = 150;
        }
        break;
    case 150:
        if (!out) {
            Question(LangText(7148), LangText(6055));
            if (t.DataCycle == 0)
                t.DataCycle = 28800;
            PlaceControl(LblComboBox2, ComboBox2, 5564, 0);
            FillCycleCombo(t.DataCycle, ComboBox2, 28800, -1);
            PlaceControl(LblEdit1, TimePicker1, 6059, t.DataCycleOffset);
            ComboBox2->setFocus();
            // A page for an existing server came from 102, a new one from the FTP or HTTP page of
            // its type.
            StepFrom = !_NewServer ? 102 : s.ServerType == IPServerFTP ? 120 : 110;
        } else {
            if (ComboBox2->currentIndex() >= 0)
                t.DataCycle = IPTCycleTable[size_t(ComboBox2->currentIndex())].Seconds;
            // The offset is stored as seconds after midnight, e.g. 01:30 gives 5400.
            t.DataCycleOffset = QTime(0, 0).secsTo(TimePicker1->time());
        }
        break;
    case 151:
        if (!out) {
            const bool custom = t.DataFormat == IPTFormatCustom;
            Question(LangText(7149) + (custom ? QStringLiteral("   ( Custom-built! )") : QString()),
                     LangText(5721));
            PlaceControl(nullptr, CheckBox1, 6054, _AllChannels);
            PlaceControl(LblEdit1, CheckListBox1, 6062, 0);
            FillChannelCheckList(CheckListBox1, t.DataChanToSend);
            // A new transmission with no channels starts with the first channel checked.
            if (t.DataChanToSend.isEmpty() && CheckListBox1->count() > 0)
                CheckListBox1->item(0)->setCheckState(Qt::Checked);
            // A custom format forces all channels: the checkbox is checked and locked.
            if (custom) {
                CheckBox1->setChecked(true);
                CheckBox1->setEnabled(false);
            } else {
                CheckBox1->setFocus();
            }
            CheckBox1Click();
        } else {
            _AllChannels = CheckBox1->isChecked();
            // Every item is checked before reading, so DataChanToSend then holds all channel
            // numbers.
            if (_AllChannels)
                CheckAllListItems(CheckListBox1);
            t.DataChanToSend = CheckedChannelNumbers(CheckListBox1);
        }
        break;
    case 152:
        if (!out) {
            Question(LangText(7150), LangText(6723));
            PlaceControl(LblComboBox1, ComboBox1, 6723, t.DataFormat, 0, formatItems());
            Space(10);
            // Index 0 means no compression, 1 Deflate and 2 GZIP.
            PlaceControl(LblComboBox3, ComboBox3, 6872, t.DataCompression, 0,
                         QStringLiteral(" -----\r\nDeflate  (HTTP,HTTPS)\r\nGZIP  (HTTP,HTTPS, FTP)"));
            Space(10);
            PlaceControl(nullptr, CheckBox1, 6067, t.DataInfodata == 1);
            Space(10);
            PlaceControl(nullptr, CheckBox2, LangText(131) + QStringLiteral(" - ") + LangText(6880),
                         t.DataXMLStationStatusInfo == 1);
            PlaceControl(nullptr, CheckBox3, LangText(131) + QStringLiteral(" - ") + LangText(6881),
                         t.DataXMLStationEvErrors == 1);
            PlaceControl(nullptr, CheckBox4, LangText(5721) + QStringLiteral(" - ") + LangText(6881),
                         t.DataXMLChanEvErrors == 1);
            // Applied once to the preset format so the boxes below start in a state that fits it.
            DataFormatRules();
            ComboBox1->setFocus();
            LastStep = 152;
        } else {
            t.DataFormat = SelectedListItem(ComboBox1, t.DataFormat);
            t.DataCompression = SelectedListItem(ComboBox3, t.DataCompression);
            t.DataInfodata = CheckBox1->isChecked() ? 1 : 0;
            t.DataXMLStationStatusInfo = CheckBox2->isChecked() ? 1 : 0;
            t.DataXMLStationEvErrors = CheckBox3->isChecked() ? 1 : 0;
            t.DataXMLChanEvErrors = CheckBox4->isChecked() ? 1 : 0;
        }
        break;
    default:
        break;
    }
}

void TFrmWizardIPCom::DataFormatRules()
{
    const int f = ComboBox1->currentIndex();
    for (QCheckBox* c : {CheckBox1, CheckBox2, CheckBox3, CheckBox4})
        c->setEnabled(false);
    // The info data box is only for the two binary formats; any other format clears it.
    const bool binary = f == IPTFormatZAVBin || f == IPTFormatZAVBinExt;
    if (binary)
        CheckBox1->setEnabled(true);
    else
        CheckBox1->setChecked(false);
    // Compression is offered for the formats numbered from Custom to ZRXP3; Custom, ZRXP and ZRXP3
    // are still reset to the first item each time the rules run.
    const bool compressible = f >= IPTFormatCustom && f <= IPTFormatZRXP3;
    SetEnabled({LblComboBox3, ComboBox3}, compressible);
    if (!compressible || f == IPTFormatCustom || f == IPTFormatZRXP || f == IPTFormatZRXP3)
        ComboBox3->setCurrentIndex(0);
    // The XML station status and error boxes are only for ZAVML; any other format clears them.
    for (QCheckBox* c : {CheckBox2, CheckBox3, CheckBox4}) {
        if (f == IPTFormatZAVML)
            c->setEnabled(true);
        else
            c->setChecked(false);
    }
}

// Returns 0 when inserted, 101 for a refused transmission name or full index numbers, 102 for a
// refused new server name.
int TFrmWizardIPCom::FinishTransmissionServer()
{
    if (NameRefused(IPTrans->Name, IPTransmissionNames, 7141))
        return 101;
    if (_NewServer && NameRefused(IPServ->Name, IPServerNames, 7145))
        return 102;
    TTreeNode* serverList = WizardListNode(nullptr, TypIPServer);
    // The transmission list is looked up under the server list.
    TTreeNode* transmissionList = WizardListNode(serverList, TypIPTransmission);
    // With an existing server nothing is added for it; the transmission only names it.
    const bool addServer = _NewServer && serverList;
    // Blocks added elsewhere while the wizard was open may have taken every number.
    if (addServer && !WizardIndexFree(IPServerIndexNrs, 8, 6807))
        return 101;
    if (transmissionList && !WizardIndexFree(IPTransmissionIndexNrs, 8, 6809))
        return 101;
    TTreeNode* inserted = nullptr;
    if (addServer) {
        IPServ->IndexNr = NextFreeIndexNr(IPServerIndexNrs, 8);
        const QByteArray caption = IPServ->Caption();
        inserted = FuncTreeItems->AddChildObject(serverList, caption, std::move(IPServ));
    }
    if (transmissionList) {
        IPTrans->IndexNr = NextFreeIndexNr(IPTransmissionIndexNrs, 8);
        int at = 0;
        // The new transmission goes after the run of transmission blocks at the start of the list,
        // e.g. children T, T, X give position 2, ahead of X.
        while (at < transmissionList->Count() && transmissionList->Item(at)->Data() &&
               transmissionList->Item(at)->Data()->TypNr == TypIPTransmission)
            ++at;
        const QByteArray caption = IPTrans->Caption();
        inserted = FuncTreeItems->InsertAt(transmissionList, at, caption, std::move(IPTrans));
    }
    // inserted is the transmission node when one was added, otherwise the server node, or nullptr
    // when neither list was found.
    WizardTreeChanged(inserted);
    return 0;
}
