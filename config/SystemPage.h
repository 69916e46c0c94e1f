#pragma once
// The controls of the station group box (GrpBoxSystem): a page control with
// the tabs General, Communication and Exchange - IDs. The main window owns
// the box and its handlers. SystemPage.cpp also holds the station block's
// DispParams and ReDispParams, which find the controls by name, and the
// default handlers of TSystemPageHost.
class QGroupBox;

// Creates the station page's controls inside box (once) and connects them
// to the page protocol.
void BuildSystemGroupBox(QGroupBox* box);
