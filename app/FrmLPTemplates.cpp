// The template list beside the function tree: stored block templates are
// saved by dragging a block onto the list and applied by dragging one onto
// the tree; File > Templates imports and exports the files.
#include "app/FrmLP.h"

#include "app/FuncTreeModel.h"
#include "comm/KomObj.h"
#include "common/DeviceFamily.h"
#include "common/DialogService.h"
#include "common/FileUtils.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/FuncTypes.h"
#include "config/TemplateFunc.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QSaveFile>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Lists the template files of a folder in the data folder and saves a selected block of the
// function tree as a new file when it is dropped on the list. When a drag starts from the list, it
// loads the selected file into TemplateFuncObj; the list also renames, deletes, imports and
// exports the files. TTemplateListBox hands its events to TFrmLP, which decides through
// ListBoxTemplateDragOver and CanSaveAsTemplate what may be dropped. The drag carries the source
// widget's object name under the tree model's MIME type. File names are matched without regard to
// case, and the list is reread from the folder after each change.
const QByteArray CRLF = "\r\n";

// Gives the object name of the widget a drag started from, or empty when the drag carries none.
QByteArray dragSource(const QMimeData* data)
{
    return data ? data->data(QString::fromLatin1(TFuncTreeModel::DragSourceMime)) : QByteArray();
}

// The list widget hands its mouse, key and drag events to the main window.
class TTemplateListBox final : public QListWidget
{
public:
    TTemplateListBox(TFrmLP* owner, QWidget* parent) : QListWidget(parent), owner_(owner)
    {
        setObjectName("ListBoxTemplate");
        setSelectionMode(QAbstractItemView::SingleSelection);
        setDragEnabled(true);
        setAcceptDrops(true);
        setDropIndicatorShown(false);
    }

protected:
    // The owner loads the selected template first, and when that fails no drag starts. The MIME
    // data names this list so the tree can tell where the drop came from.
    void startDrag(Qt::DropActions) override
    {
        if (!owner_->ListBoxTemplateStartDrag())
            return;
        auto* data = new QMimeData;
        data->setData(QString::fromLatin1(TFuncTreeModel::DragSourceMime), objectName().toLatin1());
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction);
    }
    void dragEnterEvent(QDragEnterEvent* e) override { acceptIf(e); }
    void dragMoveEvent(QDragMoveEvent* e) override { acceptIf(e); }
    // A drop is always accepted, but one from the list itself does nothing.
    void dropEvent(QDropEvent* e) override
    {
        QObject* source = sourceOf(e->mimeData());
        e->acceptProposedAction();
        if (source != this)
            owner_->ListBoxTemplateDragDrop(source, e->modifiers());
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        QListWidget::mouseDoubleClickEvent(e);
        owner_->ListBoxTemplateDblClick();
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        QListWidget::mouseReleaseEvent(e);
        owner_->ListBoxTemplateMouseUp(e->modifiers());
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Delete) {
            owner_->ListBoxTemplateKeyDown(e->key());
            return;
        }
        QListWidget::keyPressEvent(e);
    }

private:
    // Turns the carried name into a widget: this list, a child of the main window with that object
    // name, or null.
    QObject* sourceOf(const QMimeData* data) const
    {
        const QByteArray name = dragSource(data);
        if (name.isEmpty())
            return nullptr;
        if (name == objectName().toLatin1())
            return const_cast<TTemplateListBox*>(this);
        return owner_->findChild<QObject*>(QString::fromLatin1(name));
    }
    // Drag enter and drag move ask the owner each time, so the cursor shows whether a drop would
    // be taken.
    template <class E> void acceptIf(E* e)
    {
        if (owner_->ListBoxTemplateDragOver(sourceOf(e->mimeData())))
            e->acceptProposedAction();
        else
            e->ignore();
    }

    TFrmLP* owner_;
};

