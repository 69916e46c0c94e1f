/*
 * Routes every message, input, file and folder dialog through a TDialogService, whose real
 * implementation builds Qt widget dialogs and which tests can replace through SetDialogService.
 * The base class's non-virtual file methods work out a kind of file from the filter's extensions,
 * start the virtual Ask... dialog in the folder last remembered for that kind, and record the
 * chosen folder in a file-wide map that FileDialogFolders and SetFileDialogFolders expose. Before
 * each input or file dialog, FollowDialogLanguage swaps in Qt's translation for the current dialog
 * language. Message boxes get their buttons from SetUpMessageBox and are widened to fit their
 * title.
 */
#include "common/DialogService.h"

#include "common/MessageDlg.h"
#include "common/ProgramState.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTranslator>

namespace {
// One row per button bit: the toolkit's standard button to add and the result the dialog returns
// when that button is clicked.
struct ButtonMap
{
    int bit;
    QMessageBox::StandardButton standard;
    int result;
};

// Button bits, the toolkit's buttons and the results they give.
constexpr ButtonMap buttonMap[] = {
    {mbYes, QMessageBox::Yes, mrYes},
    {mbNo, QMessageBox::No, mrNo},
    {mbOK, QMessageBox::Ok, mrOk},
    {mbCancel, QMessageBox::Cancel, mrCancel},
    {mbAbort, QMessageBox::Abort, mrAbort},
    {mbRetry, QMessageBox::Retry, mrRetry},
    {mbIgnore, QMessageBox::Ignore, mrIgnore},
    {mbAll, QMessageBox::NoButton, mrAll}, // added with a caption of its own
    {mbNoToAll, QMessageBox::NoToAll, mrNoToAll},
    {mbYesToAll, QMessageBox::YesToAll, mrYesToAll},
    {mbHelp, QMessageBox::Help, mrNone},
    {mbClose, QMessageBox::Close, mrClose},
};

// The four named kinds map to toolkit icons; the custom kind and any other value show no icon.
QMessageBox::Icon IconOfKind(int kind)
{
    switch (kind) {
    case mtWarning:
        return QMessageBox::Warning;
    case mtError:
        return QMessageBox::Critical;
    case mtInformation:
        return QMessageBox::Information;
    case mtConfirmation:
        return QMessageBox::Question;
    default:
        return QMessageBox::NoIcon;
    }
}

// The width a message box needs for its title in a window manager's bar.
int MessageBoxWidthForTitle(const QString& title, const QFont& font)
{
    // The bold face stands in for the bar's title font, so the measure errs wide rather than
    // narrow.
    QFont bold = font;
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // The bar's icon and its three buttons take about two lines' height each.
    return metrics.horizontalAdvance(title) + 8 * metrics.height();
}

// A message box wide enough for its title: the window manager draws the
// title in the bar beside the window's icon and buttons, commonly in a bold
// face of the desktop's font, and cuts it where the box is narrow.
class TTitledMessageBox final : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    bool event(QEvent* event) override
    {
        // The box sizes itself for its text and buttons when shown and at
        // every layout request; the title's width is added after each.
        const bool handled = QMessageBox::event(event);
        // Show covers the first sizing and LayoutRequest every later one; the width is fixed only
        // when the box is narrower than needed, so a box that is already wide enough keeps its own
        // width.
        if (event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest) {
            const int needed = MessageBoxWidthForTitle(windowTitle(), font());
            if (width() < needed)
                setFixedWidth(needed);
        }
        // The base class's answer is returned unchanged, so the widening never swallows an event.
        return handled;
    }
};
} // namespace

