#pragma once
// Reading BRIXCNF.BIN into the configuration tree: the directory walk, the
// pointer checks, the typed values handed to the blocks, the serial-port
// sub-functions and the walk over the pages afterwards.
#include "config/FuncTree.h"
#include "config/ParamVariant.h"

#include <QByteArray>
#include <cstdint>

// A text written with its terminating 0 byte (tag 20) reads back with that
// byte as its last character; a block that kept it would grow the text by one
// 0 byte each time a configuration is read and written again.
QByteArray TextWithoutTerminator(const QByteArray& text);

// The first node in tree order whose block has TypNr and Instanz; nullptr when none.
TTreeNode* SuchNodeTyp(TTreeNodes& tree, int32_t TypNr, int32_t InstanzNr);

struct TConfigReadResult
{
    bool ok = false;         // a block node was created and nothing aborted the walk
    bool headerRead = false; // the two header times were read
    int32_t ZeitLastConfig = 0;
    int32_t ZeitLastParam = 0;
    bool vrqRead = false; // a telemetry sub-function was read: the program turns French
    bool damaged = false; // a record did not fit the file and was left out
};

// What the reader asks of the window that shows the tree (it commits and
// frees pages when show-only mode starts); without one the reader only sets
// TreeOnlyShow and TreeQuickReDisp.
class TConfigReadView
{
public:
    virtual ~TConfigReadView() = default;
    virtual void SetTreeOnlyShow(bool on) = 0;
    virtual void SetTreeQuickReDisp(bool on) = 0;
    // Runs once the directory has been walked and before the pages are shown:
    // the window takes over the header times, the language and the family
    // layout, so that the pages are shown and committed with the right ones.
    virtual void AfterWalk(const TConfigReadResult& result) = 0;
    // Whether the function tree is shown once AfterWalk has run (the family
    // layout may switch to the basic-operation page).
    virtual bool PagesShown() = 0;
};

// Builds the tree from the file's bytes (the caller has cleared the tree, the
// sub-function tables and the X.31 lists). The directory is read by the
// family selected in the program. pagesShown: the function tree is shown, so
// every block's page is shown once after reading.
TConfigReadResult ReadConfigBinData(TTreeNodes& tree, const QByteArray& file, bool pagesShown,
                                    TConfigReadView* view = nullptr);

// Whether ReadConfigBinData would read the file for the device type given
// (25, 27 or 28): the same walk over stand-in blocks, leaving the tree, the
// sub-functions, the family flags and the language as they are and showing
// no message. Lets a file be refused before the tree is given up for it.
bool ConfigBinReadsIntoTree(const QByteArray& file, uint16_t deviceType);
