#pragma once
// What a user reads in a window or page, for the language and cut-caption
// walks: the window title, menu titles and items, tab texts, group-box
// titles, labels, check boxes, radio buttons and buttons. A caption is
// "from the text table" when its words are a run of texts of the table in
// the language shown (whole texts, several joined by blanks, digits or
// punctuation) and of names that stay as they are.
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class TLangTable;

struct TShownCaption
{
    QString where; // object names from the window down
    QString text;  // as shown, without the mnemonic "&"
};

// The captions below root a user can see (controls visible to root), every
// item of root's menu bar and its menus, and root's title when it is a window.
// Controls named in skip (labels that show values, not captions) are left out.
QList<TShownCaption> ShownCaptions(QWidget* root, const QSet<QString>& skip = {});

// Product names, units and protocol names that no language translates.
QStringList KeptCaptionNames();

class TCaptionLexicon
{
public:
    // The texts of the table in the language of languageOffset (German where
    // the language has none, as the programs look them up).
    TCaptionLexicon(const TLangTable& table, int languageOffset, const QStringList& keptNames);

    // True when every word of caption lies in a run of table texts and kept names.
    bool Explains(const QString& caption) const;
    // The captions of root it does not explain, as "where: text".
    QStringList Unexplained(QWidget* root, const QSet<QString>& skip = {}) const;
    QStringList UnexplainedOnEveryTab(QWidget* root, const QSet<QString>& skip = {}) const;

private:
    void add(const QString& text);
    QHash<QString, QList<QStringList>> byFirstWord_;
};

// Labels, check boxes and radio buttons visible below root whose text needs
// more room than the control has, or than its parents up to the window leave
// it (a scroll area's content is not cut by the area; a wrapped label needs
// its longest word on one line); each as "where: text (needs w x h, has w x
// h)". Drop-down lists whose shown choice does not fit their field, and the
// captions CoveredCaptions finds.
QStringList CutCaptions(QWidget* root, const QSet<QString>& skip = {});

// Tabs of a visible tab bar that do not show whole (their text elided, or
// the bar scrolling behind its arrows), and push buttons narrower than
// their text needs.
QStringList CutTabsAndButtons(QWidget* root, const QSet<QString>& skip = {});

// Runs visit with root as it is, then once with each page of each tab
// widget below root brought to the front (the tab widgets holding it
// showing it too), and puts the pages back. Switching pages emits no
// currentChanged, so no window starts work of its own on the way.
void OnEveryTab(QWidget* root, const std::function<void()>& visit);

// Captions below root (labels, check boxes, radio buttons, buttons, group
// box titles) whose text a visible sibling covers: a control stacked above
// it, or a control showing content of its own beneath it. A plain container
// above counts by the controls it holds. Controls named in skip show values:
// their own text is not checked, but they still cover a neighbour's.
QStringList CoveredCaptions(QWidget* root, const QSet<QString>& skip = {});

// Standard buttons of the button boxes below root (and of root itself, a
// message box) that keep the toolkit's English caption while the language
// of languageOffset is another one (the program's own dialog word of that
// language, as Spanish "No", is no leftover).
QStringList EnglishStandardButtons(QWidget* root, int languageOffset);

// CutCaptions with CutTabsAndButtons and the standard buttons left in English (in the language of
// LanguageOffset) over every tab page, each finding once; a window is walked at its opening and its least
// size.
QStringList CutCaptionsOnEveryTab(QWidget* root, const QSet<QString>& skip = {});