// Buttons are added in the table's order, whatever order the request's bits suggest; the returned
// map lets the caller turn the clicked button back into a result.
QMap<QAbstractButton*, int> SetUpMessageBox(QMessageBox& box, const TMessageDlgRequest& r)
{
    box.setIcon(IconOfKind(r.Kind));
    box.setWindowTitle(r.Title);
    box.setText(r.Text);
    // No system menu and no close box: the user answers with a button.
    box.setWindowFlags((box.windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                       ~(Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint));
    // The help context travels with the box as a dynamic property named HelpContext.
    box.setProperty("HelpContext", r.HelpContext);
    QMap<QAbstractButton*, int> results;
    for (const ButtonMap& m : buttonMap) {
        if (!(r.Buttons & m.bit))
            continue;
        QAbstractButton* b = nullptr;
        // The All bit has no standard toolkit button, so it gets a custom button with a translated
        // caption in the yes role.
        if (m.standard == QMessageBox::NoButton)
            b = box.addButton(QMessageBox::tr("All"), QMessageBox::YesRole);
        else
            b = box.addButton(m.standard);
        // A caption from the request replaces only the text; the button keeps its role and its
        // result.
        if (r.ButtonCaptions.contains(m.bit))
            b->setText(r.ButtonCaptions.value(m.bit));
        results.insert(b, m.result);
    }
    // A request without any known button bit still gets an OK button, so the box can be closed and
    // answers mrOk.
    if (results.isEmpty())
        results.insert(box.addButton(QMessageBox::Ok), mrOk);
    return results;
}

namespace {

class TWidgetDialogService final : public TDialogService
{
public:
    int MessageDlg(const TMessageDlgRequest& r) override
    {
        // Parented to the active window so the box is modal over it; with no active window it has
        // no parent.
        TTitledMessageBox box(QApplication::activeWindow());
        const QMap<QAbstractButton*, int> results = SetUpMessageBox(box, r);
        box.exec();
        // When no mapped button was clicked, the answer is mrCancel.
        return results.value(box.clickedButton(), mrCancel);
    }

    void ShowMessage(const QString& text) override
    {
        TTitledMessageBox box(QMessageBox::NoIcon, ProgramTitle(), text, QMessageBox::Ok,
                              QApplication::activeWindow());
        box.exec();
    }

    bool InputQuery(const QString& caption, const QString& prompt, QString& value) override
    {
        // Qt's dialog texts follow the current dialog language; the message boxes are shown
        // without this call.
        FollowDialogLanguage();
        bool ok = false;
        const QString v = QInputDialog::getText(QApplication::activeWindow(), caption, prompt,
                                                QLineEdit::Normal, value, &ok);
        // On cancel the caller's value is left as it was.
        if (ok)
            value = v;
        return ok;
    }

    QString AskOpenFileName(const QString& caption, const QString& dir, const QString& filter) override
    {
        FollowDialogLanguage();
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, dir, filter);
    }

    QStringList AskOpenFileNames(const QString& caption, const QString& dir, const QString& filter) override
    {
        FollowDialogLanguage();
        return QFileDialog::getOpenFileNames(QApplication::activeWindow(), caption, dir, filter);
    }

    QString AskSaveFileName(const QString& caption, const QString& dir, const QString& filter,
                            QString* selectedFilter) override
    {
        FollowDialogLanguage();
        // A dialog object is built instead of the static helper so that the overwrite option and
        // the default suffix can be set.
        QFileDialog dialog(QApplication::activeWindow(), caption, dir, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // While AppendFileName runs, DontConfirmOverwrite is on, so picking an existing file
        // raises no question.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !ConfirmsReplace());
        // selectedFilter is dereferenced directly because the base class always passes a non-null
        // pointer; an empty string keeps the dialog's first filter.
        if (!selectedFilter->isEmpty())
            dialog.selectNameFilter(*selectedFilter);
        // The dialog adds the extension itself, so that it asks before
        // replacing the file of the full name.
        auto follow = [&dialog](const QString& chosen) { dialog.setDefaultSuffix(FilterExtension(chosen)); };
        // Each change of filter resets the default suffix to that filter's extension; the direct
        // call covers the starting filter, for which no signal is emitted.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, follow);
        follow(dialog.selectedNameFilter());
        // A cancelled dialog returns an empty name and leaves *selectedFilter as passed.
        if (dialog.exec() != QDialog::Accepted)
            return {};
        *selectedFilter = dialog.selectedNameFilter();
        return dialog.selectedFiles().value(0);
    }

    QString AskExistingDirectory(const QString& caption, const QString& dir) override
    {
        FollowDialogLanguage();
        return QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption, dir);
    }
};

// Folders by kind of file (see FileDialogKind), or under FolderDialogKind for folder dialogs; the
// map lasts for the program's run and changes only through the functions of this file.
QMap<QString, QString> lastFolders;

QString TextTableLocaleName()
{
    return DialogLocaleNameOf(LanguageOffset);
}

// Called on each FollowDialogLanguage, so a change of language takes effect at the next dialog.
QString (*dialogLocaleName)() = TextTableLocaleName;

// The dialog's start: the folder last used for the kind, keeping a proposed
// file name; the caller's start when no such folder exists (any more).
QString StartIn(const QString& kind, const QString& dir, bool folderOnly)
{
    // Example: with "/data" remembered for the kind and dir "/old/log.txt" the start is
    // "/data/log.txt"; an empty or folder dir gives "/data"; a remembered folder that no longer
    // exists gives dir unchanged.
    const QString folder = lastFolders.value(kind);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return dir;
    if (folderOnly || dir.isEmpty() || QFileInfo(dir).isDir())
        return folder;
    return QDir(folder).filePath(QFileInfo(dir).fileName());
}

void RememberFolderOf(const QString& kind, const QString& file)
{
    // A cancelled dialog (empty name) leaves the remembered folder unchanged.
    if (!file.isEmpty())
        lastFolders.insert(kind, QFileInfo(file).absolutePath());
}

// The patterns of a filter list ("Text (*.txt *.TXT);;*.CSV").
QStringList FilterPatterns(const QString& filters)
{
    QStringList patterns;
    // Each ";;" part yields the words inside its last parenthesised group, or the whole part split
    // on blanks when it ends without one: "Text (*.txt *.TXT);;*.CSV" gives "*.txt", "*.TXT" and
    // "*.CSV".
    for (const QString& f : filters.split(QStringLiteral(";;"), Qt::SkipEmptyParts)) {
        QString list = f.trimmed();
        const qsizetype open = list.lastIndexOf(u'(');
        if (open >= 0 && list.endsWith(u')'))
            list = list.mid(open + 1, list.size() - open - 2);
        patterns += list.split(u' ', Qt::SkipEmptyParts);
    }
    return patterns;
}

// The extension of a "*.ext" pattern; empty for other patterns.
QString PatternExtension(const QString& pattern)
{
    if (!pattern.startsWith(QLatin1String("*.")))
        return {};
    const QString ext = pattern.mid(2);
    // Wildcards, brackets and a second dot give no extension, so "*.*", "*.t?t" and "*.tar.gz" all
    // yield an empty string.
    for (QChar c : ext)
        if (c == u'*' || c == u'?' || c == u'[' || c == u'.')
            return {};
    return ext;
}
} // namespace

