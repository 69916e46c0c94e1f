/*
 * Builds and runs the dialog that asks the parameter values of one sub-command. InitQuery clears
 * earlier rows, then each AddParameter adds a 40-pixel row holding a check box, an editable combo
 * box or a line edit, and grows the dialog. Line edits start with their default value, whose DATE:
 * and TIME: pieces are filled in from the clock and the system time separator. On OK each line
 * edit and combo box adds its text or table value to ParameterString, with FLOAT entries parsed
 * and range-checked first, and values are stored when the parameter has a write slot. Enter
 * anywhere means OK, Escape is ignored, and every rejection leaves ParameterString as ERROR.
 */
#include "sensortool/ui/ParameterQueryForm.h"

#include "common/DialogService.h"
#include "common/NumUtils.h"
#include "common/Win1252.h"
#include "sensortool/model/CommandGroup.h"
#include "sensortool/model/SdiGlobal.h"
#include "sensortool/model/WideLanguageHandler.h"
#include "sensortool/ui/SmallForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <charconv>
#include <cmath>

namespace {
// Fixed layout in pixels: the height of the title strip, and the column, width and height of every
// input control within its row.
constexpr int TitleHeight = 57;
constexpr int ControlLeft = 250;
constexpr int ControlWidth = 180;
constexpr int ControlHeight = 20;

// Gives the widget an opaque white background by having Qt fill its Window role.
void MakeWhite(QWidget* w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Qt::white);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// The separator between hours and minutes in the user's time format.
QChar SystemTimeSeparator()
{
    // Scans the short time format for the first run of hour letters and returns the character
    // right after it: "HH.mm" gives '.', while a letter or digit there, or no hour letter at all,
    // gives ':'.
    const QString format = QLocale::system().timeFormat(QLocale::ShortFormat);
    const qsizetype hour = format.indexOf(QRegularExpression(QStringLiteral("[hH]")));
    for (qsizetype i = hour + 1; hour >= 0 && i < format.size(); ++i) {
        if (format[i] != u'h' && format[i] != u'H')
            return format[i].isLetterOrNumber() ? QChar(u':') : format[i];
    }
    return u':';
}

QString TwoDigits(int value)
{
    return QString::number(value).rightJustified(2, u'0');
}

// The date-time pattern letters of the command definitions (case ignored):
// Y year, M month (minute right after an hour), D day, H hour, N minute,
// S second, Z millisecond; ':' the time separator, quoted text literal,
// every other character (such as '-' and 'T') as it stands.
QString FormatDateTimePattern(const QString& pattern, const QDateTime& dt, QChar timeSeparator)
{
    const QDate date = dt.date();
    const QTime time = dt.time();
    const QLocale locale = QLocale::system();
    QString out;
    bool afterHour = false;
    // Walks the pattern token by token; a letter token takes its whole run of that letter, so the
    // run length picks the form: one letter unpadded, two padded to two digits, three or four (M,
    // D) short or long names.
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i].toUpper();
        if (c == u'"' || c == u'\'') {
            // A quote starts literal text up to the same quote character; an unclosed quote takes
            // the rest of the pattern, and i then lands past the end, ending the loop.
            const qsizetype end = pattern.indexOf(pattern[i], i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end;
            out += pattern.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        // The colon and other literal characters leave afterHour as it is, so in "HH:MM" the MM
        // still follows the hour and prints minutes: 9:05 gives "09", the separator, then "05".
        if (c == u':') {
            out += timeSeparator;
            ++i;
            continue;
        }
        if (!QStringLiteral("YMDHNSZ").contains(c)) {
            out += pattern[i];
            ++i;
            continue;
        }
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run].toUpper() == c)
            ++run;
        i += run;
        const bool wide = run >= 2;
        switch (c.unicode()) {
        case u'Y':
            // Up to two Y's give the last two year digits; three or more give the full year padded
            // to four.
            out += run <= 2 ? TwoDigits(date.year() % 100)
                            : QString::number(date.year()).rightJustified(4, u'0');
            break;
        case u'M':
            if (afterHour)
                out += wide ? TwoDigits(time.minute()) : QString::number(time.minute());
            else if (run >= 4)
                out += locale.monthName(date.month(), QLocale::LongFormat);
            else if (run == 3)
                out += locale.monthName(date.month(), QLocale::ShortFormat);
            else
                out += wide ? TwoDigits(date.month()) : QString::number(date.month());
            break;
        case u'D':
            if (run >= 4)
                out += locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
            else if (run == 3)
                out += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else
                out += wide ? TwoDigits(date.day()) : QString::number(date.day());
            break;
        case u'H':
            out += wide ? TwoDigits(time.hour()) : QString::number(time.hour());
            break;
        case u'N':
            out += wide ? TwoDigits(time.minute()) : QString::number(time.minute());
            break;
        case u'S':
            out += wide ? TwoDigits(time.second()) : QString::number(time.second());
            break;
        case u'Z':
            // Three or more Z's pad the milliseconds to three digits (7 gives "007"); fewer print
            // them unpadded.
            out += run >= 3 ? QString::number(time.msec()).rightJustified(3, u'0')
                            : QString::number(time.msec());
            break;
        }
        // Only a letter token reaches this line, so an M right after an H token, with any
        // separators between, reads as minutes.
        afterHour = c == u'H';
    }
    return out;
}