class TClickLabel final : public QLabel
{
public:
    TClickLabel(const QString& text, QWidget* parent, std::function<void()> click)
        : QLabel(text, parent), click_(std::move(click))
    {
    }

protected:
    // Any mouse release, whatever the button, runs the click action.
    void mouseReleaseEvent(QMouseEvent*) override { click_(); }

private:
    std::function<void()> click_;
};

// The template folder in the data folder, found without regard to case;
// templates shipped in the program folder are copied there the first time.
QString templateFolderPath()
{
    return SideFolderInDataFolder(DataDir, ProgDir, QStringLiteral("Templates"));
}

// Creates the folder with any missing parents and returns true when it exists afterwards.
bool ensureTemplateFolder()
{
    return QDir().mkpath(templateFolderPath());
}

// The file of a list entry: an existing file matching without regard to
// case, else where it would go.
QString templateFile(const QString& name)
{
    return PathNoCase(templateFolderPath(), name + QStringLiteral(".XML"));
}

bool templateExists(const QString& name)
{
    return !FindFileNoCase(templateFolderPath(), name + QStringLiteral(".XML")).isEmpty();
}

// Writes the whole file or nothing.
bool writeWhole(const QString& path, const QByteArray& bytes)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a short
    // write is cancelled and the old file stays.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

QString windowsName(const QString& name)
{
    return FromAnsi(TFrmLP::MakeWindowsName(ToAnsi(name)));
}

// Block types that may form a template on their own: the range 17 to 223 inclusive, plus the
// listed IP and maintenance types.
bool savableType(int typ)
{
    if (typ >= 17 && typ <= 223)
        return true;
    for (int t : {TypIPTransmission, TypIPConnection, TypIPServer, TypIPDevice, TypMaintenanceWindow,
                  TypExternalIPDevice})
        if (typ == t)
            return true;
    return false;
}

QString templatesCaption(int what)
{
    return LangText(7001) + QStringLiteral("  -  ") + LangText(what);
}

// Asks before a file is replaced: Yes, No or Cancel.
int askReplace(const QString& target)
{
    return MessageDlgLang(target + QStringLiteral("\r\n") + LangText(430), mtConfirmation,
                          mbYes | mbNo | mbCancel, 0);
}

} // namespace

void TFrmLP::buildTemplateList()
{
    // Builds the panel: a headline and a refresh button that both reread the list, with the list
    // below taking the spare height. The Templates menu item gets its import and export submenu
    // only when that action exists.
    auto* col = new QVBoxLayout(PanelTemplate);
    col->setContentsMargins(0, 0, 0, 0);
    auto* head = new QHBoxLayout;
    LblTemplateHeadline =
        new TClickLabel(LangText(7002), PanelTemplate, [this] { LblTemplateHeadlineClick(); });
    LblTemplateHeadline->setObjectName("LblTemplateHeadline");
    SetLangTag(LblTemplateHeadline, 7002);
    // The tree's column can be narrow: the headline breaks rather than being cut.
    LblTemplateHeadline->setWordWrap(true);
    ImageRefresh = new QToolButton(PanelTemplate);
    ImageRefresh->setObjectName("ImageRefresh");
    ImageRefresh->setAutoRaise(true);
    ImageRefresh->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    connect(ImageRefresh, &QToolButton::clicked, this, [this] { LblTemplateHeadlineClick(); });
    head->addWidget(LblTemplateHeadline, 1);
    head->addWidget(ImageRefresh);
    col->addLayout(head);
    ListBoxTemplate = new TTemplateListBox(this, PanelTemplate);
    ListBoxTemplate->setProperty("HelpContext", 156);
    col->addWidget(ListBoxTemplate, 1);

    if (auto* item = Ctl<QAction>("MnuTemplates")) {
        auto* menu = new QMenu(this);
        auto* import = menu->addAction(LangText(179));
        import->setObjectName("MnuTemplatesImport");
        SetLangTag(import, 179);
        auto* exportItem = menu->addAction(LangText(180));
        exportItem->setObjectName("MnuTemplatesExport");
        SetLangTag(exportItem, 180);
        item->setMenu(menu);
        connect(import, &QAction::triggered, this, [this] { MnuTemplatesImportClick(); });
        connect(exportItem, &QAction::triggered, this, [this] { MnuTemplatesExportClick(); });
    }
}

