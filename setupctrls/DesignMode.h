#pragma once

class QObject;

// A component hosted by a visual form designer is in design mode, and so is everything it owns.
// The programs never set it; tests do.
bool isDesigning(const QObject* component);
void setDesigning(QObject* component, bool designing);
