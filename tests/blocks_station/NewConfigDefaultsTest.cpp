// File > New configuration with the real block libraries: each family's
// default tree, walked block by block against the values it must carry.
#include "StationTestCreators.h"
#include "app/FrmLPBase.h"
#include "blocks/measurement/AnalogInputFuncs.h"
#include "blocks/measurement/MeasurementFuncs.h"
#include "blocks/measurement/MittelungFunc.h"
#include "blocks/measurement/SsSDIMasterFunc.h"
#include "blocks/station/ip/SystemIPIFunc.h"
#include "blocks/station/ip/SystemIPListerFunc.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "common/Win1252.h"
#include "config/CoreProcessingFuncs.h"
#include "config/CoreSensorFuncs.h"
#include "config/FuncTypes.h"
#include "config/KanalFunc.h"
#include "config/MesstaktFunc.h"
#include "config/StationServices.h"
#include "support/QueuedDialogService.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Whole values print without a fraction, for example 300 as "300" and 1 as "1", which the expected
// lines rely on.
QByteArray num(double v)
{
    return QByteArray::number(v);
}

// One line per node: indentation by level, the type number and the fields
// the default sets.
QByteArray Describe(TTreeNode* n)
{
    TFuncObj* f = n->Data();
    // Two spaces per tree level; root blocks have no indentation.
    QByteArray d = QByteArray(2 * n->Level(), ' ') + num(f->TypNr);
    // Only the first cast that matches adds fields, so the order of this chain decides how a block
    // is described in the expected lines.
    if (auto* k = dynamic_cast<TKanalFunc*>(f))
        d += " Nr=" + k->Nr + " Name=" + k->Name + " Dimension=" + k->Dimension +
             " Nachkommas=" + num(k->Nachkommas);
    else if (auto* c = dynamic_cast<TMesstaktFunc*>(f))
        d += " Intervall=" + num(c->Intervall) + " ExtraMode=" + num(c->ExtraMode);
    else if (auto* m = dynamic_cast<TMittelungFunc*>(f))
        d += " Intervall=" + num(m->Intervall);
    else if (auto* s = dynamic_cast<TSkalierAXBFunc*>(f))
        d += " FaktorA=" + num(s->FaktorA) + " OffsetB=" + num(s->OffsetB);
    else if (auto* sdi = dynamic_cast<TSsSDIMasterFunc*>(f))
        d += " ModeZAVSDI=" + num(sdi->ModeZAVSDI) + " MeasurementMode=" + num(sdi->MeasurementMode);
    else if (auto* ipi = dynamic_cast<TSystemIPIFunc*>(f))
        d += " IndexNr=" + num(ipi->IndexNr) + " TypIdx=" + num(ipi->TypIdx);
    else if (auto* list = dynamic_cast<TSystemIPListerFunc*>(f))
        d += " lists=" + num(list->ftTyp);
    else if (auto* port = dynamic_cast<TSysKomPort*>(f))
        d += " Instanz=" + num(port->Instanz) + " VRQAktiv=" + num(port->VRQAktiv);
    else if (dynamic_cast<TSsU10VFunc*>(f))
        d += " 0-10V";
    else if (dynamic_cast<TSsUSupplyFunc*>(f))
        d += " supply";
    else if (auto* ui = dynamic_cast<TSsUIFunc*>(f))
        d += " Klemme=" + num(ui->Klemme);
    return d;
}

// Walks the whole tree in GetNext order, converting each line from ANSI bytes to a QString.
QStringList Walk(TTreeNodes& tree)
{
    QStringList lines;
    for (TTreeNode* n = tree.GetFirstNode(); n; n = n->GetNext())
        lines.append(FromAnsi(Describe(n)));
    return lines;
}

QString Text(int id)
{
    // The text depends on LanguageOffset, which the test sets before any expected line is built.
    return LangText(id);
}

// What SetBlockParamInt reports while a default is built.
QStringList Warnings;
QtMessageHandler PreviousHandler = nullptr;
// Only warnings containing "cannot take parameter" are collected. Every other message goes on to
// the previously installed handler, if there is one. Warnings is global because a Qt message
// handler is a plain function.
void CollectWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg && text.contains(QLatin1String("cannot take parameter")))
        Warnings.append(text);
    else if (PreviousHandler)
        PreviousHandler(type, context, text);
}

// One family: the menu command that selects it, whether the central-system default is built, and
// the expected tree lines.
struct Family
{
    const char* name;
    void (TFrmLPBase::*select)();
    bool vrq; // the central-system default instead of the plain one
    QStringList expected;
};

} // namespace

