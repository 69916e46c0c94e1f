#pragma once
// Writing BRIXCNF.BIN from the configuration tree: the up-to-date test, the
// plausibility check with the user's decisions, instance numbering, the walk
// over the tree with the serial-port sub-functions, X.31 numbers and alarm
// records, and the file written through a temporary file.
//
// The writer needs no window: what it asks of the main window (selection,
// show-only mode, cursor, the check and its marks) goes through
// TConfigWriterHost, and its questions through MessageDlgLang.
#include "config/Configuration.h"
#include "config/FuncTree.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

class TConfigWriterHost
{
public:
    virtual ~TConfigWriterHost() = default;

    virtual TTreeNodes& ConfigTree() = 0;
    // Change state of the main window.
    virtual bool ConfigChanged() const = 0; // BrixConfigChanged
    virtual bool ParamsChanged() const = 0; // BrixParamsChanged
    virtual bool& CnfBinFileIsOK() = 0;     // BrixCnfBinFileIsOK

    virtual void SetBusyCursor(bool on) = 0; // hourglass on, or restored
    virtual void SetTreeOnlyShow(bool on) = 0;
    // Selects a node through the tree's page protocol (commits the page left).
    virtual void SelectNode(TTreeNode* node) = 0;
    // Expands the whole tree and scrolls the selected node into view.
    virtual void ShowSelectedNodeExpanded() = 0;
    virtual void Beep() = 0;
    virtual void ProcessMessages() = 0;

    // The plausibility check: fills PCheckErrorLst, returns the stopping messages.
    virtual void CheckConfiguration(QByteArray& ResultText) = 0;
    // True: the tree shows the blocks' check marks; false: marks off, list cleared.
    virtual void ShowCheckErrorMarks(bool on) = 0;
    virtual void CheckErrorLst_Add(int pctTyp, const QByteArray& CompName, const QByteArray& ErrText,
                                   TTreeNode* ErrNode) = 0;
    // The errors stop the write: names the first of them (line `line` of
    // PCheckErrorLst) where the window shows no error of its own.
    virtual void ShowBlockingFinding(int line) { (void)line; }
};

// "Station level" of the writer: blocks written with parameter 1 = 1 and
// without a link to the next block.
bool ConfigWriterStationLevel(int32_t typNr, bool deviceType28);

class TConfigWriter
{
public:
    TConfigWriter(TConfiguration& config, TConfigWriterHost& host);

    // Where the file goes (data folder + ConfigBinFileName()).
    QString FilePath;
    QByteArray ProgVersion;
    // The header times: the main window's before, this write's after.
    TConfigBinTimes Times;
    // Current UTC time in milliseconds since the epoch (replaceable for tests).
    std::function<qint64()> NowUtcMSecs;
    // Bit set of the Korvo options the tree last encoded uses (2: PLC transmission).
    int32_t KX1kOptionsUsed = 0;

    // True when the file was written or already up to date and the satellite
    // check, when it ran, agreed.
    bool WriteConfigBin(bool SkipWarningQuestion);
    // The file's bytes from the tree as it stands (instance numbers, the
    // encoding of every block, the assembly with renewed times), without the
    // checks and without writing; empty on failure. numbered is false when
    // the instance numbers ran out (the user has been told).
    QByteArray EncodeConfigBin(bool& satellite, bool& numbered);

private:
    bool decideOnFindings(bool SkipWarningQuestion, const QByteArray& checkText);
    bool numberInstances();
    void encodeTree(bool& satellite);
    void writeFunctionHead(int funcNr, int instNr, const TADDRI& self);
    void writeSubFuncs(TFuncObj* port, int c, int& x31Instanz, bool& satellite);
    bool saveFile(const QByteArray& bytes);
    bool fail(); // leaves show-only mode, restores the cursor; false

    TConfiguration& Config;
    TConfigWriterHost& Host;
};
