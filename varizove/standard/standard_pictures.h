// The design pictures of the assistant's own buttons, drawn in code in the
// style of the main window's road buttons: the driving sides, the one-way
// road and the two luminaires per pole of the main and the central position.
#pragma once

#include <QPixmap>
#include <QString>

namespace varizove::standard {

// "optDriving0", "optDriving1", "optWay1", "chkDoubled0", "chkDoubled1"; a
// null pixmap for any other name.
QPixmap DesignPicture(const QString& button);

}  // namespace varizove::standard
