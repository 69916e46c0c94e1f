#pragma once
// The voice announcer window: the announcements a logger with a voice
// modem speaks, their element sequences, the preview on the PC, the voice
// configuration files and the logger's voice image (operations 18 and 19).
#include "app/OnlineServices.h"
#include "operations/VoiceImage.h"
#include "platform/Vport.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <memory>

class QAction;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class TFrameVoiceCoded;
class TVoiceMediaPlayer;

class TVoiceAnnouncerWindow : public TFrmVoiceMain
{
    Q_OBJECT
public:
    explicit TVoiceAnnouncerWindow(QWidget* owner);
    ~TVoiceAnnouncerWindow() override;

    void SetStatusPanelText(int panel, const QByteArray& text) override;

    // ---- announcements and files ----
    void UpdateGUI();
    void ConfigChanged();
    void FillWaveList();
    void ClearAnnouncements();
    bool AllSequencesEmpty();
    QByteArray FindPromptByCode(const QByteArray& code) const;
    void StoreShownSequence();
    QString VoiceFamilyWord() const;
    void ListBoxAnsagenClick();
    void ButSeqenzenNewClick();
    void ButSeqenzenDeleteClick();
    // byUser: the menu item (default announcements) rather than the program (End only).
    void MnuVNeuClick(bool byUser);
    void MnuVLoadClick();
    void MnuVStoreClick(TVoiceVariant variant);
    void MnuVTextfileClick();
    void MnuVReadClick();
    void MnuVProgramClick(TVoiceVariant variant);
    void MnuVProgramFileClick();
    void MnuVEndClick();
    void ButVEndeClick();
    void ButWavPlayClick();
    void SetVoiceBusy();
    void SetVoiceIdle();
    QString WriteVoiceImage(TVoiceVariant variant);
    int ReadVoiceImage();
    QString ImagePath() const;

    // ---- sequence editing and preview ----
    void PopupMnuClick(int type);
    void ButSeqDeleteClick();
    // The prompt selected in the prompt list dropped on a row (-1: on no line).
    void ListBoxSeqDragDrop(int row);
    void ListBoxSeqDblClick();
    // play: the preview; else the ROC file of the shown sequence.
    void ButSeqPlayClick(bool play);
    void PlayPrompt(const QByteArray& name, bool play, QByteArray* roc);
    bool ConvertWavToRoc(const QString& source, const QString& destination);
    void ButPlayWAVFileClick();
    // Plays one WAV file on the PC; false after the message saying why it could not.
    bool PlayWavFile(const QString& file);
    void ButCnvWavRocClick();
    void ButRocToPhoneClick();
    void ButAlawToPhoneClick();
    void ToggleDebugGroup();

    // The announcements; ListBoxAnsagen shows their names row by row.
    TVoiceAnnouncements Announcements;
    QList<TVoiceElement> ShownElements() const;

    bool CfgChanged = false;
    bool ButEndeModeCancel = false;
    bool ButEscape = false;
    int OldListBoxAnsagenItemIndex = -1;
    QString VoicePath;
    QString MyPath, MyFileName, MyFile;
    QString LoadedFileName;
    QByteArray StandardAnnouncementName, AlarmAnnouncementName;
    int MyMaxVirtKl = 64;
    std::unique_ptr<Vport> VoicePort;
    std::unique_ptr<TVoiceMediaPlayer> MediaPlayer;
    QPointer<TFrameVoiceCoded> FrameVoiceCoded;

    QMenuBar* VoiceMenu = nullptr;
    QMenu* MnuVDatei = nullptr;
    QMenu* MnuVDevice = nullptr;
    QAction *MnuVNeu = nullptr, *MnuVLoad = nullptr, *MnuVStoreRockwell = nullptr, *MnuVStoreALAW = nullptr,
            *MnuVStoreMP3 = nullptr, *MnuVTextfile = nullptr, *MnuVEnd = nullptr;
    QAction *MnuVRead = nullptr, *MnuVProgramRockwell = nullptr, *MnuVProgramALAW = nullptr,
            *MnuVProgramMP3 = nullptr, *MnuVProgramFile = nullptr;
    QGroupBox *GrpBoxAnsagen = nullptr, *GrpBoxSeq = nullptr, *GrpBoxWaves = nullptr,
              *GrpBoxVoiceDebug = nullptr;
    QListWidget *ListBoxAnsagen = nullptr, *ListBoxSeq = nullptr, *ListBoxWaves = nullptr;
    QPushButton *ButSeqenzenNew = nullptr, *ButSeqenzenDelete = nullptr, *ButSeqInsert = nullptr,
                *ButSeqDelete = nullptr, *ButSeqPlay = nullptr, *ButCreateRoc = nullptr,
                *ButWavPlay = nullptr, *ButVEnde = nullptr;
    QPushButton *ButPlayWAVFile = nullptr, *ButCnvWavRoc = nullptr, *ButRocToPhone = nullptr,
                *ButAlawToPhone = nullptr;
    QLabel* LblFilename = nullptr;
    QMenu* PopupMenuVoice = nullptr;
    QLabel* StatusPanels[3] = {};

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void refreshIdle() const;
    bool askDropChanges();
    void addAnnouncement(int at, const QByteArray& name, const QList<TVoiceElement>& elements);
    void showSequenceCaption(const QByteArray& name);
    void setShownElements(const QList<TVoiceElement>& elements);
    void insertElement(int row, const TVoiceElement& element);
    bool runTransfer(int aktion);
    // A transfer that failed: its text, unless the port did not open or the
    // line was lost, which the link layer named already.
    void showTransferFailure(int textId);
    // Commits the shown sequence and writes the image; false after its message.
    bool writeWholeImage(TVoiceVariant variant);
    // The file the image is copied to, asked with the replace question; empty: none.
    QString askCopyTarget(TVoiceVariant variant);
    QString familyFilter() const;
    QString dialogTitle() const;
    QString proposedName(const QString& ext);
    bool closeAllowed();
    void editCoded(int row);
    void placeCodedEditor();
    QString showPortError();
    bool mediaPlayerTried_ = false;
    bool writeFileToPort(const QString& file, const QString& tooBig);
};