TEST(NewConfigDefaults, EachFamilyGetsItsDefaultValues)
{
    // Set before any Text call, so the expected names come from the same language texts as the
    // defaults.
    LanguageOffset = 10000;
    const QString plainChannel = " Nr=0001 Name=" + Text(5722) + " Dimension= Nachkommas=2";
    const QStringList station = {"1", "2 Instanz=1 VRQAktiv=0"};
    const QStringList brixomatChannel = {
        "16" + plainChannel,
        "  32 Intervall=300 ExtraMode=0",
        "  48 0-10V",
        "  161 FaktorA=1 OffsetB=0",
        "  17",
        "  172",
        "  163 Intervall=900",
        "  128",
    };
    const QStringList zelvaneChannel = {
        "16" + plainChannel,
        "  32 Intervall=300 ExtraMode=0",
        "  48 supply",
        "  161 FaktorA=1 OffsetB=0",
        "  17",
        "  172",
        "  163 Intervall=900",
        "  128",
    };
    // Brixomat has a second port with Instanz=2, which Zelvane lacks; otherwise they differ only
    // in one channel child.
    const QStringList brixomat = station + QStringList{"2 Instanz=2 VRQAktiv=0", "3", "11"} + brixomatChannel;
    const QStringList zelvane = station + QStringList{"3", "11"} + zelvaneChannel;
    const QStringList korvoLists = {"0 lists=227", "0 lists=224", "0 lists=225", "0 lists=14", "0 lists=228",
                                    "0 lists=233", "229",         "3",           "11"};
    const QStringList korvoChannel = {
        "16 Nr=0810 Name=" + Text(5741) + " Dimension=V Nachkommas=1",
        "  32 Intervall=300 ExtraMode=0",
        "  48 supply",
        "  17",
        "  163 Intervall=3600",
        "  128",
    };
    // Korvo 1000 has three interface blocks numbered 1 to 3 under its first lister; Korvo 500 has
    // only the first.
    const QStringList korvo1000 = QStringList{"1", "0 lists=226", "  226 IndexNr=1 TypIdx=1",
                                              "  226 IndexNr=2 TypIdx=2", "  226 IndexNr=3 TypIdx=0"} +
                                  korvoLists + korvoChannel;
    const QStringList korvo500 =
        QStringList{"1", "0 lists=226", "  226 IndexNr=1 TypIdx=1"} + korvoLists + korvoChannel;
    const QStringList ruv = station + QStringList{
                                          "3",
                                          "11",
                                          "16 Nr=0010 Name=" + Text(6503) + " Dimension= Nachkommas=2",
                                          "  32 Intervall=300 ExtraMode=0",
                                          "  99 ModeZAVSDI=1 MeasurementMode=0",
                                          "  161 FaktorA=1 OffsetB=0",
                                          "  17",
                                          "  169",
                                          "  172",
                                          "  163 Intervall=900",
                                          "  128",
                                          "16 Nr=0260 Name=Vek Command Purge Dimension= Nachkommas=2",
                                          "  32 Intervall=86400 ExtraMode=1",
                                          "  99 ModeZAVSDI=1 MeasurementMode=10",
                                          "  161 FaktorA=0 OffsetB=1",
                                          "  128",
                                          "16 Nr=0250 Name=" + Text(5741) + " Dimension=V Nachkommas=2",
                                          "  32 Intervall=43200 ExtraMode=0",
                                          "  48 supply",
                                          "  17",
                                          "  128",
                                      };
    // The central-system tree turns VRQAktiv on for the first port. Only the Brixomat variant,
    // called with true, has the second port.
    auto centralSystem = [](bool com2) {
        QStringList t = {"1", "2 Instanz=1 VRQAktiv=1"};
        if (com2)
            t += "2 Instanz=2 VRQAktiv=0";
        return t + QStringList{
                       "3",
                       "11",
                       "16 Nr=0001 Name=Octet status (manque secteur) Dimension= Nachkommas=0",
                       "  32 Intervall=360 ExtraMode=0",
                       "  83",
                       "  128",
                       "16 Nr=0002 Name=" + Text(5722) + " Dimension= Nachkommas=2",
                       "  32 Intervall=360 ExtraMode=0",
                       "  51 Klemme=1",
                       "  161 FaktorA=1 OffsetB=0",
                       "  17",
                       "  128",
                   };
    };

    // Both Brixomat menu commands are expected to produce the same tree.
    const Family families[] = {
        {"Brixomat", &TFrmLPBase::MnuBrixomat1Click, false, brixomat},
        {"Brixomat 2", &TFrmLPBase::MnuBrixomat2Click, false, brixomat},
        {"Zelvane", &TFrmLPBase::MnuZelvaneClick, false, zelvane},
        {"Ruv", &TFrmLPBase::MnuZelvaneRUVClick, false, ruv},
        {"Korvo 1000", &TFrmLPBase::MnuKX1000Click, false, korvo1000},
        {"Korvo 500", &TFrmLPBase::MnuRA500Click, false, korvo500},
        {"Brixomat VRQ2000", &TFrmLPBase::MnuBrixomat1Click, true, centralSystem(true)},
        {"Zelvane VRQ2000", &TFrmLPBase::MnuZelvaneClick, true, centralSystem(false)},
    };
    // The handler stays installed for the whole loop and is restored after it; no assertion in the
    // loop can end the test early.
    PreviousHandler = qInstallMessageHandler(CollectWarnings);
    for (const Family& family : families) {
        SCOPED_TRACE(family.name);
        // Each family gets its own dialog service, so answers it does not use do not carry over to
        // the next family.
        TQueuedDialogService dialogs;
        for (int i = 0; i < 4; ++i)
            dialogs.MessageAnswers.enqueue(mrOk); // the Ruv notices
        // The list is cleared per family, so a warning is reported under the family whose default
        // caused it.
        Warnings.clear();
        auto w = std::make_unique<TFrmLPBase>();
        RegisterStationTestCreators();
        RegisterMeasurementFuncCreators();
        (w.get()->*family.select)();
        w->BrixConfigChanged = w->BrixParamsChanged = false;
        // The vrq flag chooses between the central-system command and the plain new-configuration
        // command.
        if (family.vrq)
            w->MnuNeueKonfigVRQClick();
        else
            w->MnuNeueKonfigClick();
        // Both trees are joined into one string each, so a failure prints the full text of both.
        EXPECT_EQ(Walk(w->FuncTreeNodes).join(u'\n').toStdString(),
                  family.expected.join(u'\n').toStdString());
        EXPECT_TRUE(Warnings.isEmpty()) << Warnings.join(u'\n').toStdString();
    }
    qInstallMessageHandler(PreviousHandler);
}
