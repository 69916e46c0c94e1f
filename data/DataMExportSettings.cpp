/*
 * Edits the export settings kept in program-wide variables: paths for three targets, the Excel and
 * Qys options, and the CSV separators with their date and time patterns. FormShow copies the
 * settings into the controls on each program-initiated show. done writes them all back however the
 * dialog ends, while the folder pickers and the workspace list also write their path at once. The
 * CSV preview is rebuilt on every change of a separator or pattern. The workspace search reads
 * another program's table in a sibling folder of the program folder and lists its entries for
 * choosing a path.
 */
#include "data/DataMExportSettings.h"

#include "app/DataServices.h"
#include "common/ControlUtils.h"
#include "common/DateUtils.h"
#include "common/DialogService.h"
#include "common/FileUtils.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "common/Win1252.h"
#include "data/RawDataExport.h"
#include "platform/ParadoxTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Each helper gives its widget an object name and parents it to the given widget, which owns it.
QLabel* Label(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// Read-only, so a path changes only through the folder picker or the workspace list; text is
// capped at 250 characters.
QLineEdit* PathEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setMaxLength(250);
    e->setMinimumWidth(320);
    return e;
}

QPushButton* SmallButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // At least 28 pixels wide, or as wide as the button's suggested height when that is more.
    b->setFixedWidth(std::max(28, b->sizeHint().height()));
    return b;
}

QCheckBox* CheckBox(QWidget* parent, const char* name, const QString& text)
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

// The date pattern as stored: "m" is the month.
QString StoredDatePattern(const QString& edit)
{
    // The edit's "dd.mm.yyyy" is stored as "dd.MM.yyyy"; surrounding spaces are dropped.
    QString p = edit.trimmed();
    return p.replace(u'm', u'M');
}

// The time pattern as stored: "M" and "m" are the minute.
QString StoredTimePattern(const QString& edit)
{
    QString p = edit.trimmed();
    // "hh:mm:ss" and "hh:MM:ss" are both stored as "hh:nn:ss"; FormShow turns n back into m.
    return p.replace(u'M', u'n').replace(u'm', u'n');
}

} // namespace

