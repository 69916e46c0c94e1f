/*
 * Holds the open diagram window's pointer and its creator, which starts as a plain top-level
 * window that draws nothing.
 */
#include "app/FlowDiagram.h"

TFlowDiagramForm* FlowDiagramForm = nullptr;

TFlowDiagramForm* CreatePlainFlowDiagramForm(QWidget* owner)
{
    auto* w = new TFlowDiagramForm(owner);
    w->setObjectName("FlowDiagramForm");
    w->setWindowFlag(Qt::Window);
    return w;
}

std::function<TFlowDiagramForm*(QWidget* owner)> CreateFlowDiagramForm = CreatePlainFlowDiagramForm;
