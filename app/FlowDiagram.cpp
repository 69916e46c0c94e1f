#include "app/FlowDiagram.h"

TFlowDiagramForm* FlowDiagramForm = nullptr;