TFrmDataMExportSettings::TFrmDataMExportSettings(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FrmDataMExportSettings"));
    setWindowTitle(QStringLiteral("ZAV Data Logger Operating Program  -  ") + LangText(180) +
                   QStringLiteral("  ") + LangText(68));
    auto* column = new QVBoxLayout(this);

    GrpBoxCSV = new QGroupBox(LangText(180) + QStringLiteral("  CSV"), this);
    GrpBoxCSV->setObjectName(QStringLiteral("GrpBoxCSV"));
    auto* csv = new QGridLayout(GrpBoxCSV);
    EditCSVPfad = PathEdit(GrpBoxCSV, "EditCSVPfad");
    ButCSVPfad = SmallButton(GrpBoxCSV, "ButCSVPfad", QStringLiteral("..."));
    CmbBoxCSVFieldSep = new QComboBox(GrpBoxCSV);
    CmbBoxCSVFieldSep->setObjectName(QStringLiteral("CmbBoxCSVFieldSep"));
    // The stored field separator is the index of the chosen item in this list.
    CmbBoxCSVFieldSep->addItems({LangText(538), LangText(539), LangText(540), LangText(541)});
    CmbBoxCSVDecSep = new QComboBox(GrpBoxCSV);
    CmbBoxCSVDecSep->setObjectName(QStringLiteral("CmbBoxCSVDecSep"));
    // Index 0 means the program's own decimal separator, as CSVUpdatePreview shows; the other two
    // items show a point and a comma.
    CmbBoxCSVDecSep->addItems({LangText(577), QStringLiteral(" ."), QStringLiteral(" ,")});
    EditCSVDateFormat = new QLineEdit(GrpBoxCSV);
    EditCSVDateFormat->setObjectName(QStringLiteral("EditCSVDateFormat"));
    EditCSVTimeFormat = new QLineEdit(GrpBoxCSV);
    EditCSVTimeFormat->setObjectName(QStringLiteral("EditCSVTimeFormat"));
    LblCSVPreview = Label(GrpBoxCSV, "LblCSVPreview", QString());
    csv->addWidget(Label(GrpBoxCSV, "LblCSVPfad", LangText(139)), 0, 0);
    csv->addWidget(EditCSVPfad, 0, 1);
    csv->addWidget(ButCSVPfad, 0, 2);
    csv->addWidget(Label(GrpBoxCSV, "LblCSVFieldSep", LangText(534)), 1, 0);
    csv->addWidget(CmbBoxCSVFieldSep, 1, 1, Qt::AlignLeft);
    csv->addWidget(Label(GrpBoxCSV, "LblCSVDecSep", LangText(579)), 2, 0);
    csv->addWidget(CmbBoxCSVDecSep, 2, 1, Qt::AlignLeft);
    csv->addWidget(Label(GrpBoxCSV, "LblCSVDateFormat", LangText(576)), 3, 0);
    csv->addWidget(EditCSVDateFormat, 3, 1, Qt::AlignLeft);
    csv->addWidget(Label(GrpBoxCSV, "LblCSVTimeFormat", LangText(578)), 4, 0);
    csv->addWidget(EditCSVTimeFormat, 4, 1, Qt::AlignLeft);
    csv->addWidget(Label(GrpBoxCSV, "LblCSVPreviewCaption", LangText(864)), 5, 0);
    csv->addWidget(LblCSVPreview, 5, 1, 1, 2);
    column->addWidget(GrpBoxCSV);

    GrpBoxExcel = new QGroupBox(QStringLiteral(" EXCEL "), this);
    GrpBoxExcel->setObjectName(QStringLiteral("GrpBoxExcel"));
    auto* excel = new QVBoxLayout(GrpBoxExcel);
    ChkBoxExportXLSTimeColumn = CheckBox(GrpBoxExcel, "ChkBoxExportXLSTimeColumn", LangText(2380));
    ChkBoxExportXLSMultiColumn = CheckBox(GrpBoxExcel, "ChkBoxExportXLSMultiColumn", LangText(1014));
    excel->addWidget(ChkBoxExportXLSTimeColumn);
    excel->addWidget(ChkBoxExportXLSMultiColumn);
    column->addWidget(GrpBoxExcel);

    GrpBoxZAVQYS = new QGroupBox(QStringLiteral(" ZAV Qys "), this);
    GrpBoxZAVQYS->setObjectName(QStringLiteral("GrpBoxZAVQYS"));
    auto* qys = new QGridLayout(GrpBoxZAVQYS);
    EditQYSPfad = PathEdit(GrpBoxZAVQYS, "EditQYSPfad");
    ButQYSPfad = SmallButton(GrpBoxZAVQYS, "ButQYSPfad", QStringLiteral("..."));
    ChkBoxQYSOutputAsLogger = CheckBox(GrpBoxZAVQYS, "ChkBoxQYSOutputAsLogger", LangText(6269));
    qys->addWidget(Label(GrpBoxZAVQYS, "LblZAVQYSPfad", LangText(139)), 0, 0);
    qys->addWidget(EditQYSPfad, 0, 1);
    qys->addWidget(ButQYSPfad, 0, 2);
    qys->addWidget(ChkBoxQYSOutputAsLogger, 1, 0, 1, 3);
    column->addWidget(GrpBoxZAVQYS);

    GrpBoxJx3 = new QGroupBox(QStringLiteral(" Solvyn 3 "), this);
    GrpBoxJx3->setObjectName(QStringLiteral("GrpBoxJx3"));
    auto* jx3 = new QGridLayout(GrpBoxJx3);
    ButJx3Search = SmallButton(GrpBoxJx3, "ButJx3Search", QStringLiteral("?"));
    EditJx3Pfad = PathEdit(GrpBoxJx3, "EditJx3Pfad");
    ButJx3Pfad = SmallButton(GrpBoxJx3, "ButJx3Pfad", QStringLiteral("..."));
    ListBoxJx3WS = new QListWidget(GrpBoxJx3);
    ListBoxJx3WS->setObjectName(QStringLiteral("ListBoxJx3WS"));
    // Hidden until the search button fills it.
    ListBoxJx3WS->setVisible(false);
    auto* jx3Caption = new QHBoxLayout;
    jx3Caption->addWidget(Label(GrpBoxJx3, "LblJx3Pfad", LangText(139) + u' ' + LangText(129)));
    jx3Caption->addStretch(1);
    jx3Caption->addWidget(ButJx3Search);
    jx3->addLayout(jx3Caption, 0, 0, 1, 2);
    jx3->addWidget(EditJx3Pfad, 1, 0);
    jx3->addWidget(ButJx3Pfad, 1, 1);
    jx3->addWidget(ListBoxJx3WS, 2, 0, 1, 2);
    column->addWidget(GrpBoxJx3);

    ButEnde = new QPushButton(LangText(69), this);
    ButEnde->setObjectName(QStringLiteral("ButEnde"));
    column->addWidget(ButEnde, 0, Qt::AlignRight);
    // The dialog takes its layout's size, so showing or hiding the workspace list grows or shrinks
    // it.
    column->setSizeConstraint(QLayout::SetFixedSize);
    // Enter closes with the settings shown instead of opening a folder choice.
    SetEnterButton(this, ButEnde);

    connect(ButEnde, &QPushButton::clicked, this, &QDialog::close);
    connect(ButCSVPfad, &QPushButton::clicked, this,
            [this] { PickExportFolder(EditCSVPfad, ExportPathCSV); });
    connect(ButQYSPfad, &QPushButton::clicked, this,
            [this] { PickExportFolder(EditQYSPfad, ExportPathZAVQYS); });
    connect(ButJx3Pfad, &QPushButton::clicked, this,
            [this] { PickExportFolder(EditJx3Pfad, ExportPathSOLVYN3); });
    connect(ButJx3Search, &QPushButton::clicked, this, [this] { ButJx3SearchClick(); });
    connect(ListBoxJx3WS, &QListWidget::itemDoubleClicked, this, [this] { ListBoxJx3WSDblClick(); });
    // Any change of a separator or a pattern rebuilds the preview at once.
    for (QComboBox* box : {CmbBoxCSVFieldSep, CmbBoxCSVDecSep})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { CSVUpdatePreview(); });
    for (QLineEdit* edit : {EditCSVDateFormat, EditCSVTimeFormat})
        connect(edit, &QLineEdit::textChanged, this, [this] { CSVUpdatePreview(); });
}

