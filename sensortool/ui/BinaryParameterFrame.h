#pragma once
// The binary parameter page of a sensor: the fields of one binary command in
// a grid with in-place editors, reading and writing the block from and to
// the sensor (by XMODEM or by chunked commands), and the block as a ".bca"
// or ".txt" file.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class TBinaryCommand;
class TBinaryField;
class TCommandGroup;
class TGlobalConnectionHandler;

class TBinaryParameterFrame : public QWidget
{
    Q_OBJECT
public:
    explicit TBinaryParameterFrame(QWidget* parent = nullptr);

    QFrame* MainPanel = nullptr;
    QTableWidget* BinaryStringGrid = nullptr;
    QComboBox* BinaryFieldComboBox = nullptr;
    QLineEdit* BinaryEdit = nullptr;
    QFrame* BottomPanel = nullptr;
    QPushButton* BinaryCalibrationExportToASCIIButton = nullptr;
    QPushButton* BinaryCalibrationExportButton = nullptr;
    QPushButton* BinaryCalibrationImportFromASCIIButton = nullptr;
    QPushButton* BinaryCalibrationImportButton = nullptr;
    QFrame* ProgressPanel = nullptr;
    QLabel* ProgressLabel = nullptr;
    QProgressBar* ProgressBar = nullptr;

    // The facade every exchange goes through; not owned.
    void SetConnection(TGlobalConnectionHandler* connection) { connection_ = connection; }

    QList<TCommandGroup*> BinaryCmdGroups; // kind-5 groups of the sensor; not owned
    TBinaryCommand* CurrentCommand() const { return current_; }
    QByteArray SensorAddress() const { return address_; }
    int SelectedColumn() const { return selectedColumn_; }
    int SelectedRow() const { return selectedRow_; }
    // The field of a "Setting" cell; nullptr for every other cell.
    TBinaryField* FieldOfCell(int row, int column) const;

    void ResetGrid();
    int AddBinaryCmdGroup(TCommandGroup* group);
    void ShowBinaryCommand(TBinaryCommand* command, const QByteArray& address);

    // The device page's binary command button with Get or Set checked.
    bool ReadFromSensor(TBinaryCommand* command, const QByteArray& address);
    void WriteToSensor(TBinaryCommand* command, const QByteArray& address);

    bool ReadBlock(QList<QByteArray>& chunks);
    bool ReadBlockByXModem(QList<QByteArray>& chunks);
    bool ReadBlockByCommands(QList<QByteArray>& chunks);
    bool SplitBlockIntoChunks(const QByteArray& blockText, QList<QByteArray>& chunks) const;
    void WriteBlockByCommands(const QList<QByteArray>& chunks);
    bool WriteBlockByXModem(const QByteArray& blockText);
    // The group of the binary command with this GETCOMMAND; the last one
    // when several have it.
    TCommandGroup* FindGroupByGetCommand(const QByteArray& getCommand,
                                         Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
    static bool HexToBytes(const QByteArray& text, QByteArray& bytes);
    static QByteArray BytesToHex(const QByteArray& bytes);
    // kind 0 range, 1 log text, 2 label text, 3 position, 4 log and label.
    void TransferProgress(quint8 kind, const QString& text, qint32 number, const QString& label);
    bool DecodeBlock(const QByteArray& blockText);
    QByteArray GetBlockHexText() const;
    bool setCRC();

    // Button and editor handlers.
    void BinaryCalibrationExportToASCIIButtonClick();
    void BinaryCalibrationExportButtonClick();
    void BinaryCalibrationImportFromASCIIButtonClick();
    void BinaryCalibrationImportButtonClick();
    void BinaryStringGridClick(int row, int column);
    void BinaryStringGridSelectCell(int row, int column);
    void BinaryEditExit();
    void BinaryEditKeyDown();
    void BinaryFieldComboBoxChange();
    void BinaryFieldComboBoxExit();
    void BinaryFieldComboBoxCloseUp();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FrameResize();
    void HideEditors();
    void ShowFieldRow(int row);
    // Puts a setting typed or picked in the row's cell into its field.
    void ApplySetting(int row, const QString& text);
    void ShowLabel(const QString& text);
    void ShowCurrentLabel();
    void LogAndLabel(int textId);
    void InstallProgress();
    void RemoveProgress();
    // Sends through the facade; false without one or without an answer.
    bool Send(const QByteArray& command, QByteArray& answer);
    int BaudRate() const;
    bool WriteTextFile(const QString& fileName, const QList<QByteArray>& lines);
    bool ReadTextLines(const QString& fileName, QList<QByteArray>& lines);

    TGlobalConnectionHandler* connection_ = nullptr;
    TBinaryCommand* current_ = nullptr;
    QByteArray address_;
    QList<TBinaryField*> rowFields_;
    int selectedColumn_ = 0;
    int selectedRow_ = 0;
    int editorRow_ = -1;
    bool applying_ = false;
    QString folder_;
};
