// Compiled with what the program's code and its tests compile with: this
// must fail, because Qt's headers are the layer's own business.
#include <QString>

QString leak();
