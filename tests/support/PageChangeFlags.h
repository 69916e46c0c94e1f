#pragma once
// The main window's change flags as a page sees them: a fill bracket
// restores what it saved, so showing a page is no edit.
#include "config/FuncFrame.h"

class ChangeFlags : public TPageHost
{
public:
    bool changed = false;
    bool saved = false;
    void AnyParameterChange(QObject*) override { changed = true; }
    void GrpBoxExit(QObject*) override {}
    void SaveParamsChanged() override { saved = changed; }
    void RestoreParamsChanged(bool) override { changed = saved; }
};
