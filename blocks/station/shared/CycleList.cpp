/*
 * Binds the transmission pages' cycle lists and time pickers to fields of seconds. A stored value
 * the control cannot show survives showing and taking it back unless the user changes the control.
 * The lists rely on MarkShown and ChangedSinceShown for this, the pickers on a property holding
 * the shown value and the stored value.
 */
#include "blocks/station/shared/CycleList.h"

#include "common/ControlUtils.h"
#include "config/FuncFrame.h"

#include <QComboBox>
#include <QTimeEdit>
#include <algorithm>
#include <cmath>

namespace {

constexpr const char* ShownProperty = "shownStoredValue";

int32_t timeOfDay(const QTimeEdit* picker)
{
    return int32_t(std::lround(picker->time().msecsSinceStartOfDay() / 1000.0));
}

} // namespace

void SysKomFillCycleList(int32_t& field, QComboBox* list, int32_t def, int32_t upperLevel, TSysKomTable table)
{
    if (list->count() != int(table.size())) {
        list->clear();
        list->addItems(SysKomTableCaptions(table));
    }
    int32_t shown = field;
    list->setCurrentIndex(SysKomFillCycleIndex(shown, def, upperLevel, table));
    // A value none of the table's stays until the list is changed; a level
    // beyond its upper one is corrected at once (a rule between the fields).
    if (std::any_of(table.begin(), table.end(), [&](const auto& e) { return e.Value == field; }))
        field = shown;
    MarkShown({list});
}

void SysKomTakeTableValue(const QComboBox* list, TSysKomTable table, int32_t& field)
{
    if (!ChangedSinceShown(list))
        return;
    const int i = list->currentIndex();
    if (i >= 0 && size_t(i) < table.size())
        field = table[size_t(i)].Value;
}

QTimeEdit* MakeTimeOfDayPicker(QWidget* parent, const char* name, int x, int y)
{
    auto* t = MakeControl<QTimeEdit>(parent, name, x, y, 80, 22);
    t->setDisplayFormat("HH:mm:ss");
    return t;
}

void ShowTimeOfDay(QTimeEdit* picker, int32_t seconds)
{
    // Times of a day or more wrap: 90000 shows 01:00:00 and stores the pair {3600, 90000}, so
    // ShownTimeOfDay returns 90000 until the picker shows another time.
    picker->setTime(QTime(0, 0).addSecs(seconds % 86400));
    picker->setProperty(ShownProperty, QVariantList{timeOfDay(picker), seconds});
}

int32_t ShownTimeOfDay(const QTimeEdit* picker, int32_t keep)
{
    const int32_t shown = timeOfDay(picker);
    return picker->property(ShownProperty).toList() == QVariantList{shown, keep} ? keep : shown;
}
