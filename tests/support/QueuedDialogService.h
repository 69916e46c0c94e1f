#pragma once
// Stands in for the user at every message, input and file dialog: records
// what was asked and answers from queues. An unexpected dialog fails the
// test and is answered with Cancel.
#include "common/DialogService.h"
#include "common/MessageDlg.h"

#include <QQueue>
#include <QStringList>
#include <gtest/gtest.h>

class TQueuedDialogService final : public TDialogService
{
public:
    TQueuedDialogService() { previous_ = SetDialogService(this); }
    ~TQueuedDialogService() override { SetDialogService(previous_); }
    TQueuedDialogService(const TQueuedDialogService&) = delete;
    TQueuedDialogService& operator=(const TQueuedDialogService&) = delete;

    // Answers, used in order.
    QQueue<int> MessageAnswers;
    QQueue<QString> InputAnswers;     // a null QString means Cancel
    QQueue<QString> FileAnswers;      // empty means Cancel
    QQueue<QStringList> FilesAnswers; // several-file dialogs; empty means Cancel
    // The filter a save dialog reports as chosen; without one, the first of its filters.
    QQueue<QString> FilterAnswers;
    // Open-file dialogs are the program's own, for a test that acts on them.
    bool RealOpenFileDialogs = false;

    // What was shown.
    QList<TMessageDlgRequest> Messages;
    QStringList PlainMessages;
    QStringList InputPrompts;
    QStringList FileCaptions;
    QStringList FileStarts;  // start folder or proposed path of each file dialog
    QStringList FileFilters; // the filters each save dialog offered

    int MessageDlg(const TMessageDlgRequest& request) override
    {
        Messages.append(request);
        if (MessageAnswers.isEmpty()) {
            ADD_FAILURE() << "unexpected message dialog: " << request.Text.toStdString();
            return mrCancel;
        }
        return MessageAnswers.dequeue();
    }
    void ShowMessage(const QString& text) override { PlainMessages.append(text); }
    bool InputQuery(const QString&, const QString& prompt, QString& value) override
    {
        InputPrompts.append(prompt);
        if (InputAnswers.isEmpty()) {
            ADD_FAILURE() << "unexpected input dialog: " << prompt.toStdString();
            return false;
        }
        const QString answer = InputAnswers.dequeue();
        if (answer.isNull())
            return false;
        value = answer;
        return true;
    }
    QString AskOpenFileName(const QString& caption, const QString& dir, const QString& filter) override
    {
        if (RealOpenFileDialogs) {
            FileCaptions.append(caption);
            FileStarts.append(dir);
            SetDialogService(nullptr);
            const QString chosen = DialogService().OpenFileName(caption, dir, filter);
            SetDialogService(this);
            return chosen;
        }
        return File(caption, dir);
    }
    QString AskSaveFileName(const QString& caption, const QString& dir, const QString& filter,
                            QString* selectedFilter) override
    {
        FileFilters.append(filter);
        if (selectedFilter)
            *selectedFilter = FilterAnswers.isEmpty() ? filter.section(QStringLiteral(";;"), 0, 0)
                                                      : FilterAnswers.dequeue();
        return File(caption, dir);
    }
    QString AskExistingDirectory(const QString& caption, const QString& dir) override
    {
        return File(caption, dir);
    }
    QStringList AskOpenFileNames(const QString& caption, const QString& dir, const QString&) override
    {
        FileCaptions.append(caption);
        FileStarts.append(dir);
        if (FilesAnswers.isEmpty()) {
            ADD_FAILURE() << "unexpected file dialog: " << caption.toStdString();
            return {};
        }
        return FilesAnswers.dequeue();
    }

private:
    QString File(const QString& caption, const QString& start)
    {
        FileCaptions.append(caption);
        FileStarts.append(start);
        if (FileAnswers.isEmpty()) {
            ADD_FAILURE() << "unexpected file dialog: " << caption.toStdString();
            return {};
        }
        return FileAnswers.dequeue();
    }

    TDialogService* previous_ = nullptr;
};