QString TFrmLP::TemplateFolder()
{
    return templateFolderPath();
}

void TFrmLP::RefreshTemplateList()
{
    if (!ListBoxTemplate)
        return;
    ListBoxTemplate->clear();
    const QDir dir(templateFolderPath());
    // Lists every .XML file of the template folder, matched without regard to case, without its
    // extension and in the folder's order, so "Pump.xml" shows as "Pump".
    for (const QString& e : dir.entryList({QStringLiteral("*.XML")}, QDir::Files, QDir::Unsorted))
        if (e.endsWith(QLatin1String(".XML"), Qt::CaseInsensitive))
            ListBoxTemplate->addItem(e.left(e.size() - 4));
}

void TFrmLP::LblTemplateHeadlineClick()
{
    RefreshTemplateList();
}

bool TFrmLP::CanSaveAsTemplate(QObject* source) const
{
    // Only the function tree may give a template, and only with a selected block that is either an
    // expanded channel or a savable type.
    if (!source || source != static_cast<QObject*>(FuncTree))
        return false;
    const TTreeNode* n = FuncTreeNodes.Selected();
    if (!n || !n->Data())
        return false;
    const int typ = n->Data()->TypNr;
    return (typ == TypChannel && n->Expanded()) || savableType(typ);
}

bool TFrmLP::ListBoxTemplateDragOver(QObject* source) const
{
    // Drags within the list are accepted too, though dropping them does nothing.
    return CanSaveAsTemplate(source) || (source && source == ListBoxTemplate);
}

void TFrmLP::ListBoxTemplateDragDrop(QObject* source, Qt::KeyboardModifiers keys)
{
    if (!CanSaveAsTemplate(source) || !TemplateFuncObj)
        return;
    TTemplateFunc& t = *TemplateFuncObj;
    t.Initialize();
    t.IsVersion2 = false;
    TTreeNode* first = FuncTreeNodes.Selected();
    const bool channel = first->Data()->TypNr == TypChannel;
    bool allChannels = false;
    // In service mode, Ctrl on a channel offers to take every channel from this one on, and the
    // tree is then expanded fully.
    if (ServiceMode && channel && (keys & Qt::ControlModifier) &&
        MessageDlgLang(QStringLiteral("SERVICE MODE: Alle Kanäle ab diesem in ein Template abspeichern?"),
                       mtConfirmation, mbYes | mbNo, 0) == mrYes) {
        allChannels = true;
        FuncTreeNodes.FullExpand();
    }
    // The suggested name starts from the node caption followed by a dash.
    const QString proposed = FromAnsi(first->Text()) + QStringLiteral(" - ");
    // The open page holds values its block has not taken yet.
    ActiveFunctionReDispParams();
    // A channel takes the nodes after it up to the next channel, or to the end of the tree when
    // all channels were chosen; any other block goes alone.
    std::vector<TFuncObj*> blocks{first->Data()};
    if (channel)
        for (TTreeNode* n = first->GetNext(); n; n = n->GetNext()) {
            if (n->Data() && n->Data()->TypNr == TypChannel && !allChannels)
                break;
            blocks.push_back(n->Data());
        }
    const QByteArray text = BuildTemplateText(t, DeviceFamilyName(false), blocks);
    if (text.isEmpty()) {
        DialogService().ShowMessage(QStringLiteral("Not implemented (yet). Break!"));
        return;
    }
    if (!ensureTemplateFolder()) {
        MessageDlgLang(LangTextSubst1(5871, templateFolderPath()), mtError, mbCancel, 0);
        return;
    }
    // Asks until the name is usable: a name that is empty after cleaning asks again, and one that
    // exists in any case is refused with a message.
    QString name = windowsName(proposed).trimmed() + u' ';
    for (;;) {
        if (!DialogService().InputQuery(LangText(7002), LangText(7003) + u':', name))
            return;
        name = windowsName(name);
        if (name.isEmpty())
            continue;
        if (templateExists(name)) {
            MessageDlgLang(LangTextSubst1(5036, name), mtError, mbOK, 0);
            continue;
        }
        break;
    }
    const QString path = templateFolderPath() + name + QStringLiteral(".XML");
    // A failed write shows a message, and the list is reread either way.
    if (!writeWhole(path, text))
        MessageDlgLang(LangTextSubst1(5871, path), mtError, mbCancel, 0);
    RefreshTemplateList();
}