QString DialogLocaleNameOf(int languageOffset)
{
    // Offsets without a case, 10000 among them, give English.
    switch (languageOffset) {
    case 0:
        return QStringLiteral("de");
    case 20000:
        return QStringLiteral("fr");
    case 30000:
        return QStringLiteral("es");
    case 40000:
        return QStringLiteral("zh_TW");
    case 50000:
        return QStringLiteral("zh_CN");
    default:
        return QStringLiteral("en");
    }
}

void SetDialogLanguage(QString (*localeName)())
{
    // A null function restores the default of following the text table's language offset.
    dialogLocaleName = localeName ? localeName : TextTableLocaleName;
}

void FollowDialogLanguage()
{
    // installed owns the translator loaded last; installedName starts as "en" because English
    // needs no translation, so a first call in English installs nothing.
    static QTranslator* installed = nullptr;
    static QString installedName = QStringLiteral("en");
    const QString name = dialogLocaleName();
    // An unchanged language returns at once, so repeated dialogs load the translation only once.
    if (name == installedName)
        return;
    // The old translator is removed from the application before it is deleted.
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    // The name is recorded even if loading fails, so a missing translation is not looked for again
    // until the language changes.
    installedName = name;
    // English is Qt's own; a language without Qt's translation on the machine stays English.
    auto* translator = new QTranslator();
    if (name != QLatin1String("en") &&
        translator->load(QStringLiteral("qtbase_") + name,
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator))
        installed = translator;
    else
        delete translator;
}

QString FilterExtension(const QString& filter)
{
    // The first pattern with a plain extension wins: "All (*.*);;Data (*.dat)" gives "dat".
    for (const QString& p : FilterPatterns(filter))
        if (const QString ext = PatternExtension(p); !ext.isEmpty())
            return ext;
    return {};
}