// Blanks and control characters off both ends.
QString TrimControls(const QString& text)
{
    qsizetype first = 0, last = text.size();
    // Every code unit at or below 32, the space and the control characters, counts as blank.
    while (first < last && text[first].unicode() <= 32)
        ++first;
    while (last > first && text[last - 1].unicode() <= 32)
        --last;
    return text.mid(first, last - first);
}

// A decimal number in the user's notation (either separator, an exponent
// allowed); false for anything else.
bool UserTextToDouble(const QString& text, double& value)
{
    // Trimmed, its decimal separator normalized, converted to the single-byte code page, then the
    // user's separator becomes '.' so that from_chars can read it.
    QByteArray t = ToAnsi(NormalizeDecimalSeparator(TrimControls(text)));
    t.replace(DecimalSeparator, '.');
    if (t.startsWith('+'))
        t.remove(0, 1);
    // from_chars takes no leading '+', so one is dropped first; a first character other than a
    // digit, '-' or '.' is refused, which also keeps out words such as inf.
    if (t.isEmpty() || !(QChar::fromLatin1(t.at(0)).isDigit() || t.at(0) == '-' || t.at(0) == '.'))
        return false;
    // Accepted only when the whole text was consumed and the result is finite: "12.5x" fails on
    // the stray character, an overflowing exponent on the error code or as infinity.
    const auto res = std::from_chars(t.constData(), t.constData() + t.size(), value);
    return res.ec == std::errc() && res.ptr == t.constData() + t.size() && std::isfinite(value);
}

// Rounded to the parameter's precision, half to even. Without a PRECISION
// the value is taken as entered.
double RoundToPrecision(double value, const TParameter& parameter)
{
    if (parameter.RoundingPosition == 1)
        return value;
    // The position is a power of ten: -2 gives factor 0.01, so 3.14159 becomes nearbyint(314.159)
    // = 314, then 3.14; at position 0 a tie such as 2.5 goes to the even 2.
    const double factor = std::pow(10.0, parameter.RoundingPosition);
    return std::nearbyint(value / factor) * factor;
}

// General format, up to 15 significant digits, in the user's notation;
// a limit taken as entered shows its shortest single-precision form.
QString FormatNumber(double value, bool asSingle)
{
    QString s;
    if (asSingle) {
        char buffer[32];
        // The float's shortest round-trip form, so a value that came from 0.1f prints "0.1" rather
        // than the 15-digit 0.100000001490116 of its double widening.
        const auto res = std::to_chars(buffer, buffer + sizeof buffer, float(value));
        s = QString::fromLatin1(buffer, res.ptr - buffer);
    } else {
        s = QString::number(value, 'g', 15);
    }
    // Only '.' is swapped for the user's separator; an exponent such as e-05 stays as it is.
    return s.replace(u'.', QChar::fromLatin1(DecimalSeparator));
}

void ShowPlainMessage(const QString& text)
{
    // A message box with only the text; every complaint of the range check goes through it.
    DialogService().ShowMessage(text);
}
} // namespace

