#pragma once
// Page helpers of the blocks that read virtual sensors or write virtual
// terminals: the key F in such a list opens the function tree's search.
class QComboBox;

// A list of virtual sensors the block reads (the search looks for the writer).
void AttachVirtSensorSearch(QComboBox* c);
// A list of virtual terminals the block writes (the search looks for readers).
void AttachVirtTerminalSearch(QComboBox* c);