QString FileDialogKind(const QString& filter)
{
    // Extensions are upper-cased and kept once in order of first appearance, so "Text (*.txt
    // *.TXT)" gives "TXT" and "*.csv;;*.txt" gives "CSV_TXT".
    QStringList exts;
    for (const QString& p : FilterPatterns(filter))
        if (const QString ext = PatternExtension(p).toUpper(); !ext.isEmpty() && !exts.contains(ext))
            exts << ext;
    return exts.isEmpty() ? QStringLiteral("ALL") : exts.join(u'_');
}

QString WithFilterExtension(const QString& fileName, const QString& filter)
{
    const QString ext = FilterExtension(filter);
    // A name that already has an extension keeps it even when it differs from the filter's: with
    // "*.txt", "log.csv" stays, while "log" and "log." both become "log.txt".
    if (fileName.isEmpty() || ext.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    return fileName.endsWith(u'.') ? fileName + ext : fileName + u'.' + ext;
}

QMap<QString, QString> FileDialogFolders()
{
    return lastFolders;
}

void SetFileDialogFolders(const QMap<QString, QString>& folders)
{
    lastFolders = folders;
}

void ClearFileDialogFolders()
{
    lastFolders.clear();
}

QString TDialogService::OpenFileName(const QString& caption, const QString& dir, const QString& filter)
{
    const QString kind = FileDialogKind(filter);
    // The kind comes from the whole filter list, so dialogs with the same extensions share one
    // remembered folder.
    const QString chosen = AskOpenFileName(caption, StartIn(kind, dir, false), filter);
    RememberFolderOf(kind, chosen);
    return chosen;
}

QStringList TDialogService::OpenFileNames(const QString& caption, const QString& dir, const QString& filter)
{
    const QString kind = FileDialogKind(filter);
    const QStringList chosen = AskOpenFileNames(caption, StartIn(kind, dir, false), filter);
    // Only the first file's folder is remembered.
    if (!chosen.isEmpty())
        RememberFolderOf(kind, chosen.first());
    return chosen;
}

QString TDialogService::SaveFileName(const QString& caption, const QString& dir, const QString& filter,
                                     QString* selectedFilter)
{
    const QString kind = FileDialogKind(filter);
    // A local copy gives AskSaveFileName the non-null pointer it needs even when the caller passes
    // none.
    QString chosenFilter = selectedFilter ? *selectedFilter : QString();
    QString chosen = AskSaveFileName(caption, StartIn(kind, dir, false), filter, &chosenFilter);
    if (chosen.isEmpty())
        return chosen;
    // Load with the same filter lists only names with its extension.
    chosen = WithFilterExtension(chosen, chosenFilter.isEmpty() ? filter : chosenFilter);
    RememberFolderOf(kind, chosen);
    // The caller's filter is updated only after a confirmed name; a cancelled dialog leaves it as
    // passed.
    if (selectedFilter)
        *selectedFilter = chosenFilter;
    return chosen;
}

QString TDialogService::AppendFileName(const QString& caption, const QString& dir, const QString& filter)
{
    confirmsReplace_ = false;
    // The guard turns confirmation back on at every exit, an exception from the dialog included,
    // so later save dialogs confirm again.
    const auto restore = qScopeGuard([this] { confirmsReplace_ = true; });
    return SaveFileName(caption, dir, filter);
}

QString TDialogService::ExistingDirectory(const QString& caption, const QString& dir)
{
    // All folder dialogs share this one kind, which is apart from every file kind.
    const QString kind = QString::fromLatin1(FolderDialogKind);
    const QString chosen = AskExistingDirectory(caption, StartIn(kind, dir, true));
    if (!chosen.isEmpty())
        lastFolders.insert(kind, QDir(chosen).absolutePath());
    return chosen;
}

namespace {
TDialogService* replacement = nullptr;
} // namespace

TDialogService& DialogService()
{
    // The real service is created on first use and lives for the program's run; an installed
    // replacement takes precedence and is not owned here.
    static TWidgetDialogService real;
    return replacement ? *replacement : real;
}

TDialogService* SetDialogService(TDialogService* service)
{
    // The old replacement is returned so a test can put it back afterwards.
    TDialogService* previous = replacement;
    replacement = service;
    return previous;
}