bool TFrmLP::ListBoxTemplateStartDrag()
{
    // Reads the selected file into TemplateFuncObj and analyses it. It returns false, which
    // cancels the drag, when the file is missing or cannot be opened.
    if (!ListBoxTemplate || !TemplateFuncObj || !ListBoxTemplate->currentItem())
        return false;
    const QString name = ListBoxTemplate->currentItem()->text();
    QFile f(FindFileNoCase(templateFolderPath(), name + QStringLiteral(".XML")));
    if (f.fileName().isEmpty() || !f.open(QIODevice::ReadOnly)) {
        MessageDlgLang(LangTextSubst1(5871, name + QStringLiteral(".XML")), mtError, mbCancel, 0);
        return false;
    }
    TTemplateFunc& t = *TemplateFuncObj;
    t.Initialize();
    t.RdStr.clear();
    while (!f.atEnd()) {
        QByteArray line = f.readLine();
        // Each line loses its CR and LF and gets CRLF back, so the text has the same line ends
        // whatever the file used.
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        t.RdStr += line + CRLF;
    }
    // In service mode the raw text is shown in the status bar.
    if (ServiceMode)
        SetStatusText(0, t.RdStr);
    t.RdAnalyseTemplate();
    return true;
}

void TFrmLP::ListBoxTemplateDblClick()
{
    if (!ListBoxTemplate || !ListBoxTemplate->currentItem())
        return;
    const QString old = ListBoxTemplate->currentItem()->text();
    const QString oldPath = templateFile(old);
    QString name = old;
    for (;;) {
        if (!DialogService().InputQuery(LangText(7002), LangText(7002) + u':', name))
            return;
        name = windowsName(name);
        if (name.isEmpty())
            continue;
        const QString newPath = templateFolderPath() + name + QStringLiteral(".XML");
        // Keeping the current name does nothing.
        if (newPath == oldPath)
            return;
        // A new name that differs only in case is the same file here too.
        const QString existing = FindFileNoCase(templateFolderPath(), name + QStringLiteral(".XML"));
        // The rename goes ahead when no file has the name, or when the only match is the file
        // itself, as with a change of case. Otherwise the name is refused and asked again.
        if (existing.isEmpty() || existing == oldPath) {
            if (!QFile::rename(oldPath, newPath))
                MessageDlgLang(LangTextSubst1(5871, newPath), mtError, mbCancel, 0);
            RefreshTemplateList();
            return;
        }
        MessageDlgLang(LangTextSubst1(5036, name), mtError, mbOK, 0);
    }
}

void TFrmLP::ListBoxTemplateKeyDown(int key)
{
    if (key != Qt::Key_Delete || !ListBoxTemplate)
        return;
    // The row is kept so that the same position, or the new last row, is selected after the list
    // is reread; deleting the last of five rows selects row 3.
    const int index = ListBoxTemplate->currentRow();
    if (QListWidgetItem* item = ListBoxTemplate->currentItem()) {
        const QString name = item->text();
        const QString path = FindFileNoCase(templateFolderPath(), name + QStringLiteral(".XML"));
        if (!path.isEmpty() &&
            MessageDlgLang(LangTextSubst1(5314, name), mtConfirmation, mbYes | mbCancel, 0) == mrYes)
            DeleteFileForced(path);
    }
    RefreshTemplateList();
    if (ListBoxTemplate->count() > 0)
        ListBoxTemplate->setCurrentRow(std::min(index, ListBoxTemplate->count() - 1));
}