TParameterQueryForm::TParameterQueryForm(QWidget* owner) : QDialog(owner)
{
    setObjectName("ParameterQueryForm");
    // Single border, no close box: OK and Cancel are the only ways out.
    RemoveSystemButtons(this);
    MakeWhite(this);
    // Starts at the minimum size; AddParameter grows the height per row, within these limits.
    resize(484, 266);
    setMinimumSize(484, 266);
    setMaximumSize(1016, 737);

    TitlePanel = new QLabel(this);
    TitlePanel->setObjectName("TitlePanel");
    TitlePanel->setAlignment(Qt::AlignCenter);
    TitlePanel->setFrameStyle(QFrame::Box | QFrame::Plain);
    MakeWhite(TitlePanel);
    QFont f = TitlePanel->font();
    f.setBold(true);
    TitlePanel->setFont(f);

    MainPanel = new QFrame(this);
    MainPanel->setObjectName("MainPanel");
    MakeWhite(MainPanel);

    OKButton = new QPushButton(MainPanel);
    OKButton->setObjectName("OKButton");
    CancelButton = new QPushButton(MainPanel);
    CancelButton->setObjectName("CancelButton");
    // Both buttons get the form's event filter, so Enter on a focused Cancel button also runs OK.
    for (QPushButton* b : {OKButton, CancelButton}) {
        // Enter belongs to the dialog, not to the focused button.
        b->setAutoDefault(false);
        b->resize(75, 25);
        b->installEventFilter(this);
    }
    OKButton->setProperty("Tag", 7);
    CancelButton->setProperty("Tag", 8);
    connect(OKButton, &QPushButton::clicked, this, &TParameterQueryForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TParameterQueryForm::CancelButtonClick);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    // One delayed tick per show: Timer1Timer stops the timer and then sets tab order and focus,
    // once the rows exist.
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &TParameterQueryForm::Timer1Timer);

    // Default clock; SetClock replaces it so the date and time defaults can be fixed.
    clock_ = [] { return QDateTime::currentDateTime(); };
}

void TParameterQueryForm::InitQuery(const QString& title, TSubCommand* subCommand)
{
    setWindowTitle(title);
    TitlePanel->setText(title);
    OKButton->setText(GetLanguageText(7));
    CancelButton->setText(GetLanguageText(8));
    SubCommand = subCommand;
    // Deleting the rows also deletes their labels and controls, which are the rows' children, so
    // InputControls only needs clearing.
    qDeleteAll(ParameterPanels);
    ParameterPanels.clear();
    InputControls.clear();
    NextPanelTop = 0;
}

QFrame* TParameterQueryForm::CreateParameterPanel()
{
    auto* panel = new QFrame(MainPanel);
    // Rows are named by their count so far and stacked downwards in MainPanel, each RowHeight (40)
    // pixels below the previous one.
    panel->setObjectName(QStringLiteral("ParameterPanel%1").arg(ParameterPanels.size()));
    panel->setFrameStyle(QFrame::NoFrame);
    MakeWhite(panel);
    panel->setGeometry(0, NextPanelTop, MainPanel->width(), RowHeight);
    NextPanelTop += RowHeight;
    return panel;
}

void TParameterQueryForm::AddParameter(TParameter* parameter)
{
    QFrame* panel = CreateParameterPanel();
    auto* label = new QLabel(parameter->DisplayName(), panel);
    label->move(8, 10);
    label->adjustSize();

    QWidget* control = nullptr;
    switch (parameter->InputControl) {
    case icCheckBox: {
        auto* box = new QCheckBox(panel);
        // Starts unchecked; OKButtonClick takes nothing from a check box.
        box->setChecked(false);
        control = box;
        break;
    }
    case icComboBox: {
        auto* box = new QComboBox(panel);
        box->setEditable(true);
        // A typed text stays the user's own value, never a new item.
        box->setInsertPolicy(QComboBox::NoInsert);
        // Items follow ValueTable order, so an item's index later picks its Value back out of the
        // table.
        for (const TValue& item : parameter->ValueTable)
            box->addItem(item.DisplayText());
        box->setCurrentIndex(box->count() > 0 ? 0 : -1);
        // The edit inside the combo box receives the keys, so it needs its own filter for Enter to
        // reach OK.
        box->lineEdit()->installEventFilter(this);
        control = box;
        break;
    }
    default: {
        auto* edit = new QLineEdit(panel);
        // A Length of zero or less leaves Qt's default maximum length.
        if (parameter->Length > 0)
            edit->setMaxLength(parameter->Length);
        edit->setText(ExpandDefaultValue(parameter->DefaultValue));
        control = edit;
        break;
    }
    }
    control->setObjectName(QStringLiteral("InputControl%1").arg(InputControls.size()));
    // The control sits at x 250 in a 40-pixel row; CenterPanelControls then moves it to y 10, as
    // (40 - 20) / 2.
    control->setGeometry(ControlLeft, 0, ControlWidth, ControlHeight);
    control->installEventFilter(this);
    CenterPanelControls(panel);

    InputControls.append(control);
    ParameterPanels.append(panel);
    // Title, rows, button and 50 pixels of margin, clamped by the size limits: five rows and a
    // 25-pixel button give 57 + 200 + 25 + 50 = 332, while one row gives 172 and stays at the 266
    // minimum.
    resize(width(), TitleHeight + int(ParameterPanels.size()) * RowHeight + OKButton->height() + 50);
    FormResize();
}

