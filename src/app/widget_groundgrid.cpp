#include "widget.h"
#include "ui_widget.h"

// Not built yet.
void Widget::runGroundStepGrid() {}
