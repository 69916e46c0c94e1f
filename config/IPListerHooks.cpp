/*
 * Global list-node hooks pointer; it stays nullptr until some hooks are installed.
 */
#include "config/IPListerHooks.h"

TIPListerHooks* IPListerHooks = nullptr;