QString TParameterQueryForm::ExpandDefaultValue(const QByteArray& defaultValue) const
{
    // Uses the form's clock and the user's time separator; the static overload takes both as
    // arguments.
    return ExpandDefaultValue(defaultValue, clock_(), SystemTimeSeparator());
}

QString TParameterQueryForm::ExpandDefaultValue(const QByteArray& defaultValue, const QDateTime& now,
                                                QChar timeSeparator)
{
    if (defaultValue.isEmpty())
        return {};
    QString result;
    // Pieces are separated by '&'. A piece holding DATE:, or else TIME:, is replaced by the
    // pattern after the marker, dropping any text before it; other pieces stay literal.
    // "TIME:HH:NN" at 14:07 gives "14", the separator, "07".
    for (const QByteArray& piece : defaultValue.split('&')) {
        qsizetype marker = piece.indexOf("DATE:");
        if (marker < 0)
            marker = piece.indexOf("TIME:");
        if (marker >= 0)
            result += FormatDateTimePattern(FromAnsi(piece.mid(marker + 5)), now, timeSeparator);
        else
            result += FromAnsi(piece);
    }
    return result;
}

void TParameterQueryForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TParameterQueryForm::FormShow()
{
    // The strip shows the window title again, so a title set after InitQuery also appears.
    TitlePanel->setText(windowTitle());
    FormResize();
    // Restarted on each show, so tab order and focus are set again every time the dialog opens.
    Timer1->start();
}

void TParameterQueryForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void TParameterQueryForm::FormResize()
{
    const int w = width();
    TitlePanel->setGeometry(0, 0, w, TitleHeight);
    MainPanel->setGeometry(0, TitleHeight, w, height() - TitleHeight);
    const int buttonWidth = OKButton->width();
    // Buttons sit 10 pixels above MainPanel's bottom, centred on the quarter and three-quarter
    // marks: at width 484 with 75-pixel buttons, OK goes to lround(121 - 37.5) = 84 and Cancel to
    // lround(363 - 37.5) = 326.
    const int top = MainPanel->height() - OKButton->height() - 10;
    OKButton->move(int(std::lround(w / 4.0 - buttonWidth / 2.0)), top);
    CancelButton->move(int(std::lround(w * 3 / 4.0 - CancelButton->width() / 2.0)), top);
    // Rows take the new width; their controls keep their x and are centred vertically again.
    for (QFrame* panel : std::as_const(ParameterPanels)) {
        panel->resize(MainPanel->width(), panel->height());
        CenterPanelControls(panel);
    }
}