void TFrmLP::ListBoxTemplateMouseUp(Qt::KeyboardModifiers keys)
{
    // In service mode, Ctrl+click opens the file with the system's handler for it.
    if (!ServiceMode || !(keys & Qt::ControlModifier) || !ListBoxTemplate->currentItem())
        return;
    const QString path =
        FindFileNoCase(templateFolderPath(), ListBoxTemplate->currentItem()->text() + QStringLiteral(".XML"));
    if (!path.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool TFrmLP::ImportTemplateFile(const QString& path)
{
    // Returns false only when the user cancels a replace, which ends a batch. Errors show a
    // message, skips pass silently, and both return true.
    ensureTemplateFolder();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        MessageDlgLang(LangTextSubst1(5871, path), mtError, mbCancel, 0);
        return true;
    }
    // Only the first two lines are read and joined without line breaks, and they must hold the
    // Template start tag with the deviceType prefix in the literal.
    QByteArray head = f.readLine();
    head += f.readLine();
    f.close();
    head.replace("\r", "").replace("\n", "");
    if (!head.contains("<Template deviceType=\"Korvo")) {
        MessageDlgLang(LangTextSubst1(5871, path), mtError, mbCancel, 0);
        return true;
    }
    const QString fileName = QFileInfo(path).fileName();
    // A file of the same name in any case becomes the target, and replacing it needs a Yes.
    QString target = FindFileNoCase(templateFolderPath(), fileName);
    if (target.isEmpty()) {
        target = templateFolderPath() + fileName;
    } else {
        const int answer = askReplace(target);
        if (answer == mrCancel)
            return false;
        if (answer != mrYes)
            return true;
    }
    if (!CopyFileWhole(path, target))
        MessageDlgLang(LangTextSubst1(5871, target), mtError, mbCancel, 0);
    RefreshTemplateList();
    return true;
}

void TFrmLP::ImportDroppedTemplate(const QString& path)
{
    ImportTemplateFile(path);
}

void TFrmLP::MnuTemplatesImportClick()
{
    restartIdleCountdown();
    const QStringList files = DialogService().OpenFileNames(templatesCaption(179), TemplateImExportDialogPath,
                                                            QStringLiteral("*.XML"));
    if (files.isEmpty())
        return;
    // The first chosen file's folder is remembered for the next import or export.
    TemplateImExportDialogPath = QFileInfo(files.first()).absolutePath();
    for (const QString& file : files)
        if (!ImportTemplateFile(file))
            break;
}

void TFrmLP::MnuTemplatesExportClick()
{
    restartIdleCountdown();
    // Files are chosen from the template folder itself, then the target folder is chosen.
    const QStringList files =
        DialogService().OpenFileNames(templatesCaption(180), templateFolderPath(), QStringLiteral("*.XML"));
    if (files.isEmpty())
        return;
    const QString folder =
        DialogService().ExistingDirectory(templatesCaption(180), TemplateImExportDialogPath);
    if (folder.isEmpty())
        return;
    TemplateImExportDialogPath = folder;
    // Only successful copies are counted; the message reports that count and the folder even after
    // a Cancel.
    int count = 0;
    for (const QString& file : files) {
        const QString target = folder + u'/' + QFileInfo(file).fileName();
        if (QFileInfo::exists(target)) {
            const int answer = askReplace(target);
            if (answer == mrCancel)
                break;
            if (answer != mrYes)
                continue;
        }
        if (CopyFileWhole(file, target))
            ++count;
        else
            MessageDlgLang(LangTextSubst1(5871, target), mtError, mbCancel, 0);
    }
    MessageDlgLang(LangTextSubst2(7004, QString::number(count), folder) + u'.', mtInformation, mbOK, 0);
}