void TFrmDataMExportSettings::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimized dialog;
    // skipping them keeps the edits made since the dialog opened.
    if (!event->spontaneous())
        FormShow();
}

void TFrmDataMExportSettings::FormShow()
{
    EditCSVPfad->setText(ExportPathCSV);
    EditQYSPfad->setText(ExportPathZAVQYS);
    EditJx3Pfad->setText(ExportPathSOLVYN3);
    ChkBoxExportXLSTimeColumn->setChecked(ExportExcelTimeCol == 1);
    ChkBoxExportXLSMultiColumn->setChecked(ExportExcelMultiCol == 1);
    ChkBoxQYSOutputAsLogger->setChecked(ExportQYSasLogger == 1);
    // A setting outside the items leaves the box without selection.
    CmbBoxCSVFieldSep->setCurrentIndex(ExportCSVFieldSep < CmbBoxCSVFieldSep->count() ? ExportCSVFieldSep
                                                                                      : -1);
    // Same rule as for the field separator.
    CmbBoxCSVDecSep->setCurrentIndex(ExportCSVDecimalSep < CmbBoxCSVDecSep->count() ? ExportCSVDecimalSep
                                                                                    : -1);
    EditCSVDateFormat->setText(FromAnsi(ExportCSVDateFormat));
    // The stored minute letter n is shown as m, the reverse of StoredTimePattern.
    EditCSVTimeFormat->setText(FromAnsi(ExportCSVTimeFormat).replace(u'n', u'm'));
    CSVUpdatePreview();
}