void TParameterQueryForm::CenterPanelControls(QFrame* panel)
{
    for (QWidget* child : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->move(child->x(), int(std::lround(panel->height() / 2.0 - child->height() / 2.0)));
}

void TParameterQueryForm::Timer1Timer()
{
    // Stopped first so the 100 ms timer acts only once per show.
    Timer1->stop();
    SetTabOrders();
}

void TParameterQueryForm::SetTabOrders()
{
    QWidget* previous = nullptr;
    for (QWidget* control : std::as_const(InputControls)) {
        // Chains the controls in parameter order, then OK, then Cancel, and focuses the first
        // control when there is one.
        if (previous)
            setTabOrder(previous, control);
        previous = control;
    }
    if (previous)
        setTabOrder(previous, OKButton);
    setTabOrder(OKButton, CancelButton);
    if (!InputControls.isEmpty())
        InputControls.first()->setFocus();
}

void TParameterQueryForm::keyPressEvent(QKeyEvent* event)
{
    // Enter or Return acts as OK even when no button has focus, since neither button is an
    // auto-default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OKButtonClick();
        return;
    }
    // Escape does not close the dialog; Cancel does.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

bool TParameterQueryForm::eventFilter(QObject* watched, QEvent* event)
{
    // Enter on any watched widget (the buttons, every input control, a combo box's edit) is
    // consumed and runs OK, so the widget itself never handles it.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OKButtonClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TParameterQueryForm::reject()
{
    // Cancel, and any other rejection, leaves this marker instead of a parameter string.
    ParameterString = "ERROR";
    QDialog::reject();
}

bool TParameterQueryForm::CheckFloatRange(TParameter& parameter, const QString& text)
{
    // Without precision the error message shows the limits in their shortest single-precision
    // form; with precision it shows them rounded, up to 15 digits.
    const bool precise = parameter.RoundingPosition != 1;
    // Equal limits mean no range check, so any text passes, even one that is no number.
    bool checked = parameter.RangeMin != parameter.RangeMax;
    if (parameter.ReadVirtual != -1) {
        // Limits relative to the value another command left in the slot only
        // decide whether the check runs; the comparison keeps the plain limits.
        double slotValue = 0;
        if (UserTextToDouble(FromAnsi(parameter.GetVirtualValue()), slotValue)) {
            const double read = RoundToPrecision(slotValue, parameter);
            ShowPlainMessage(QStringLiteral("Read Value ist ") + FormatNumber(read, false));
            const float held = float(read);
            checked = held - parameter.RangeMin != held - parameter.RangeMax;
        }
    }
    if (!checked)
        return true;
    double entered = 0;
    // Parse failure and range failure each show their own message and return false, which keeps
    // the dialog open.
    if (!UserTextToDouble(text, entered)) {
        ShowPlainMessage(QStringLiteral("Invalid data entered! Value XX.YYY!"));
        return false;
    }
    // Rounded to the parameter's precision and held as float before the inclusive comparison: with
    // position -1 and maximum 10, 10.04 becomes 10.0 and passes, while 10.06 becomes 10.1 and
    // fails.
    const float value = float(RoundToPrecision(entered, parameter));
    if (value >= parameter.RangeMin && value <= parameter.RangeMax)
        return true;
    ShowPlainMessage(QStringLiteral("Invalid data entered!\r\nValue out of Range: Min: ") +
                     FormatNumber(RoundToPrecision(parameter.RangeMin, parameter), !precise) +
                     QStringLiteral("\r\nValue out of Range: Max: ") +
                     FormatNumber(RoundToPrecision(parameter.RangeMax, parameter), !precise));
    return false;
}

void TParameterQueryForm::OKButtonClick()
{
    ParameterString.clear();
    bool close = true;
    // Controls and parameters are paired by position up to the shorter list; without a sub-command
    // nothing is collected and the dialog closes with an empty string.
    const qsizetype count =
        SubCommand ? qMin<qsizetype>(InputControls.size(), SubCommand->Parameters.size()) : 0;
    for (qsizetype i = 0; i < count; ++i) {
        TParameter& parameter = *SubCommand->Parameters[size_t(i)];
        QWidget* control = InputControls[i];
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            // An empty edit keeps the dialog open, but the remaining parameters are still checked
            // and appended.
            if (edit->text().isEmpty()) {
                close = false;
                continue;
            }
            // A refused entry must not reach the shared slot another command reads.
            if (parameter.ValueType == vtFloat && !CheckFloatRange(parameter, edit->text())) {
                close = false;
                continue;
            }
            const QByteArray trimmed = ToAnsi(TrimControls(edit->text()));
            if (parameter.WriteVirtual != -1)
                parameter.SetValue(trimmed);
            // Numbers go out with an explicit sign: "12.5" becomes "+12.5" and "-3" stays; string
            // values, and any text already holding a sign, are appended unchanged.
            if (parameter.ValueType == vtString || trimmed.contains('-') || trimmed.contains('+'))
                ParameterString += trimmed;
            else
                ParameterString += '+' + trimmed;
        } else if (auto* box = qobject_cast<QComboBox*>(control)) {
            // The item the text names; the user's own text when it names none.
            int index = box->currentIndex();
            // A typed text that differs from the current item is looked up exactly and
            // case-sensitively; when found, that item's table value is used, otherwise the text
            // itself.
            if (index < 0 || box->itemText(index) != box->currentText())
                index = box->findText(box->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
            const QByteArray value = index >= 0 && size_t(index) < parameter.ValueTable.size()
                                         ? parameter.ValueTable[size_t(index)].Value
                                         : ToAnsi(box->currentText());
            if (parameter.WriteVirtual != -1)
                parameter.SetValue(value);
            ParameterString += value;
        }
        // A check box adds nothing and stores nothing.
    }
    // Commas become points over the whole string, string values included, so "+1,5" goes out as
    // "+1.5".
    ParameterString.replace(',', '.');
    // Accepted only when every line edit was filled and every FLOAT entry passed; otherwise the
    // dialog stays open for correction.
    if (close)
        accept();
}

void TParameterQueryForm::CancelButtonClick()
{
    // Takes the same path as any other way out, so ParameterString becomes ERROR.
    reject();
}
