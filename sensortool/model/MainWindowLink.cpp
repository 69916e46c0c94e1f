/*
 * Keeps the installed main window in a file-local pointer that every shortcut checks on each call,
 * so before installation or after installing nullptr, logging is dropped and MainLogFile returns
 * nullptr.
 */
#include "sensortool/model/MainWindowLink.h"

namespace {
TSensorMainWindow* mainWindow = nullptr;
}

TSensorMainWindow* SensorMainWindow()
{
    return mainWindow;
}

TSensorMainWindow* SetSensorMainWindow(TSensorMainWindow* window)
{
    // Returning the previous window lets a caller restore it later.
    TSensorMainWindow* previous = mainWindow;
    mainWindow = window;
    return previous;
}

void MainLogLine(const QString& text)
{
    if (mainWindow)
        mainWindow->LogLine(text);
}

void MainLogSent(const QString& text)
{
    if (mainWindow)
        mainWindow->LogSent(text);
}

void MainLogReceived(const QString& text)
{
    if (mainWindow)
        mainWindow->LogReceived(text);
}

TLogFile* MainLogFile()
{
    return mainWindow ? mainWindow->LogFile() : nullptr;
}