void TFrmDataMExportSettings::FormClose()
{
    // The controls overwrite every setting, including paths the pickers already stored, so the
    // edits decide.
    ExportPathCSV = EditCSVPfad->text().trimmed();
    ExportPathZAVQYS = EditQYSPfad->text().trimmed();
    ExportPathSOLVYN3 = EditJx3Pfad->text().trimmed();
    ExportExcelTimeCol = ChkBoxExportXLSTimeColumn->isChecked() ? 1 : 0;
    ExportExcelMultiCol = ChkBoxExportXLSMultiColumn->isChecked() ? 1 : 0;
    ExportQYSasLogger = ChkBoxQYSOutputAsLogger->isChecked() ? 1 : 0;
    // A box without a selection stores -1.
    ExportCSVFieldSep = CmbBoxCSVFieldSep->currentIndex();
    ExportCSVDecimalSep = CmbBoxCSVDecSep->currentIndex();
    ExportCSVDateFormat = ToAnsi(StoredDatePattern(EditCSVDateFormat->text()));
    ExportCSVTimeFormat = ToAnsi(StoredTimePattern(EditCSVTimeFormat->text()));
}

void TFrmDataMExportSettings::done(int result)
{
    // QDialog's accept, reject and close all end in done, so the settings are saved however the
    // dialog ends, Esc included.
    FormClose();
    QDialog::done(result);
}

void TFrmDataMExportSettings::CSVUpdatePreview()
{
    TCSVFormat format;
    format.DateFormat = ToAnsi(StoredDatePattern(EditCSVDateFormat->text()));
    format.TimeFormat = ToAnsi(StoredTimePattern(EditCSVTimeFormat->text()));
    format.FieldSep = CmbBoxCSVFieldSep->currentIndex();
    format.DecimalSep = CmbBoxCSVDecSep->currentIndex();
    const char sep = CSVFieldSepChar(format.FieldSep);
    QByteArray value = "123.45";
    // "123.45" has its separator at index 3, which is replaced by the chosen one; index 0 of the
    // box uses the program's DecimalSeparator.
    if (format.DecimalSep == 0)
        value[3] = DecimalSeparator;
    else
        value[3] = CSVDecimalSepChar(format.DecimalSep);
    // A day number plus the fraction of the day for 86388 seconds: 86388 / 86400 ≈ 0.99986.
    const double sample = EncodeDate(2000, 12, 31) + (23 * 3600 + 59 * 60 + 48) / 86400.0;
    QByteArray preview;
    // An empty pattern drops that field and its separator, so with both patterns empty the preview
    // is the value alone.
    if (!format.DateFormat.isEmpty())
        preview += FormatExportDateTime(format.DateFormat, sample) + sep;
    if (!format.TimeFormat.isEmpty())
        preview += FormatExportDateTime(format.TimeFormat, sample) + sep;
    LblCSVPreview->setText(FromAnsi(preview + value));
}

void TFrmDataMExportSettings::PickExportFolder(QLineEdit* edit, QString& setting)
{
    // The edit is trimmed even when no folder is chosen.
    edit->setText(edit->text().trimmed());
    const QString folder = DialogService().ExistingDirectory(LangText(139), QString()).trimmed();
    // An empty answer keeps the edit and the setting unchanged.
    if (folder.isEmpty())
        return;
    edit->setText(folder);
    setting = folder;
}

