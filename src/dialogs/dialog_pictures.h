// The small pictures beside the dialogs' controls, drawn in code: an envelope with a page
// (SMS), a padlock (locks), arrows bending away (forwarding), a data cable and an infrared
// port (the speeds they usually run at).
#pragma once

#include <QPixmap>

namespace tavoli {

QPixmap EnvelopePicture();  // 48 x 48
QPixmap PadlockPicture();   // 48 x 48
QPixmap ForwardPicture();   // 48 x 48
QPixmap CablePicture();     // 16 x 16
QPixmap InfraredPicture();  // 16 x 16

}  // namespace tavoli