void TFrmDataMExportSettings::hideWorkspaceList()
{
    ListBoxJx3WS->setVisible(false);
    // Puts the search button back to its idle look and enables the folder button again.
    ButJx3Search->setText(QStringLiteral("?"));
    QFont font = ButJx3Search->font();
    font.setBold(false);
    ButJx3Search->setFont(font);
    ButJx3Pfad->setEnabled(true);
}

void TFrmDataMExportSettings::ButJx3SearchClick()
{
    // The search button toggles: while the list shows, a click closes it.
    if (ListBoxJx3WS->isVisible()) {
        hideWorkspaceList();
        return;
    }
    // The data-management software lives beside the program folder.
    QString parent = ProgDir;
    // Trailing slashes are cut, then the last folder: "/opt/app/" becomes "/opt/", and the table
    // is looked for in a sibling folder there.
    while (parent.endsWith(u'/'))
        parent.chop(1);
    parent = parent.left(parent.lastIndexOf(u'/') + 1);
    const QString folder = parent + QStringLiteral("Solvyn3/");
    const QString tablePath = FindFileNoCase(folder, QStringLiteral("WS_DATEI.DB"));
    // A program folder without any slash leaves parent empty.
    if (parent.isEmpty() || tablePath.isEmpty()) {
        MessageDlgLang(QStringLiteral("No Solvyn3 installation found!"), mtWarning, mbOK, 0);
        return;
    }
    // The table is another program's: its fields are checked before use and
    // a table that does not read leaves the list hidden.
    QString error;
    const auto table = platform::OpenParadoxTable(tablePath, error);
    QStringList lines;
    if (table) {
        const int pathField = table->FieldIndex("WS_PATH");
        const int nameField = table->FieldIndex("WS_NAME");
        // Both fields must exist and be text; otherwise error is set and the record loop below
        // does not run.
        if (pathField < 0 || nameField < 0 ||
            table->FieldKind(pathField) != platform::ParadoxFieldKind::Text ||
            table->FieldKind(nameField) != platform::ParadoxFieldKind::Text)
            error = tablePath + QStringLiteral(": WS_PATH, WS_NAME?");
        // The loop stops as soon as error is not empty, so one filled error ends the reading.
        for (int r = 0; error.isEmpty() && r < table->RecordCount(); ++r) {
            QByteArray path, name;
            if (table->Text(r, pathField, path, error) && table->Text(r, nameField, name, error))
                lines.append(FromAnsi(path.trimmed()) + QStringLiteral("  <") + FromAnsi(name.trimmed()) +
                             u'>');
        }
    }
    // Any error discards the lines read so far and leaves the list hidden.
    if (!error.isEmpty()) {
        MessageDlgLang(error, mtError, mbOK, 0);
        return;
    }
    ListBoxJx3WS->clear();
    ListBoxJx3WS->addItems(lines);
    if (ListBoxJx3WS->count() > 0)
        ListBoxJx3WS->setCurrentRow(0);
    ListBoxJx3WS->setVisible(true);
    ButJx3Search->setText(QStringLiteral("X"));
    QFont font = ButJx3Search->font();
    font.setBold(true);
    ButJx3Search->setFont(font);
    // The folder button is off while the list shows, so only one way of choosing the path is open.
    ButJx3Pfad->setEnabled(false);
}

void TFrmDataMExportSettings::ListBoxJx3WSDblClick()
{
    const QListWidgetItem* item = ListBoxJx3WS->currentItem();
    if (item) {
        const QString line = item->text();
        // "/data/ws1  <Plant A>" gives "/data/ws1"; a line without '<' is taken whole.
        const qsizetype lt = line.indexOf(u'<');
        // The setting is written at once, not only when the dialog closes.
        ExportPathSOLVYN3 = (lt < 0 ? line : line.left(lt)).trimmed();
        EditJx3Pfad->setText(ExportPathSOLVYN3);
    }
    // The list hides after a double click even when no row is current.
    hideWorkspaceList();
}
